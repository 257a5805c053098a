#pragma once

#include "platform/com/DispatchMap.h"
#include "platform/forms/WindowHandles.h"

#include <QPointer>
#include <QString>


namespace platform {
class TextBox;
}

namespace kpcontrols {

class FernGrid3;

// In-cell editing: the grid's own borderless text box, or a host control
// bound to the cell's column, opened over one cell with the host's consent
// (RequestEdit) and committed with it (RequestUpdate).
class GridEditor {
public:
    explicit GridEditor(FernGrid3& grid);
    ~GridEditor();

    // Made with the instance, hidden; the grid handles its Validate.
    QPointer<platform::TextBox> txtEdit;
    bool bEditing = false;
    qint32 lEditRow = -1;
    qint32 lEditCol = -1;
    platform::forms::WindowHandle hWndEditParent = 0;

    void EditCell(qint32 Row, qint32 Col);
    bool UpdateCell();
    bool ToggleEdit();
    void BindControl(qint32 Col, const platform::com::ObjectRef& Ctrl, qint32 MoveControl);
    bool CanEdit() const;
    void PlaceEditor();
    // Escape: whichever editor is open closes, nothing is stored.
    void cancelEdit();

    void txtEdit_Validate(bool& Cancel);

    // The rows or columns changed under an open edit: one whose cell is gone
    // closes without storing, one below a removed row follows it up.
    void cellGone();
    void rowRemoved(qint32 position);

    // The bound control of the open edit, or none.
    const platform::com::ObjectRef& boundControl() const { return m_bound; }

private:
    bool cellExists(qint32 row, qint32 col) const;
    void openBoundControl(const platform::com::ObjectRef& control);
    void openTextBox();
    void closeEditor();
    void placeTextBox(qint32 x, qint32 w, qint32 top, qint32 h, qint32 g);
    void placeBoundControl(qint32 x, qint32 w, qint32 top, qint32 h, qint32 g);

    FernGrid3& m_grid;
    platform::com::ObjectRef m_bound;
    // The bound control's own parent window while it sits in the grid's
    // container for the edit; it goes back there when the edit ends.
    platform::forms::WindowHandle m_boundOwnParent = 0;
    platform::forms::WindowHandle m_boundWindow = 0;
    bool m_watching = false;
};

} // namespace kpcontrols
