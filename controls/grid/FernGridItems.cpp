// Columns, rows and cells: the grid's public data interface.
#include "controls/grid/FernGrid3.h"

#include "controls/grid/GridEditor.h"
#include "controls/grid/GridMemory.h"
#include "platform/controls/ImageListObject.h"
#include "platform/core/LikePattern.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/ScaleMode.h"
#include "platform/core/TextNumber.h"
#include "platform/core/VariantConvert.h"

namespace kpcontrols {

using platform::OleColor;
using platform::RuntimeError;
using platform::Variant;

namespace {

// Height given to each new row when RowHeightMin is zero or negative. It is stored in lHeight
// without conversion, unlike the scaled height used when RowHeightMin is positive.
constexpr qint32 kDefaultRowHeight = 16;
// Width, in the grid's scale units, that setFormatString gives every column it defines. It goes
// through pixelsOfScaleX, so the pixel width follows ScaleUnits.
constexpr float kFormatStringWidth = 1000;

// [[noreturn]] lets CellText end on this call without a return statement after it.
[[noreturn]] void raiseOutOfRange()
{
    throw RuntimeError(RuntimeError::SubscriptOutOfRange);
}

// Strips only the space character, not tabs or other whitespace. For example, "  a b " gives "a
// b". A text made only of spaces gives an empty string, because first reaches last.
QString trimmedOfSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == u' ')
        ++first;
    while (last > first && text[last - 1] == u' ')
        --last;
    return text.mid(first, last - first);
}

// When the search ignores case, FindItem has already upper-cased both t and s. FindItem rejects an
// empty search text first, so s[0] is valid in the navigate case. Navigate needs the same first
// character and t >= s: with s "B", "BANANA" matches, while "CAT" and "APPLE" do not. Like adds a
// trailing '*' to the search text before textLike compares. An unknown mode never matches.
bool matchesSearch(const QString& t, const QString& s, qint32 mode)
{
    switch (mode) {
    case fgSMEqual:
        return t == s;
    case fgSMGreaterEqual:
        return t >= s;
    case fgSMLike:
        return platform::textLike(t, s + u'*');
    case fgSMNavigate:
        return !t.isEmpty() && t[0] == s[0] && t >= s;
    case fgWith:
        return t.contains(s);
    default:
        return false;
    }
}

} // namespace

// Converts a value in the current ScaleUnits to whole pixels. pixelsOfScaleY does the same for the
// vertical axis.
qint32 FernGrid3::pixelsOfScaleX(double value) const
{
    return platform::toInt32(platform::scaleToPixelsX(value, m_props.ScaleUnits));
}

qint32 FernGrid3::pixelsOfScaleY(double value) const
{
    return platform::toInt32(platform::scaleToPixelsY(value, m_props.ScaleUnits));
}

// ---- Methods ------------------------------------------------------------------

qint32 FernGrid3::AddColumn(const QString& Caption, float Width, qint32 Alignment, qint32 DataType,
                            const QString& Format)
{
    const qint16 alignment = platform::toInt16(Alignment);
    const qint16 type = platform::toInt16(DataType);
    const qint32 width = pixelsOfScaleX(Width);

    // Column 0 is reused only while columnZeroInUse is false and its alignment is still 0. Every
    // other call appends. For example, with columns 0..2 in use, Cols() is 2 and the new column
    // gets index 3.
    const bool appends = m_model.columnZeroInUse || m_model.Columns[0].nAlignment != 0;
    const qint32 index = appends ? Cols() + 1 : 0;
    if (appends)
        allocating([&] { m_model.Columns.emplace_back(); });
    // The reference is taken after emplace_back, because growing the vector can move its elements.
    udtColumn& c = m_model.Columns[static_cast<std::size_t>(index)];
    c.sCaption = Caption;
    // dCustomWidth keeps the width in scale units and lWidth keeps it in pixels. setColWidth fills
    // both in the same way.
    c.dCustomWidth = Width;
    c.lWidth = width;
    c.nAlignment = alignment;
    c.nSortOrder = 0;
    c.nType = type;
    c.sFormat = Format;
    c.bVisible = true;
    // Marks column 0 as taken, so the next AddColumn appends instead of overwriting it.
    m_model.columnZeroInUse = true;

    RefreshOrDefer();
    // The caller gets back the index of the column it just filled.
    return index;
}

qint32 FernGrid3::AddItem(const QString& Item, qint32 Index, bool Checked)
{
    // The row is built whole before the model takes it, so a failure leaves
    // the grid as it was.
    udtRow row;
    // A positive RowHeightMin is converted to pixels with a floor of 1, so a minimum that rounds
    // to 0 pixels still gives a row 1 pixel high.
    row.lHeight = m_props.RowHeightMin <= 0 ? kDefaultRowHeight : qMax<qint32>(1, pixelsOfScaleY(m_props.RowHeightMin));
    allocating([&] {
        // Each row gets one cell per column, with the cell alignment copied from its column.
        row.Cells.resize(m_model.Columns.size());
        for (std::size_t c = 0; c < row.Cells.size(); ++c)
            row.Cells[c].nAlignment = m_model.Columns[c].nAlignment;
        // An item without a tab is the first cell's text whole: a large
        // fill of one placeholder text must not split every row.
        if (Cols() == 0 || (!Item.isEmpty() && !Item.contains(u'\t'))) {
            row.Cells[0].sText = Item;
        } else {
            // Parts beyond the last column are dropped. For example, "a\tb\tc" with Cols() at 1
            // fills cells "a" and "b" and loses "c". An empty Item splits into one empty part, so
            // cell 0 gets "".
            const QStringList parts = Item.split(u'\t');
            for (qsizetype i = 0; i < parts.size() && i <= Cols(); ++i)
                row.Cells[static_cast<std::size_t>(i)].sText = parts[i];
        }
    });
    // The checked flag is set on the local row, before addRow takes ownership of it.
    if (Checked)
        GridModel::SetFlag(row.nFlags, kFlagChecked, true);

    const qint32 position = m_model.addRow(std::move(row), Index, m_props.BackColor, m_props.ForeColor);

    RefreshOrDefer();
    // Adding to a grid with no current row makes the first row current, and this can raise
    // RowColChanged.
    if (Row() < 0)
        setRow(0);
    raiseEvent(Events::ItemCountChanged);
    return position;
}

void FernGrid3::RemoveItem(qint32 Index)
{
    // The selected flag must be read before removeRow, while the row still exists.
    const bool wasSelected = GridModel::HasFlag(m_model.rowAt(Index).nFlags, kFlagSelected);
    m_model.removeRow(Index);
    if (m_editor)
        m_editor->rowRemoved(Index);
    // A negative LastRow means the last row is gone, so the whole row state is reset.
    if (m_model.LastRow < 0) {
        resetRows();
    } else {
        // With single selection, the selection passes to the row now at Index, or to the new last
        // row. For example, removing selected row 4 of rows 0..4 leaves LastRow 3, so row min(4,
        // 3) = 3 becomes selected. With multi-selection, only SelectionChanged is raised.
        if (wasSelected) {
            if (m_props.MultiSelect)
                raiseEvent(Events::SelectionChanged);
            else
                GridModel::SetFlag(m_model.rowAt(std::min(Index, m_model.LastRow)).nFlags, kFlagSelected, true);
        }
        // Only a current row left past the rows moves, to the last row;
        // every other current row keeps its position.
        if (Row() > m_model.LastRow)
            SetCurrentCell(m_model.LastRow, Col(), false);
    }
    RefreshOrDefer();
    // After resetRows the current row may be -1. Row 0 becomes current only if rows remain.
    if (Row() < 0 && m_model.LastRow >= 0)
        setRow(0);
    raiseEvent(Events::ItemCountChanged);
}

void FernGrid3::Clear()
{
    resetRows();
}

qint32 FernGrid3::FindItem(const QString& SearchText, qint32 SearchColumn, qint32 SearchMode,
                           bool MatchCase) const
{
    // SearchColumn -1 falls back to the SearchColumn property. If the chosen column is still
    // negative, or the text is empty, nothing is searched.
    const qint32 col = SearchColumn == -1 ? m_props.SearchColumn : SearchColumn;
    if (SearchText.isEmpty() || col < 0)
        return -1;
    const QString s = MatchCase ? SearchText : SearchText.toUpper();
    // Positions are scanned from 0 upward, and the first match wins.
    for (qint32 p = 0; p <= m_model.LastRow; ++p) {
        const QString& cellText = m_model.cellAt(p, col).sText;
        if (matchesSearch(MatchCase ? cellText : cellText.toUpper(), s, SearchMode))
            return p;
    }
    return -1;
}

qint32 FernGrid3::ColLeft(qint32 Index)
{
    // Called only for its effect on an invalid Index; the returned column is discarded.
    m_model.column(Index);
    if (!m_entry.colLeft)
        throw RuntimeError(RuntimeError::MemberNotSupported);
    return m_entry.colLeft(Index);
}

void FernGrid3::FillBackColor(qint32 Row1, qint32 Row2, qint32 Col1, qint32 Col2, OleColor lColor)
{
    // Reversed or negative ranges are ignored silently. Both ends are inclusive, so rows 2..3 by
    // columns 0..1 colour four cells. No redraw follows, unlike setCellBackColor.
    if (Row1 < 0 || Row2 < Row1 || Col1 < 0 || Col2 < Col1)
        return;
    for (qint32 r = Row1; r <= Row2; ++r)
        for (qint32 c = Col1; c <= Col2; ++c)
            m_model.SetCellColor(m_model.storedIndex(r), c, GridModel::kBackPart, lColor, m_props.BackColor,
                                 m_props.ForeColor);
}

qint32 FernGrid3::CheckedCount() const
{
    qint32 n = 0;
    // Each bool flag adds 0 or 1. Rows are indexed directly by position, from 0 to LastRow.
    for (qint32 p = 0; p <= m_model.LastRow; ++p)
        n += GridModel::HasFlag(m_model.Rows[static_cast<std::size_t>(p)].nFlags, kFlagChecked);
    return n;
}

qint32 FernGrid3::SelectedCount() const
{
    qint32 n = 0;
    for (qint32 p = 0; p <= m_model.LastRow; ++p)
        n += GridModel::HasFlag(m_model.Rows[static_cast<std::size_t>(p)].nFlags, kFlagSelected);
    return n;
}

// ---- The grid as a whole ---------------------------------------------------------

void FernGrid3::setCols(qint32 highest)
{
    // The editor is told its cell is gone, because rebuilding the columns replaces the cell it was
    // editing.
    m_model.rebuildColumns(highest);
    if (m_editor)
        m_editor->cellGone();
}

void FernGrid3::setRow(qint32 row)
{
    // -1 is accepted and means no current row. The grid is redrawn only when SetCurrentCell
    // reports that the cell actually changed.
    if (row < -1 || row > m_model.LastRow)
        raiseOutOfRange();
    if (SetCurrentCell(row, Col(), false))
        DrawGrid(false);
}

void FernGrid3::setCol(qint32 col)
{
    // The accepted range is -1 through Cols(), the highest column index.
    if (col < -1 || col > Cols())
        raiseOutOfRange();
    if (SetCurrentCell(Row(), col, false))
        DrawGrid(false);
}

void FernGrid3::setFormatString(const QString& text)
{
    m_props.FormatString = text;
    // An empty format string resets the columns and removes every row.
    if (text.isEmpty()) {
        m_model.rebuildColumns(0);
        resetRows();
    } else {
        const QStringList parts = text.split(u'|');
        // n is the highest column index the string defines. For example, "<Name|^Qty|>Price" gives
        // three parts and n = 2. Columns are added only when fewer exist than the parts.
        const qint32 n = static_cast<qint32>(parts.size()) - 1;
        const qint32 width = pixelsOfScaleX(kFormatStringWidth);
        if (Cols() < n)
            m_model.rebuildColumns(n + 1);
        for (qint32 i = 0; i <= n; ++i) {
            udtColumn& c = m_model.Columns[static_cast<std::size_t>(i)];
            const QString& part = parts[i];
            const QChar mark = part.isEmpty() ? QChar() : part[0];
            // A leading '<', '^' or '>' sets left, centre or right alignment and is dropped from
            // the caption. Any other part keeps the column's alignment and becomes the caption
            // whole.
            if (mark == u'<' || mark == u'^' || mark == u'>') {
                c.sCaption = part.mid(1);
                c.nAlignment = mark == u'<' ? fgAlignLeftCenter
                               : mark == u'^' ? fgAlignCenterCenter
                                              : fgAlignRightCenter;
            } else {
                c.sCaption = part;
            }
            c.dCustomWidth = kFormatStringWidth;
            c.lWidth = width;
            c.bVisible = true;
        }
        m_model.columnZeroInUse = true;
    }
    RefreshOrDefer();
    notifyChanged(QStringLiteral("FormatString"));
}

// ---- Column properties ---------------------------------------------------------

void FernGrid3::setColAlignment(qint32 Index, qint32 alignment)
{
    udtColumn& c = m_model.column(Index);
    // Alignment is narrowed to 16 bits through toInt16.
    c.nAlignment = platform::toInt16(alignment);
    DrawGrid(false);
}

void FernGrid3::setColFormat(qint32 Index, const QString& format)
{
    m_model.column(Index).sFormat = format;
    DrawGrid(false);
}

void FernGrid3::setColHeading(qint32 Index, const QString& caption)
{
    m_model.column(Index).sCaption = caption;
    DrawGrid(false);
}

void FernGrid3::setColTag(qint32 Index, const QString& tag)
{
    // Tag and type changes do not redraw, because setColTag and setColType never call DrawGrid.
    m_model.column(Index).sTag = tag;
}

void FernGrid3::setColType(qint32 Index, qint32 type)
{
    udtColumn& c = m_model.column(Index);
    c.nType = platform::toInt16(type);
}

void FernGrid3::setColVisible(qint32 Index, bool visible)
{
    m_model.column(Index).bVisible = visible;
    DrawGrid(false);
}

void FernGrid3::setColWidth(qint32 Index, float width)
{
    udtColumn& c = m_model.column(Index);
    const qint32 pixels = pixelsOfScaleX(width);
    c.dCustomWidth = width;
    c.lWidth = pixels;
    DrawGrid(false);
}

// ---- Cell properties -----------------------------------------------------------

// A row past the rows has no text to give; row -1 reads display position 0.
// A column the row has no cell for reads empty.
QString FernGrid3::CellText(qint32 Row, qint32 Col) const
{
    // A column added after a row was built can leave that row with fewer cells than there are
    // columns. Such a column reads as empty text, while an index past Cols() raises.
    const udtRow& row = m_model.rowAt(Row == -1 ? 0 : Row);
    if (Col < 0)
        raiseOutOfRange();
    if (static_cast<std::size_t>(Col) < row.Cells.size())
        return row.Cells[static_cast<std::size_t>(Col)].sText;
    if (Col <= Cols())
        return {};
    raiseOutOfRange();
}

void FernGrid3::setCellText(qint32 Row, qint32 Col, const QString& text)
{
    m_model.cellAt(Row, Col).sText = text;
    DrawGrid(false);
}

void FernGrid3::setCellAlignment(qint32 Row, qint32 Col, qint32 alignment)
{
    udtCell& cell = m_model.cellAt(Row, Col);
    cell.nAlignment = platform::toInt16(alignment);
    DrawGrid(false);
}

OleColor FernGrid3::CellBackColor(qint32 Row, qint32 Col) const
{
    // Reads the cell's colour pair through pairOf. CellForeColor below reads the other half of the
    // same pair.
    return m_model.pairOf(m_model.cellAt(Row, Col)).lBackColor;
}

OleColor FernGrid3::CellForeColor(qint32 Row, qint32 Col) const
{
    return m_model.pairOf(m_model.cellAt(Row, Col)).lForeColor;
}

void FernGrid3::setCellColor(qint32 row, qint32 col, int part, OleColor color)
{
    // The row goes through storedIndex before SetCellColor, as in FillBackColor. The grid's
    // default back and fore colours are passed along with the new colour.
    m_model.SetCellColor(m_model.storedIndex(row), col, part, color, m_props.BackColor, m_props.ForeColor);
}

void FernGrid3::setCellBackColor(qint32 Row, qint32 Col, OleColor color)
{
    setCellColor(Row, Col, GridModel::kBackPart, color);
    DrawGrid(false);
}

void FernGrid3::setCellForeColor(qint32 Row, qint32 Col, OleColor color)
{
    setCellColor(Row, Col, GridModel::kForePart, color);
    DrawGrid(false);
}

bool FernGrid3::cellFlag(qint32 row, qint32 col, qint16 flag) const
{
    return GridModel::HasFlag(m_model.cellAt(row, col).nFlags, flag);
}

void FernGrid3::setCellFlag(qint32 row, qint32 col, qint16 flag, bool on)
{
    GridModel::SetFlag(m_model.cellAt(row, col).nFlags, flag, on);
    DrawGrid(false);
}

qint16 FernGrid3::CellProgressValue(qint32 Row, qint32 Col) const
{
    const udtCell& cell = m_model.cellAt(Row, Col);
    // A progress-bar cell keeps its value in nFlags. Cells of any other column type read 0.
    return m_model.column(Col).nType == fgProgressBar ? cell.nFlags : qint16(0);
}

// cellAt runs before the type check, so an invalid cell fails even in a non-progress column. value
// is a reference: it is clamped to 0..100 and the clamped value goes back to the caller. For
// example, 150 is stored and returned as 100. In other column types, nothing changes and there is
// no redraw.
void FernGrid3::setCellProgressValue(qint32 Row, qint32 Col, qint16& value)
{
    udtCell& cell = m_model.cellAt(Row, Col);
    if (m_model.column(Col).nType != fgProgressBar)
        return;
    value = std::clamp<qint16>(value, 0, 100);
    cell.nFlags = value;
    DrawGrid(false);
}

// ---- Row properties -------------------------------------------------------------

bool FernGrid3::rowFlag(qint32 index, qint16 flag) const
{
    return GridModel::HasFlag(m_model.rowAt(index).nFlags, flag);
}

void FernGrid3::setRowFlag(qint32 index, qint16 flag, bool on)
{
    GridModel::SetFlag(m_model.rowAt(index).nFlags, flag, on);
    DrawGrid(false);
}

void FernGrid3::setItemBackColor(qint32 Index, OleColor color)
{
    // Every column from 0 to Cols() is coloured, and the grid is redrawn once after the loop.
    for (qint32 c = 0; c <= Cols(); ++c)
        setCellColor(Index, c, GridModel::kBackPart, color);
    DrawGrid(false);
}

void FernGrid3::setItemForeColor(qint32 Index, OleColor color)
{
    for (qint32 c = 0; c <= Cols(); ++c)
        setCellColor(Index, c, GridModel::kForePart, color);
    DrawGrid(false);
}

void FernGrid3::setItemFontBold(qint32 Index, bool on)
{
    for (qint32 c = 0; c <= Cols(); ++c)
        GridModel::SetFlag(m_model.cellAt(Index, c).nFlags, kFlagBold, on);
    DrawGrid(false);
}

Variant FernGrid3::ItemImage(qint32 Index)
{
    // A non-negative lImage is an index and is returned as a number. A negative one holds a key's
    // negated index: lImage -3 asks the image list for the key at index 3.
    const qint32 image = m_model.rowAt(Index).lImage;
    if (image >= 0)
        return Variant(image);
    auto list = m_imageList.query<platform::com::Dispatch>();
    if (!list)
        throw RuntimeError(RuntimeError::MemberNotSupported);
    return Variant(platform::imageKeyOfIndex(*list, -image));
}

// A number (also a numeric text) is an image index; any other value is a
// key, kept as its negated index so that the key can be given back.
// Whatever fails leaves the row without an image, silently.
void FernGrid3::setItemImage(qint32 Index, const Variant& image)
{
    udtRow& row = m_model.rowAt(Index);
    try {
        // Any non-string value, and any string that is numeric text, is treated as a number. For
        // example, "5" stores 5, while "logo" stores minus the index of that key.
        const auto kind = platform::variantKind(image);
        const bool isNumber = kind != platform::VariantKind::String
                              || platform::isNumericText(image.toString());
        if (isNumber) {
            row.lImage = kind == platform::VariantKind::String
                             ? platform::toInt32(platform::numberOfText(image.toString()))
                             : platform::toLong(image);
        } else {
            auto list = m_imageList.query<platform::com::Dispatch>();
            if (!list)
                throw RuntimeError(RuntimeError::MemberNotSupported);
            row.lImage = -platform::imageIndexOfKey(*list, image.toString());
        }
    } catch (const std::exception&) {
        row.lImage = 0;
        return;
    }
    DrawGrid(false);
}

// ---- The current cell -------------------------------------------------------------

bool FernGrid3::SetCurrentCell(qint32 row, qint32 col, bool bScrollIntoView)
{
    // With IgnoreEmpty set, a row whose first cell is blank or only spaces cannot become current.
    // The false result makes setRow and setCol skip their redraw.
    if (m_props.IgnoreEmpty) {
        // An empty grid has no text to show: every row counts as empty.
        const bool empty = m_model.LastRow < 0 || trimmedOfSpaces(CellText(row, 0)).isEmpty();
        if (empty)
            return false;
    }
    // Moving to the cell that is already current changes nothing and raises no event.
    if (col == m_model.Col && row == m_model.Row)
        return false;
    // Row and Col are stored before RowColChanged, so handlers of that event read the new cell.
    m_model.Col = col;
    m_model.Row = row;
    raiseEvent(Events::RowColChanged);
    if (!bScrollIntoView)
        return true;
    // The scrollIntoView entry is optional, but Scroll is raised even when it is absent.
    if (m_entry.scrollIntoView)
        m_entry.scrollIntoView();
    raiseEvent(Events::Scroll);
    return true;
}

} // namespace kpcontrols
