#pragma once

#include "controls/grid/DataPickerStatement.h"
#include "controls/grid/GridRecords.h"
#include "controls/library/LibraryControl.h"
#include "platform/core/OleColor.h"
#include "platform/forms/WindowHandles.h"

#include <QFont>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace platform {
class CommandButton;
class DatabaseConnection;
class RecordCursor;
class TextBox;
} // namespace platform

namespace kpcontrols {

class FernGrid3;

// A one-line database look-up field: a read-only text box, a drop button
// that opens the library's list window over the records of one SELECT
// statement, and a clear button. The field owns the statement, the cursor
// and the record count; the window owns the presentation and asks the field
// for each cell's text as its grid draws the cell.
//
// Private to the library: no class factory, no type-library entry.
class kpDataPicker : public LibraryControl {
public:
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{6F0C2B4E-93D1-4A57-8E2C-5B7A1D40C9E3}");

    enum Event { BeforeDropDown = 1, Change = 2 };

    // The drop window's entry: shows the list for the field modally and
    // returns whether a row was chosen, with its bound and display texts.
    using ShowPickerFunction =
        std::function<bool(kpDataPicker& field, QString& sBoundData, QString& sDisplayData)>;

    kpDataPicker();
    ~kpDataPicker() override;

    // For library code and its tests: the field is not creatable by hosts.
    static platform::com::Ref<platform::com::Object> create();

    // The window the drop button opens, library-wide: the library's list
    // window unless replaced; empty, the drop button raises BeforeDropDown
    // and shows nothing.
    static void setShowPicker(ShowPickerFunction show);
    static const ShowPickerFunction& showPicker();

    // ---- Properties ----------------------------------------------------------
    QString SQLFields() const { return m_sqlFields; }
    void setSQLFields(const QString& value);
    QString SQLTable() const { return m_sqlTable; }
    void setSQLTable(const QString& value);
    QString SQLWhere() const { return m_sqlWhere; }
    void setSQLWhere(const QString& value);
    QString SQLWhereFields() const { return m_sqlWhereFields; }
    void setSQLWhereFields(const QString& value);
    QString SQLGroupBy() const { return m_sqlGroupBy; }
    void setSQLGroupBy(const QString& value);
    QString SQLOrderBy() const { return m_sqlOrderBy; }
    void setSQLOrderBy(const QString& value);
    QString SQLWhereSeparator() const { return m_sqlWhereSeparator; }
    void setSQLWhereSeparator(const QString& value);
    QString SQLFilterString() const { return m_sqlFilterString; }
    void setSQLFilterString(const QString& value);
    qint16 BoundFieldIndex() const { return m_boundFieldIndex; }
    void setBoundFieldIndex(qint16 value);
    qint16 DisplayFieldIndex() const { return m_displayFieldIndex; }
    void setDisplayFieldIndex(qint16 value);
    platform::forms::WindowHandle hwnd() const;
    QFont Font() const;
    void setFont(const QFont& font);
    QString BoundData() const { return m_boundData; }
    void setBoundData(const QString& value) { m_boundData = value; }
    QString DisplayData() const;
    void setDisplayData(const QString& value);
    bool ClearEnabled() const;
    void setClearEnabled(bool value);
    bool DropEnabled() const;
    void setDropEnabled(bool value);
    QImage ClearIcon() const;
    void setClearIcon(const QImage& picture);
    QImage DropIcon() const;
    void setDropIcon(const QImage& picture);
    bool TextLocked() const;
    void setTextLocked(bool value);
    qint16 DropWinWidth() const { return m_dropWinWidth; }
    void setDropWinWidth(qint16 twips);
    qint16 DropWinHeight() const { return m_dropWinHeight; }
    void setDropWinHeight(qint16 twips);
    platform::OleColor BackColor() const;
    void setBackColorProperty(platform::OleColor color);
    bool Locked() const { return TextLocked(); }
    void setLocked(bool value);
    bool Enabled() const { return isEnabled(); }
    void setEnabledProperty(bool value);
    QString DropCaption() const { return m_dropCaption; }
    void setDropCaption(const QString& value);
    // The database's own text of why the last load failed; "" after a load
    // that worked.
    QString LastError() const { return m_lastError; }

    // ---- Methods -----------------------------------------------------------------
    qint32 AddColumn(const QString& Caption, float Width, qint32 Alignment, qint32 DataType,
                     const QString& Format);
    void LoadColumnHeaders();
    bool LoadData();
    void GetCellTextToDisplay(qint32 lRow, qint32 lCol, QString& sNewValue);
    qint32 GetCurRecCount() const { return lCurRecCount; }
    void ClearCurData();
    void FocusedDropButton();
    void FocusedClearButton();
    bool AnyRecExist(platform::RecordCursor& vRS);

    // ---- Run-time state --------------------------------------------------------
    // The column list that LoadColumnHeaders hands to the drop grid.
    const std::vector<udtColumn>& Columns() const { return m_columns; }
    // The connection the statement runs on. The field makes an empty one
    // the first time it is asked; the host opens it, or puts its own open
    // connection in its place. The field never opens or closes it.
    platform::DatabaseConnection& DropDBCon();
    void setDropDBCon(std::shared_ptr<platform::DatabaseConnection> connection);
    // The cursor of the last load; null before the first. The drop window
    // closes it when it unloads.
    platform::RecordCursor* DropRS() const { return m_dropRS.get(); }
    // The grid of the drop window while one is loaded for this field, else
    // null. The window attaches its grid (with how to unload the window,
    // which the field does when it terminates) and detaches it on unload.
    FernGrid3* DropGrid() const { return m_dropGrid; }
    void attachDropWindow(FernGrid3* grid, std::function<void()> unloadWindow);
    void detachDropWindow();

    // Sets SQLOrderBy and loads; when that load fails, the previous sort
    // comes back and is loaded again, so that later drops still work.
    bool resortBy(const QString& orderBy);

    // The statement as LoadData runs it, with the values bound to its "?".
    DataPickerStatement BuildSQL() const;

    // The parts, for the library's tests and pictures.
    platform::TextBox& txtDisplay() const { return *m_txtDisplay; }
    platform::CommandButton& cmdPicker() const { return *m_cmdPicker; }
    platform::CommandButton& cmdClear() const { return *m_cmdClear; }

    // Record count of the last load.
    qint32 lCurRecCount = 0;

protected:
    std::vector<StoredSetting> storedSettings() override;
    void initProperties() override;
    void resize() override;
    void terminate() override;

    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    DataPickerQuery query() const;
    bool OpenRecordset(const DataPickerStatement& statement);
    qint32 GetRecordCount(platform::RecordCursor& vRS);
    QString FieldTextOrDefault(qint32 lCol) const;
    qint16 WidthInPixels() const { return widthInPixels(); }
    qint16 HeightInPixels() const { return heightInPixels(); }

    void cmdPicker_Click();
    void cmdClear_Click() { ClearCurData(); }

    platform::TextBox* m_txtDisplay;
    platform::CommandButton* m_cmdPicker;
    platform::CommandButton* m_cmdClear;

    QString m_sqlFields;
    QString m_sqlTable;
    QString m_sqlWhere;
    QString m_sqlWhereFields;
    QString m_sqlGroupBy;
    QString m_sqlOrderBy;
    QString m_sqlWhereSeparator;
    QString m_sqlFilterString;
    qint16 m_boundFieldIndex = 0;
    qint16 m_displayFieldIndex = 0;
    QString m_boundData;
    qint16 m_dropWinWidth = 6735;
    qint16 m_dropWinHeight = 3510;
    QString m_dropCaption = QStringLiteral("Select Entry");
    QString m_lastError;
    platform::OleColor m_backColor{0x80000005};
    bool m_terminated = false;

    std::vector<udtColumn> m_columns;
    bool m_columnZeroInUse = false;
    std::shared_ptr<platform::DatabaseConnection> m_dropDBCon;
    std::unique_ptr<platform::RecordCursor> m_dropRS;
    FernGrid3* m_dropGrid = nullptr;
    std::function<void()> m_unloadDropWindow;
};

} // namespace kpcontrols
