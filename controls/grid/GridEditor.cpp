/*
 * Edits one grid cell in place, either with the grid's own hidden text box or with a host control
 * bound to the cell's column. EditCell asks the host through RequestEdit, which may cancel or move
 * the edit, then stores the cell in lEditRow and lEditCol, places the editor and opens one of the
 * two. UpdateCell commits through RequestUpdate, then closes the editor and writes the value.
 * closeEditor undoes what opening a bound control changed and clears the edit state together.
 */
#include "controls/grid/GridEditor.h"

#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridNavigation.h"
#include "platform/controls/TextBox.h"
#include "platform/core/OleColor.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/ScaleMode.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/Form.h"
#include "platform/services/Services.h"

#include <QWidget>

namespace kpcontrols {

namespace {

using platform::Variant;
using platform::com::Arguments;
using platform::com::Dispatch;
using platform::com::ObjectRef;
using platform::forms::WindowHandle;
using Events = FernGrid3::Events;

// Scale mode for a bound control's position when the host gives none or reading it fails.
constexpr int kTwips = 1;

// One step of the bound-control path: a control that lacks the member, or
// fails in it, is used as far as it goes.
template <class F> void tryStep(F step)
{
    try {
        step();
    } catch (const std::exception&) {
    }
}

platform::com::Ref<Dispatch> dispatchOf(const ObjectRef& object)
{
    return object ? object.query<Dispatch>() : platform::com::Ref<Dispatch>();
}

WindowHandle handleOfObject(Dispatch& control)
{
    return static_cast<WindowHandle>(platform::toLong(control.getByName(u"hwnd")));
}

void callMethod(Dispatch& control, QStringView name)
{
    Arguments none;
    control.callByName(name, none);
}

} // namespace

// The text box lives on the grid's surface, starts hidden with the grid's font, and routes its
// Validate to txtEdit_Validate.
GridEditor::GridEditor(FernGrid3& grid) : m_grid(grid)
{
    txtEdit = new platform::TextBox(grid.surface());
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFrame(false);
    txtEdit->setFont(grid.Font());
    txtEdit->hide();
    txtEdit->Validate = [this](bool& cancel) { txtEdit_Validate(cancel); };
}

GridEditor::~GridEditor()
{
    // The QPointer reads null once Qt has destroyed the box with its parent, and deleting null
    // does nothing.
    delete txtEdit.data();
}

bool GridEditor::CanEdit() const
{
    // Editing needs the grid unlocked, editable and holding at least one item.
    return !m_grid.Locked() && m_grid.Editable() && m_grid.ItemCount() > 0;
}

bool GridEditor::cellExists(qint32 row, qint32 col) const
{
    // Cols() is taken as the last column index, inclusive, as LastRow is the last row.
    return row >= 0 && row <= m_grid.model().LastRow && col >= 0 && col <= m_grid.Cols();
}

void GridEditor::BindControl(qint32 Col, const ObjectRef& Ctrl, qint32 MoveControl)
{
    udtColumn& column = m_grid.model().column(Col);
    // The range is checked before anything is stored: 40000 raises Overflow and leaves the
    // column's control and bits as they were.
    if (MoveControl < -32768 || MoveControl > 32767)
        throw platform::RuntimeError(platform::RuntimeError::Overflow);
    column.EditCtrl = Ctrl;
    column.MoveControl = static_cast<qint16>(MoveControl);
}

bool GridEditor::ToggleEdit()
{
    // Returns false only when editing is not allowed; a refused commit still returns true and
    // leaves the edit open.
    if (!CanEdit())
        return false;
    // An open edit is committed; otherwise one opens on the current cell, if both row and column
    // are set.
    if (bEditing)
        UpdateCell();
    else if (m_grid.Row() != -1 && m_grid.Col() != -1)
        EditCell(m_grid.Row(), m_grid.Col());
    return true;
}

void GridEditor::EditCell(qint32 Row, qint32 Col)
{
    if (Row < 0 || Row >= m_grid.ItemCount() || Col < 0 || Col > m_grid.Cols())
        return;
    // An open edit must commit first; if the host refuses, that edit stays open and no new one
    // starts.
    if (bEditing && !UpdateCell())
        return;
    // Boolean columns are never edited in place.
    if (!CanEdit() || m_grid.model().column(Col).nType == fgBoolean)
        return;
    // Arguments are row, column and a cancel flag; the handler may set the flag or name another
    // cell.
    Arguments args{Variant(Row), Variant(Col), Variant(false)};
    m_grid.raiseEvent(Events::RequestEdit, args);
    if (platform::toBoolean(args[2]))
        return;
    Row = platform::toLong(args[0]);
    Col = platform::toLong(args[1]);
    // A handler that moved the edit off the cells opens nothing.
    if (!cellExists(Row, Col))
        return;
    // Stored before PlaceEditor, which reads them to find the cell.
    lEditCol = Col;
    lEditRow = Row;
    PlaceEditor();
    const ObjectRef control = m_grid.model().column(Col).EditCtrl;
    if (control)
        openBoundControl(control);
    else
        openTextBox();
}

void GridEditor::openBoundControl(const ObjectRef& control)
{
    // Handles are reset first so a failed step leaves none from an earlier edit.
    m_bound = control;
    m_boundWindow = 0;
    m_boundOwnParent = 0;
    hWndEditParent = 0;
    auto d = dispatchOf(control);
    if (d) {
        // When the control's container differs from the window holding the grid, the control is
        // reparented there, and its container's handle, or else the previous parent, is kept for
        // closeEditor.
        tryStep([&] {
            m_boundWindow = handleOfObject(*d);
            auto container = dispatchOf(d->getByName(u"Container").value<ObjectRef>());
            const WindowHandle own = container ? handleOfObject(*container) : 0;
            QWidget* gridWindow = m_grid.window();
            const WindowHandle gridContainer =
                gridWindow ? platform::forms::handleOf(gridWindow->parentWidget()) : 0;
            if (own != gridContainer && gridContainer != 0) {
                hWndEditParent = gridContainer;
                const WindowHandle previous = platform::forms::setParentWindow(m_boundWindow, gridContainer);
                m_boundOwnParent = own != 0 ? own : previous;
            }
        });
        tryStep([&] { d->putByName(u"Enabled", Variant(true)); });
        tryStep([&] { d->putByName(u"Visible", Variant(true)); });
        tryStep([&] { callMethod(*d, u"ZOrder"); });
        tryStep([&] {
            // The watch runs only with a known window; m_watching records it so closeEditor
            // unwatches only what was watched.
            if (const auto& watch = m_grid.entryPoints().watchEditor; watch && m_boundWindow != 0) {
                watch(m_boundWindow);
                m_watching = true;
            }
        });
        tryStep([&] { callMethod(*d, u"SetFocus"); });
    }
    // Marked editing even without a dispatch interface, so UpdateCell and closeEditor still run.
    bEditing = true;
}

void GridEditor::openTextBox()
{
    const udtCell& cell = m_grid.model().cellAt(lEditRow, lEditCol);
    // Right alignment is the default, so the right-aligned cases and any other value fall through
    // to it.
    Qt::Alignment horizontal = Qt::AlignRight;
    switch (cell.nAlignment) {
    case fgAlignCenterTop:
    case fgAlignCenterCenter:
    case fgAlignCenterBottom: horizontal = Qt::AlignHCenter; break;
    case fgAlignLeftTop:
    case fgAlignLeftCenter:
    case fgAlignLeftBottom: horizontal = Qt::AlignLeft; break;
    default: break;
    }
    txtEdit->setAlignment(horizontal | Qt::AlignVCenter);
    txtEdit->setBackColor(m_grid.BackColorEdit());
    // The cell's bold, italic and underline flags set or clear each style on a copy of the grid
    // font.
    QFont font = m_grid.Font();
    font.setBold(GridModel::HasFlag(cell.nFlags, kFlagBold));
    font.setItalic(GridModel::HasFlag(cell.nFlags, kFlagItalic));
    font.setUnderline(GridModel::HasFlag(cell.nFlags, kFlagUnderline));
    txtEdit->setFont(font);
    txtEdit->setText(cell.sText);
    // The whole text is selected, so typing replaces it.
    txtEdit->setSelection(0, static_cast<int>(cell.sText.size()));
    txtEdit->show();
    txtEdit->setFocus();
    bEditing = true;
}

void GridEditor::PlaceEditor()
{
    const auto& entry = m_grid.entryPoints();
    // Without the cellBounds entry point or a live edit cell nothing moves.
    if (!entry.cellBounds || !cellExists(lEditRow, lEditCol))
        return;
    tryStep([&] {
        const auto [x, w] = entry.cellBounds(lEditCol);
        const qint32 h = m_grid.model().rowAt(lEditRow).lHeight;
        const qint32 g = m_grid.GridLineWidth();
        const qint32 top = entry.rowTop ? entry.rowTop(lEditRow) : 0;
        if (m_grid.model().column(lEditCol).EditCtrl)
            placeBoundControl(x, w, top, h, g);
        else
            placeTextBox(x, w, top, h, g);
    });
}

void GridEditor::placeTextBox(qint32 x, qint32 w, qint32 top, qint32 h, qint32 g)
{
    txtEdit->setGeometry(x + g, top + g, w - g, h - g);
}

// In the coordinates of the container that holds the grid, in its parent's
// scale.
void GridEditor::placeBoundControl(qint32 x, qint32 w, qint32 top, qint32 h, qint32 g)
{
    auto d = dispatchOf(m_grid.model().column(lEditCol).EditCtrl);
    if (!d)
        return;
    int scale = kTwips;
    tryStep([&] {
        if (auto* host = m_grid.hostObject())
            scale = platform::toInteger(host->getByName(u"ScaleMode"));
    });
    // A single border adds 2 pixels to the left and top offsets.
    const qint32 border = m_grid.BorderStyle() == fgSingle ? 2 : 0;
    qint32 gridLeft = 0;
    qint32 gridTop = 0;
    // The grid's own position on its form, read from the extender site in twips and turned into
    // pixels; without such a site it is 0.
    if (auto* site = dynamic_cast<platform::forms::Extender*>(m_grid.clientSite())) {
        gridLeft = platform::twipsToPixelsX(site->left());
        gridTop = platform::twipsToPixelsY(site->top());
    }
    const qint16 bits = m_grid.model().column(lEditCol).MoveControl;
    if (bits & fgBCLeft)
        tryStep([&] { d->putByName(u"Left", Variant(platform::pixelsToScaleX(gridLeft + x + g + border, scale))); });
    if (bits & fgBCTop)
        tryStep([&] { d->putByName(u"Top", Variant(platform::pixelsToScaleY(gridTop + top + g + border, scale))); });
    if (bits & fgBCHeight)
        tryStep([&] { d->putByName(u"Height", Variant(platform::pixelsToScaleY(h - g, scale))); });
    if (bits & fgBCWidth)
        tryStep([&] { d->putByName(u"Width", Variant(platform::pixelsToScaleX(w - g, scale))); });
}

bool GridEditor::UpdateCell()
{
    if (!bEditing)
        return true;
    // Clear, RemoveItem or Cols took the cell away: nothing left to store.
    if (!cellExists(lEditRow, lEditCol)) {
        closeEditor();
        return true;
    }
    const udtCell& cell = m_grid.model().cellAt(lEditRow, lEditCol);
    qint32 row = lEditRow;
    qint32 col = lEditCol;
    QString newValue;
    bool changed = true;
    if (m_bound) {
        // The host's RequestUpdate fills in the control's value; one without
        // a handler keeps the cell as it was instead of emptying it.
        newValue = cell.sText;
    } else {
        newValue = txtEdit->text();
        // Unchanged text closes the box without raising RequestUpdate.
        changed = newValue != cell.sText;
    }
    if (changed) {
        // Arguments are row, column, value and a cancel flag; the handler may rewrite the first
        // three.
        Arguments args{Variant(row), Variant(col), Variant(newValue), Variant(false)};
        m_grid.raiseEvent(Events::RequestUpdate, args);
        // A refusal returns false and keeps the editor open on its cell.
        if (platform::toBoolean(args[3]))
            return false;
        row = platform::toLong(args[0]);
        col = platform::toLong(args[1]);
        newValue = platform::toText(args[2]);
        // A handler that moved the commit off the cells refuses it.
        if (!cellExists(row, col))
            return false;
    }
    // SuspendRedraw gets false before the store and true after it, on the error path too.
    GridNavigation& navigation = m_grid.navigation();
    navigation.SuspendRedraw(false);
    try {
        // The editor closes before the value is written, and the value goes to the cell the
        // handler named, which may differ from the edited one.
        closeEditor();
        m_grid.model().cellAt(row, col).sText = newValue;
        m_grid.RefreshOrDefer();
    } catch (...) {
        navigation.SuspendRedraw(true);
        throw;
    }
    navigation.SuspendRedraw(true);
    return true;
}

void GridEditor::cancelEdit()
{
    if (bEditing)
        closeEditor();
}

void GridEditor::closeEditor()
{
    if (m_bound) {
        if (const auto& unwatch = m_grid.entryPoints().unwatchEditor; unwatch && m_watching)
            tryStep([&] { unwatch(m_boundWindow); });
        m_watching = false;
        if (auto d = dispatchOf(m_bound))
            tryStep([&] { d->putByName(u"Visible", Variant(false)); });
        // A control brought over from another container goes home again.
        if (m_boundOwnParent != 0)
            platform::forms::setParentWindow(m_boundWindow, m_boundOwnParent);
        m_bound = {};
        m_boundWindow = 0;
        m_boundOwnParent = 0;
        hWndEditParent = 0;
    } else if (txtEdit) {
        txtEdit->hide();
    }
    bEditing = false;
}

void GridEditor::cellGone()
{
    if (bEditing)
        closeEditor();
}

void GridEditor::rowRemoved(qint32 position)
{
    if (!bEditing)
        return;
    // Edit at row 5: removing row 2 moves it to 4, removing 7 leaves it, removing 5 closes it.
    if (position == lEditRow)
        closeEditor();
    else if (position < lEditRow)
        --lEditRow;
}

void GridEditor::txtEdit_Validate(bool& Cancel)
{
    // The focus moves on even when the host refuses: the result is not
    // put into Cancel.
    if (!Cancel)
        UpdateCell();
}

} // namespace kpcontrols
