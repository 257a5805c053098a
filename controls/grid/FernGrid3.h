#pragma once

#include "controls/grid/GridModel.h"
#include "controls/grid/GridProperties.h"
#include "controls/library/LibraryControl.h"
#include "platform/forms/WindowHandles.h"

#include <QFont>

#include <functional>
#include <memory>
#include <utility>

namespace kpcontrols {

class GridParts;

class GridEditor;
class GridNavigation;

// The library's owner-drawn list grid. It holds its columns, rows and cells
// (GridModel), offers them to the host through its default interface, sorts
// its rows by one column and within runs of equal texts by a second, and
// stores its settings with the host form.
//
// The class is spread over files by concern: FernGrid3.cpp (life, entry
// points), FernGridItems.cpp (columns, rows and cells), FernGridSort.cpp,
// FernGridProperties.cpp, FernGridPersistence.cpp and FernGridMembers.cpp
// (the late-bound member table). Painting, keys, editing and the mouse fill
// the entry points below from files of their own.
class FernGrid3 : public LibraryControl {
public:
    static constexpr platform::com::Guid kClassId =
        platform::com::Guid::literal("{EFC14149-DE3D-4065-8817-518ABD2A47CD}");
    static constexpr platform::com::Guid kDefaultInterfaceId =
        platform::com::Guid::literal("{C7E000DE-E5CE-4E80-A50D-6412066C21DC}");
    static constexpr platform::com::Guid kEventInterfaceId =
        platform::com::Guid::literal("{C6571B39-69CA-4668-9052-3D050B9F2144}");

    // Events, numbered in declaration order.
    struct Events {
        enum : platform::com::MemberId {
        Click = 1,
        DblClick,
        KeyDown,
        KeyPress,
        KeyUp,
        MouseDown,
        MouseMove,
        MouseUp,
        ColumnClick,
        ColumnSizeChanged,
        CustomSort,
        ItemChecked,
        ItemCountChanged,
        MouseEnter,
        MouseLeave,
        RowColChanged,
        Scroll,
        SelectionChanged,
        SortComplete,
        ThemeChanged,
        EnterCell,
        RequestEdit,
        RequestUpdate,
        BeforeDrawGrid,
        BeforeDrawText,
        AfterDrawGrid,
        };
    };

    // Entry points that painting, keys, editing and the mouse serve. Each is
    // empty until the code that serves it installs it; the requests are
    // counted either way, so that tests can read what was asked for.
    struct EntryPoints {
        // A frame, forced or not.
        std::function<void(bool force)> drawGrid;
        // A frame now when Redraw is on, else painting and layout pending.
        std::function<void()> refreshOrDefer;
        // Metrics, scroll bars and a forced frame.
        std::function<void()> refresh;
        // Commits an open edit; false when the host refuses its result.
        std::function<bool()> updateCell;
        // The Redraw property was set (the value is stored already).
        std::function<void(bool redraw)> redrawSet;
        std::function<void()> calcMetrics;
        // Every header redrawn in its normal state and shown.
        std::function<void()> drawHeadersNormal;
        // A column's left edge inside the grid, -1 left of the first shown.
        std::function<qint32(qint32 col)> colLeft;
        // SetCurrentCell's bringing of the new current cell into view.
        std::function<void()> scrollIntoView;
        // The pointer state of headers and mouse back to none, a drag
        // auto-scroll stopped: part of every reset.
        std::function<void()> resetPointerState;
        // Window messages and scroll bars for a restored instance in run
        // mode; their release at the end.
        std::function<void()> goLive;
        std::function<void()> layoutScrollBars;
        std::function<void()> terminate;
        // Methods of the default interface served elsewhere.
        std::function<void(qint32 col, platform::com::ObjectRef ctrl, qint32 moveControl)> bindControl;
        std::function<void(qint32 row, qint32 col)> editCell;
        std::function<qint32()> itemsVisible;
        std::function<qint32(qint32 index)> rowTop;
        std::function<bool()> toggleEdit;
        std::function<QString(float x, float y, platform::Variant& col, platform::Variant& row)> hitTest;
        std::function<void(qint32 row)> ensureVisible;
        std::function<void(qint32 row)> setTopRow;
        std::function<void(bool before, platform::com::Arguments& args)> subclassProc;
        // The scroll-bar layer for bar 0 (horizontal: column indexes) and
        // bar 1 (vertical: the top row's display position).
        std::function<qint32(int bar)> scrollValue;
        std::function<void(int bar, qint32 value)> setScrollValue;
        std::function<qint32(int bar)> scrollMin;
        std::function<qint32(int bar)> scrollMax;
        // A column's left edge (-1 left of the first shown) and width.
        std::function<std::pair<qint32, qint32>(qint32 col)> cellBounds;
        // The client area's width in pixels, scroll bars excluded.
        std::function<qint32()> clientWidth;
        // A bound editor's window watched for its loss of focus, which
        // commits the edit; and let go again.
        std::function<void(platform::forms::WindowHandle hWnd)> watchEditor;
        std::function<void(platform::forms::WindowHandle hWnd)> unwatchEditor;
    };

    struct RequestCounts {
        int drawGrid = 0;
        int drawGridForced = 0;
        int refreshOrDefer = 0;
        int refresh = 0;
        int updateCell = 0;
    };

    static platform::com::Ref<platform::com::Object> create();
    FernGrid3();
    ~FernGrid3() override;

    EntryPoints& entryPoints() { return m_entry; }
    // Painting, scroll bars and window messages (GridParts.h).
    GridParts& parts() { return *m_parts; }
    GridNavigation& navigation() { return *m_navigation; }
    GridEditor& editor() { return *m_editor; }
    const RequestCounts& requests() const { return m_requests; }

    GridModel& model() { return m_model; }
    const GridModel& model() const { return m_model; }
    const GridProperties& properties() const { return m_props; }

    // ---- Repaint and commit requests ------------------------------------------
    void DrawGrid(bool bForceRedraw = false);
    void RefreshOrDefer();
    void Refresh();
    bool UpdateCell();

    // ---- Columns, rows and cells --------------------------------------------
    qint32 AddColumn(const QString& Caption = {}, float Width = 0, qint32 Alignment = fgAlignLeftCenter,
                     qint32 DataType = fgString, const QString& Format = {});
    qint32 AddItem(const QString& Item = {}, qint32 Index = 0, bool Checked = false);
    void RemoveItem(qint32 Index);
    void Clear();
    qint32 FindItem(const QString& SearchText, qint32 SearchColumn = -1, qint32 SearchMode = fgSMEqual,
                    bool MatchCase = false) const;
    qint32 ColLeft(qint32 Index);
    void FillBackColor(qint32 Row1, qint32 Row2, qint32 Col1, qint32 Col2, platform::OleColor lColor);
    qint32 RowCount() const { return m_model.rowCount(); }
    qint32 CheckedCount() const;
    qint32 SelectedCount() const;

    qint32 Cols() const { return m_model.cols(); }
    void setCols(qint32 highest);
    qint32 ItemCount() const { return m_model.rowCount(); }
    qint32 Row() const { return m_model.Row; }
    void setRow(qint32 row);
    qint32 Col() const { return m_model.Col; }
    void setCol(qint32 col);
    QString FormatString() const { return m_props.FormatString; }
    void setFormatString(const QString& text);

    qint32 ColAlignment(qint32 Index) const { return m_model.column(Index).nAlignment; }
    void setColAlignment(qint32 Index, qint32 alignment);
    QString ColFormat(qint32 Index) const { return m_model.column(Index).sFormat; }
    void setColFormat(qint32 Index, const QString& format);
    QString ColHeading(qint32 Index) const { return m_model.column(Index).sCaption; }
    void setColHeading(qint32 Index, const QString& caption);
    QString ColTag(qint32 Index) const { return m_model.column(Index).sTag; }
    void setColTag(qint32 Index, const QString& tag);
    qint32 ColType(qint32 Index) const { return m_model.column(Index).nType; }
    void setColType(qint32 Index, qint32 type);
    bool ColVisible(qint32 Index) const { return m_model.column(Index).bVisible; }
    void setColVisible(qint32 Index, bool visible);
    float ColWidth(qint32 Index) const { return m_model.column(Index).dCustomWidth; }
    void setColWidth(qint32 Index, float width);

    QString CellText(qint32 Row, qint32 Col) const;
    void setCellText(qint32 Row, qint32 Col, const QString& text);
    qint32 CellAlignment(qint32 Row, qint32 Col) const { return m_model.cellAt(Row, Col).nAlignment; }
    void setCellAlignment(qint32 Row, qint32 Col, qint32 alignment);
    platform::OleColor CellBackColor(qint32 Row, qint32 Col) const;
    void setCellBackColor(qint32 Row, qint32 Col, platform::OleColor color);
    platform::OleColor CellForeColor(qint32 Row, qint32 Col) const;
    void setCellForeColor(qint32 Row, qint32 Col, platform::OleColor color);
    bool CellChecked(qint32 Row, qint32 Col) const { return cellFlag(Row, Col, kFlagChecked); }
    void setCellChecked(qint32 Row, qint32 Col, bool on) { setCellFlag(Row, Col, kFlagChecked, on); }
    bool CellFontBold(qint32 Row, qint32 Col) const { return cellFlag(Row, Col, kFlagBold); }
    void setCellFontBold(qint32 Row, qint32 Col, bool on) { setCellFlag(Row, Col, kFlagBold, on); }
    bool CellFontItalic(qint32 Row, qint32 Col) const { return cellFlag(Row, Col, kFlagItalic); }
    void setCellFontItalic(qint32 Row, qint32 Col, bool on) { setCellFlag(Row, Col, kFlagItalic, on); }
    bool CellFontUnderline(qint32 Row, qint32 Col) const { return cellFlag(Row, Col, kFlagUnderline); }
    void setCellFontUnderline(qint32 Row, qint32 Col, bool on) { setCellFlag(Row, Col, kFlagUnderline, on); }
    qint16 CellProgressValue(qint32 Row, qint32 Col) const;
    // The value is clamped to 0..100, also in the caller's argument.
    void setCellProgressValue(qint32 Row, qint32 Col, qint16& value);

    bool ItemChecked(qint32 Index) const { return rowFlag(Index, kFlagChecked); }
    void setItemChecked(qint32 Index, bool on) { setRowFlag(Index, kFlagChecked, on); }
    bool ItemSelected(qint32 Index) const { return rowFlag(Index, kFlagSelected); }
    void setItemSelected(qint32 Index, bool on) { setRowFlag(Index, kFlagSelected, on); }
    qint32 ItemData(qint32 Index) const { return m_model.rowAt(Index).lItemData; }
    void setItemData(qint32 Index, qint32 data) { m_model.rowAt(Index).lItemData = data; }
    QString ItemTag(qint32 Index) const { return m_model.rowAt(Index).sTag; }
    void setItemTag(qint32 Index, const QString& tag) { m_model.rowAt(Index).sTag = tag; }
    platform::Variant ItemImage(qint32 Index);
    void setItemImage(qint32 Index, const platform::Variant& image);
    void setItemBackColor(qint32 Index, platform::OleColor color);
    void setItemForeColor(qint32 Index, platform::OleColor color);
    void setItemFontBold(qint32 Index, bool on);

    // Makes a cell current; true when it changed. Raises RowColChanged.
    bool SetCurrentCell(qint32 row, qint32 col, bool bScrollIntoView);

    // ---- Sorting --------------------------------------------------------------
    void Sort(qint32 SortCol = -1, qint32 SortType = -1, qint32 SubSort = -1, qint32 SubSortType = -1);
    void ColSort(qint32 ColIndex, bool SortASC = true);
    // A left release over the header of column h while ColumnSort is on.
    void HeaderClick(qint32 h, bool ctrlHeld);

    // ---- Properties -----------------------------------------------------------
    qint32 AllowUserResizing() const { return m_props.AllowUserResizing; }
    void setAllowUserResizing(qint32 value);
    platform::OleColor BackColor() const { return m_props.BackColor; }
    void setBackColor(platform::OleColor color);
    platform::OleColor BackColorBkg() const { return m_props.BackColorBkg; }
    void setBackColorBkg(platform::OleColor color);
    platform::OleColor BackColorEdit() const { return m_props.BackColorEdit; }
    void setBackColorEdit(platform::OleColor color);
    platform::OleColor BackColorFixed() const { return m_props.BackColorFixed; }
    void setBackColorFixed(platform::OleColor color);
    platform::OleColor BackColorSel() const { return m_props.BackColorSel; }
    void setBackColorSel(platform::OleColor color);
    qint32 BorderStyle() const { return m_props.BorderStyle; }
    void setBorderStyle(qint32 style);
    qint32 CacheIncrement() const { return m_model.CacheIncrement(); }
    void setCacheIncrement(qint32 spareSlots);
    bool CheckBoxes() const { return m_props.CheckBoxes; }
    void setCheckBoxes(bool on);
    bool ColumnSort() const { return m_props.ColumnSort; }
    void setColumnSort(bool on) { m_props.ColumnSort = on; }
    bool DisplayEllipsis() const { return m_props.DisplayEllipsis; }
    void setDisplayEllipsis(bool on);
    bool Editable() const { return m_props.Editable; }
    void setEditable(bool on);
    qint32 EditTrigger() const { return m_props.EditTrigger; }
    void setEditTrigger(qint32 bits);
    platform::OleColor FocusRectColor() const { return m_props.FocusRectColor; }
    void setFocusRectColor(platform::OleColor color);
    qint32 FocusRectMode() const { return m_props.FocusRectMode; }
    void setFocusRectMode(qint32 mode);
    qint32 FocusRectStyle() const { return m_props.FocusRectStyle; }
    void setFocusRectStyle(qint32 style);
    QFont Font() const { return m_props.Font; }
    void setFont(const QFont& font);
    platform::OleColor ForeColor() const { return m_props.ForeColor; }
    void setForeColor(platform::OleColor color);
    platform::OleColor ForeColorEdit() const { return m_props.ForeColorEdit; }
    void setForeColorEdit(platform::OleColor color);
    platform::OleColor ForeColorFixed() const { return m_props.ForeColorFixed; }
    void setForeColorFixed(platform::OleColor color);
    platform::OleColor ForeColorSel() const { return m_props.ForeColorSel; }
    void setForeColorSel(platform::OleColor color);
    platform::OleColor ForeColorTotals() const { return m_props.ForeColorTotals; }
    void setForeColorTotals(platform::OleColor color);
    bool FullRowSelect() const { return m_props.FullRowSelect; }
    void setFullRowSelect(bool on);
    platform::OleColor GridColor() const { return m_props.GridColor; }
    void setGridColor(platform::OleColor color);
    platform::OleColor ProgressBarColor() const { return m_props.ProgressBarColor; }
    void setProgressBarColor(platform::OleColor color);
    bool GridLines() const { return m_props.GridLines; }
    void setGridLines(bool on);
    qint32 GridLineWidth() const { return m_props.GridLineWidth; }
    void setGridLineWidth(qint32 width);
    bool HotHeaderTracking() const { return m_props.HotHeaderTracking; }
    void setHotHeaderTracking(bool on);
    platform::com::ObjectRef ImageList() const { return m_imageList; }
    void setImageList(const platform::com::ObjectRef& list);
    qint32 MouseCol() const { return m_mouseCol; }
    qint32 MouseRow() const { return m_mouseRow; }
    // The mouse handling keeps the cell under the mouse here.
    void setMouseCell(qint32 row, qint32 col)
    {
        m_mouseRow = row;
        m_mouseCol = col;
    }
    bool MultiSelect() const { return m_props.MultiSelect; }
    void setMultiSelect(bool on);
    bool Redraw() const { return m_props.Redraw; }
    void setRedraw(bool on);
    // Redraw written directly, without the setter's painting or layout: a
    // suspension of painting begins and ends with it.
    void storeRedraw(bool on) { m_props.Redraw = on; }
    qint32 RowHeightMin() const { return m_props.RowHeightMin; }
    void setRowHeightMin(qint32 height);
    qint32 ScaleUnits() const { return m_props.ScaleUnits; }
    void setScaleUnits(qint32 mode);
    bool ScrollTrack() const { return m_props.ScrollTrack; }
    void setScrollTrack(bool on);
    qint32 SearchColumn() const { return m_props.SearchColumn; }
    void setSearchColumn(qint32 col);
    void setTopRow(qint32 row);
    qint32 ThemeColor() const { return m_props.ThemeColor; }
    void setThemeColor(qint32 preset);
    qint32 ThemeStyle() const { return m_props.ThemeStyle; }
    void setThemeStyle(qint32 style);
    bool IgnoreEmpty() const { return m_props.IgnoreEmpty; }
    void setIgnoreEmpty(bool on);
    bool Striped() const { return m_props.Striped; }
    void setStriped(bool on);
    platform::OleColor SBackColor1() const { return m_props.SBackColor1; }
    void setSBackColor1(platform::OleColor color);
    platform::OleColor SBackColor2() const { return m_props.SBackColor2; }
    void setSBackColor2(platform::OleColor color);

    // Stored settings no property reaches.
    bool ColumnHeaders() const { return m_props.ColumnHeaders; }
    bool EnabledSetting() const { return m_props.Enabled; }
    bool Locked() const { return m_props.Locked; }

    // Writes the six colours of the ThemeColor preset, without notices.
    void ApplyThemeColor();

protected:
    void initProperties() override;
    void readProperties(const platform::PropertyBag& bag) override;
    void resize() override;
    void terminate() override;
    // The keys while the grid's window has the focus (GridNavigation).
    void keyDown(qint16& keyCode, qint16 shift) override;
    void keyPress(qint16& keyAscii) override;
    void keyUp(qint16& keyCode, qint16 shift) override;

    // The grid has no hover or press look of the library's kind.
    void showNormalLook() override {}
    void showHoverLook() override {}
    void showPressedLook() override {}
    void raiseClick() override {}

private:
    void declareMembers();
    void installInput();
    std::vector<StoredSetting> storedSettings() override;

    // The rows back to none, with the pointer state that refers to them.
    void resetRows();
    qint32 pixelsOfScaleX(double value) const;
    qint32 pixelsOfScaleY(double value) const;
    bool cellFlag(qint32 row, qint32 col, qint16 flag) const;
    void setCellFlag(qint32 row, qint32 col, qint16 flag, bool on);
    bool rowFlag(qint32 index, qint16 flag) const;
    void setRowFlag(qint32 index, qint16 flag, bool on);
    void setCellColor(qint32 row, qint32 col, int part, platform::OleColor color);
    template <class Store> void storeAndNotify(const char* name, Store store);

    // Sorting (FernGridSort.cpp).
public:
    // "The row at i goes before the row at j", on positions within the
    // stretch being sorted; the row at a position.
    using Before = std::function<bool(std::size_t i, std::size_t j)>;
    using RowAt = std::function<udtRow&(std::size_t i)>;

private:
    Before SortByEvent(const RowAt& rowAt, qint16 order, qint32* colVariable);
    void SortRows(qint32 lo, qint32 hi, qint32 col, qint16 order, qint32* colVariable);
    void SubSortRuns();

    GridModel m_model;
    GridProperties m_props;
    platform::com::ObjectRef m_imageList;
    // Kept by the mouse handling.
    qint32 m_mouseCol = -1;
    qint32 m_mouseRow = -1;
    EntryPoints m_entry;
    std::unique_ptr<GridParts> m_parts;
    RequestCounts m_requests;
    std::unique_ptr<GridNavigation> m_navigation;
    std::unique_ptr<GridEditor> m_editor;
};

} // namespace kpcontrols
