/*
 * Checks the row, column and cell model of FernGrid3 through GridFixture, which gives each case a
 * fresh grid, adds rows with addRows, reads the shown texts in display order and counts raised
 * events, change notices and repaint requests. Most tests are table-driven, and each case builds
 * its own fixture, so no state passes from one case to the next. Refused calls are read through
 * errorOf, which yields the error number a call raised. The tests expect 9 for indexes outside the
 * rows or columns and 6 for values that do not fit 16 bits, then check that nothing was added or
 * removed.
 */
#include "controls/grid/FernGrid3.h"

#include "platform/controls/ImageListObject.h"
#include "tests/controls/grid/GridFixture.h"

#include <gtest/gtest.h>

namespace {

using gridtest::errorOf;
using gridtest::GridFixture;
using kpcontrols::FernGrid3;
using platform::OleColor;
using Events = FernGrid3::Events;

TEST(GridItems, ANewGridHasNoRowAndOneBlankColumn)
{
    GridFixture f;
    EXPECT_EQ(f.g().ItemCount(), 0);
    // Row and Col are -1 while nothing is current. Cols() reports 0, and column 0 stays hidden
    // until a column is added.
    EXPECT_EQ(f.g().Row(), -1);
    EXPECT_EQ(f.g().Col(), -1);
    EXPECT_EQ(f.g().Cols(), 0);
    EXPECT_FALSE(f.g().ColVisible(0));
}

struct InsertCase {
    qint32 index;
    QStringList shown;
    qint32 position;
};

TEST(GridItems, AddItemInsertsInsideAndAppendsOtherwise)
{
    // Only an index strictly inside the rows inserts. With three rows, 1 and 2 insert at that
    // position, while 0, 3 (the count), anything larger and negative values all append at position
    // 3. AddItem returns the position the row took.
    const InsertCase cases[] = {
        {1, {"a", "x", "b", "c"}, 1}, {2, {"a", "b", "x", "c"}, 2}, {0, {"a", "b", "c", "x"}, 3},
        {3, {"a", "b", "c", "x"}, 3}, {4, {"a", "b", "c", "x"}, 3}, {5, {"a", "b", "c", "x"}, 3},
        {-7, {"a", "b", "c", "x"}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        GridFixture f;
        f.addRows({"a", "b", "c"});
        EXPECT_EQ(f.g().AddItem("x", c.index), c.position);
        EXPECT_EQ(f.shown(), c.shown);
        // Three ItemCountChanged events come from addRows and one from the added row.
        EXPECT_EQ(f.count(Events::ItemCountChanged), 4);
    }
}

struct TabCase {
    qint32 highestColumn;
    QString item;
    QStringList cells;
};

TEST(GridItems, TabsSplitTheTextOverTheColumns)
{
    // Adding columns 0 through highestColumn leaves Cols() equal to highestColumn, not to the
    // number of columns added, as the ASSERT below relies on.
    const TabCase cases[] = {
        {2, "1\t2\t3\t4", {"1", "2", "3"}}, // the fourth part has no column
        {2, "1", {"1", "", ""}},
        {0, "1\t2", {"1\t2"}}, // one column keeps the text whole
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item.toStdString());
        GridFixture f;
        for (qint32 i = 0; i <= c.highestColumn; ++i)
            f.g().AddColumn(QString::number(i), 50);
        ASSERT_EQ(f.g().Cols(), c.highestColumn);
        f.g().AddItem(c.item);
        // A column with no tab-separated part left for it reads as empty text.
        for (qint32 col = 0; col <= c.highestColumn; ++col)
            EXPECT_EQ(f.g().CellText(0, col), c.cells[col]) << col;
    }
}

TEST(GridItems, AddItemMakesTheFirstRowCurrentAndCopiesColumnSettings)
{
    GridFixture f;
    f.g().AddColumn("A", 40, kpcontrols::fgAlignRightCenter);
    f.g().setBackColor(OleColor(0x112233));
    // The third argument checks the new row. Because it is the first row, it also becomes current
    // and raises RowColChanged once.
    const qint32 p = f.g().AddItem("x", 0, true);
    EXPECT_EQ(f.g().Row(), 0);
    EXPECT_EQ(f.count(Events::RowColChanged), 1);
    EXPECT_TRUE(f.g().ItemChecked(p));
    EXPECT_EQ(f.g().CellAlignment(p, 0), kpcontrols::fgAlignRightCenter);
    EXPECT_EQ(f.g().CellBackColor(p, 0), OleColor(0x112233));
    // A new row gets height 16 when no RowHeightMin has been set.
    EXPECT_EQ(f.g().model().rowAt(p).lHeight, 16);
    // A later BackColor does not reach existing cells.
    f.g().setBackColor(OleColor(0x445566));
    EXPECT_EQ(f.g().CellBackColor(p, 0), OleColor(0x112233));
}

TEST(GridItems, RowHeightFollowsRowHeightMinInScaleUnits)
{
    GridFixture f;
    f.g().setScaleUnits(1); // twips: 15 to the pixel
    f.g().setRowHeightMin(300);
    f.g().AddItem("x");
    // 300 twips divided by 15 gives the 20-pixel row height.
    EXPECT_EQ(f.g().model().rowAt(0).lHeight, 20);
}

TEST(GridColumns, AddColumnFillsRecordZeroOnceThenAppends)
{
    // A first column aligned left-top still counts as a column.
    GridFixture f;
    // The first AddColumn fills column record 0 instead of appending, so it returns 0 and the
    // second returns 1.
    EXPECT_EQ(f.g().AddColumn("A", 10, kpcontrols::fgAlignLeftTop), 0);
    EXPECT_EQ(f.g().AddColumn("B", 10, kpcontrols::fgAlignLeftTop), 1);
    EXPECT_EQ(f.g().ColHeading(0), "A");
    EXPECT_EQ(f.g().ColHeading(1), "B");
    EXPECT_TRUE(f.g().ColVisible(1));
    EXPECT_EQ(f.g().ColWidth(1), 10.0f);
}

TEST(GridColumns, FormatStringBuildsCaptionsAlignmentsAndAHiddenSpare)
{
    GridFixture f;
    // The marks '<', '^' and '>' give alignments 4, 5 and 6. Every column gets width 1000, both as
    // ColWidth and as the model's lWidth, and one hidden spare column follows the last.
    f.g().setFormatString("<Name|^Age|>Sum");
    EXPECT_EQ(f.g().Cols(), 3);
    const QStringList captions{"Name", "Age", "Sum"};
    const qint32 alignments[] = {4, 5, 6};
    for (qint32 c = 0; c < 3; ++c) {
        EXPECT_EQ(f.g().ColHeading(c), captions[c]);
        EXPECT_EQ(f.g().ColAlignment(c), alignments[c]);
        EXPECT_EQ(f.g().ColWidth(c), 1000.0f);
        EXPECT_EQ(f.g().model().column(c).lWidth, 1000);
        EXPECT_TRUE(f.g().ColVisible(c));
    }
    EXPECT_FALSE(f.g().ColVisible(3));
    // Only the FormatString property reports a change, not each column it built.
    EXPECT_EQ(f.changes, QStringList{"FormatString"});
}

TEST(GridColumns, AnUnmarkedFormatStringStillHoldsItsFirstColumn)
{
    GridFixture f;
    f.g().setFormatString("Name|Age");
    // Without a mark the alignment stays 0, yet the format string still fills column 0. The next
    // AddColumn therefore appends after the two named columns and the spare, at 3.
    EXPECT_EQ(f.g().ColAlignment(0), 0);
    EXPECT_EQ(f.g().AddColumn("Extra"), 3);
    EXPECT_EQ(f.g().ColHeading(0), "Name");
}

TEST(GridColumns, AnEmptyFormatStringDropsColumnsAndRows)
{
    GridFixture f;
    f.g().setFormatString("A|B");
    f.addRows({"1", "2"});
    // An empty format string removes the rows as well, and the next AddColumn fills record 0
    // again.
    f.g().setFormatString("");
    EXPECT_EQ(f.g().Cols(), 0);
    EXPECT_EQ(f.g().ItemCount(), 0);
    EXPECT_EQ(f.g().AddColumn("A"), 0);
}

TEST(GridColumns, ColsRebuildsColumnsAndKeepsCells)
{
    GridFixture f;
    f.g().setFormatString("A|B|C");
    f.g().AddItem("1\t2\t3");
    // setCols(1) rebuilds the columns with blank headings, but the row's cell texts survive, even
    // in column 1, which lies beyond the new count. A negative count raises error 9.
    f.g().setCols(1);
    EXPECT_EQ(f.g().Cols(), 1);
    EXPECT_EQ(f.g().ColHeading(0), "");
    EXPECT_EQ(f.g().CellText(0, 1), "2");
    EXPECT_EQ(errorOf([&] { f.g().setCols(-1); }), 9);
}

struct ErrorCase {
    const char* what;
    std::function<void(FernGrid3&)> call;
    int error;
};

TEST(GridItems, BadIndexesAndOversizedValuesRaise)
{
    // Every call here is refused. Each case then checks that the grid still has its two rows and
    // two columns, so a refused call must change nothing.
    const ErrorCase cases[] = {
        {"RemoveItem past the rows", [](FernGrid3& g) { g.RemoveItem(2); }, 9},
        {"RemoveItem -1", [](FernGrid3& g) { g.RemoveItem(-1); }, 9},
        {"ColHeading of no column", [](FernGrid3& g) { g.ColHeading(3); }, 9},
        {"ColAlignment beyond 16 bits", [](FernGrid3& g) { g.setColAlignment(0, 40000); }, 6},
        {"ColType beyond 16 bits", [](FernGrid3& g) { g.setColType(0, -40000); }, 6},
        {"AddColumn alignment beyond 16 bits", [](FernGrid3& g) { g.AddColumn("x", 0, 70000); }, 6},
        {"CellAlignment beyond 16 bits", [](FernGrid3& g) { g.setCellAlignment(0, 0, 32768); }, 6},
        {"CellText set past the rows", [](FernGrid3& g) { g.setCellText(2, 0, "x"); }, 9},
        {"ItemData past the rows", [](FernGrid3& g) { g.ItemData(5); }, 9},
        {"Row beyond the rows", [](FernGrid3& g) { g.setRow(2); }, 9},
        {"Row below -1", [](FernGrid3& g) { g.setRow(-2); }, 9},
        {"Col beyond the columns", [](FernGrid3& g) { g.setCol(3); }, 9},
        {"ItemBackColor of a missing row", [](FernGrid3& g) { g.setItemBackColor(9, OleColor(1)); }, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GridFixture f;
        f.g().setFormatString("A|B");
        f.addRows({"a", "b"});
        EXPECT_EQ(errorOf([&] { c.call(f.g()); }), c.error);
        EXPECT_EQ(f.g().ItemCount(), 2);
        EXPECT_EQ(f.g().Cols(), 2);
    }
}

TEST(GridItems, AddColumnWithBadAlignmentAddsNothing)
{
    GridFixture f;
    f.g().AddColumn("A");
    // The type argument 99999 does not fit 16 bits. The call is refused before any column is
    // added, so Cols() stays 0 with only A present.
    EXPECT_EQ(errorOf([&] { f.g().AddColumn("B", 0, 4, 99999); }), 6);
    EXPECT_EQ(f.g().Cols(), 0);
}

TEST(GridCells, CellTextGivesNoOtherRowsText)
{
    GridFixture f;
    f.g().AddColumn("A");
    f.addRows({"first", "second"});
    f.g().AddColumn("B");  // older rows have no cell for it
    f.g().AddItem("third\tcell");
    EXPECT_EQ(f.g().CellText(-1, 0), "first"); // row -1 reads position 0
    EXPECT_EQ(f.g().CellText(1, 1), "");        // a live row lacking the cell
    EXPECT_EQ(f.g().CellText(2, 1), "cell");
    // Row 3 is past the rows and column 2 has no record. Setting a missing cell on an old row
    // raises error 9 instead of creating the cell. Only a grid with no rows refuses row -1.
    EXPECT_EQ(errorOf([&] { f.g().CellText(3, 0); }), 9);
    EXPECT_EQ(errorOf([&] { f.g().CellText(0, 2); }), 9);
    EXPECT_EQ(errorOf([&] { f.g().setCellText(1, 1, "x"); }), 9);
    GridFixture empty;
    EXPECT_EQ(errorOf([&] { empty.g().CellText(-1, 0); }), 9);
}

TEST(GridCells, ProgressValuesClampOnlyInProgressColumns)
{
    GridFixture f;
    f.g().AddColumn("Text");
    f.g().AddColumn("Progress", 50, 4, kpcontrols::fgProgressBar);
    f.g().AddItem("a");
    qint16 value = 150;
    // The setter takes the value by reference and writes the clamped value back into it: 150
    // becomes 100 and -3 becomes 0.
    f.g().setCellProgressValue(0, 1, value);
    EXPECT_EQ(value, 100);
    EXPECT_EQ(f.g().CellProgressValue(0, 1), 100);
    value = -3;
    f.g().setCellProgressValue(0, 1, value);
    EXPECT_EQ(value, 0);
    f.g().setCellProgressValue(0, 1, value = 50);
    f.g().setCellFontBold(0, 1, true);
    // The bold flag shares the field that the progress value is read from, so setting 50 and then
    // bold reads back as 58.
    EXPECT_EQ(f.g().CellProgressValue(0, 1), 58);
    value = 70;
    // In a column that is not a progress bar the value is neither clamped nor stored: the read
    // gives 0 and the cell's nFlags stay 0.
    f.g().setCellProgressValue(0, 0, value);
    EXPECT_EQ(f.g().CellProgressValue(0, 0), 0);
    EXPECT_EQ(f.g().model().cellAt(0, 0).nFlags, 0);
}

TEST(GridCells, FlagsAndColoursAddressTheSameCellEverywhere)
{
    GridFixture f;
    f.g().setFormatString("A|B");
    f.addRows({"a", "b", "c"});
    // Show stored row 2 first, as a sort would.
    f.g().model().DisplayOrder = {2, 0, 1};
    // Display position 0 is stored row 2. The setter, the getter and the model lookup below must
    // all resolve it the same way.
    f.g().setCellBackColor(0, 1, OleColor(0xABCDEF));
    f.g().setCellFontItalic(0, 1, true);
    EXPECT_EQ(f.g().CellBackColor(0, 1), OleColor(0xABCDEF));
    EXPECT_TRUE(f.g().CellFontItalic(0, 1));
    EXPECT_EQ(f.g().model().pairOf(f.g().model().Rows[2].Cells[1]).lBackColor, OleColor(0xABCDEF));
    // CellText reads through the same display order, so it gives the text of stored row 2.
    EXPECT_EQ(f.g().CellText(0, 0), "c");
}

TEST(GridRows, RowWideSettersStopAtTheFirstMissingCell)
{
    GridFixture f;
    f.g().AddColumn("A");
    f.g().AddItem("old");
    f.g().AddColumn("B");
    // The row was added before column B, so it has no cell there. The setter colours column 0,
    // then raises 9 at the missing cell and keeps the colour it already set.
    EXPECT_EQ(errorOf([&] { f.g().setItemForeColor(0, OleColor(0xFF)); }), 9);
    EXPECT_EQ(f.g().CellForeColor(0, 0), OleColor(0xFF)); // kept
    f.g().AddItem("new");
    // A row added after both columns has every cell, so the row-wide setter reaches all of them.
    f.g().setItemFontBold(1, true);
    EXPECT_TRUE(f.g().CellFontBold(1, 0));
    EXPECT_TRUE(f.g().CellFontBold(1, 1));
}

TEST(GridRows, FillBackColorCoversTheRectangleOrNothing)
{
    GridFixture f;
    f.g().setFormatString("A|B|C");
    f.addRows({"a", "b", "c"});
    const OleColor window = f.g().BackColor();
    // The arguments are first row, first column, last row and last column, so rows 0 to 1 in
    // columns 1 to 2 get the colour.
    f.g().FillBackColor(0, 1, 1, 2, OleColor(0x123));
    f.g().FillBackColor(2, 1, 0, 0, OleColor(0x456)); // rows reversed: nothing
    for (qint32 r = 0; r < 3; ++r)
        for (qint32 c = 0; c < 4; ++c)
            EXPECT_EQ(f.g().CellBackColor(r, c), (r <= 1 && c >= 1 && c <= 2) ? OleColor(0x123) : window)
                << r << "," << c;
    // The four filled cells share a single colour pair at index 1, with a reference count of 4.
    EXPECT_EQ(f.g().model().ColorPairs[1].lRefCount, 4);
}

struct FindCase {
    QString text;
    qint32 mode;
    bool matchCase;
    qint32 found;
};

TEST(GridFind, EachModeFindsTheFirstMatchingPosition)
{
    // Rows are Apple 0, Banana 1, Berry 2, Cherry 3 and Berr5 4. Ignoring case, fgSMGreaterEqual
    // finds Cherry because BERRY sorts before BF. In b?rr# the # needs a digit, so Berry fails and
    // Berr5 matches. fgSMNavigate matches the start of a text and fgWith matches any part of it.
    // Empty text and the unknown mode 3 find nothing.
    const FindCase cases[] = {
        {"banana", kpcontrols::fgSMEqual, false, 1},
        {"banana", kpcontrols::fgSMEqual, true, -1},
        {"Banana", kpcontrols::fgSMEqual, true, 1},
        {"BF", kpcontrols::fgSMGreaterEqual, false, 3},
        {"b?rr#", kpcontrols::fgSMLike, false, 4},
        {"[!ab]", kpcontrols::fgSMLike, false, 3},
        {"be", kpcontrols::fgSMNavigate, false, 2},
        {"rr", kpcontrols::fgWith, false, 2},
        {"an", kpcontrols::fgWith, true, 1},
        {"", kpcontrols::fgWith, false, -1},
        {"apple", 3, false, -1}, // no such mode
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " mode " + std::to_string(c.mode));
        GridFixture f;
        f.addRows({"Apple", "Banana", "Berry", "Cherry", "Berr5"});
        // The second argument is the start position.
        EXPECT_EQ(f.g().FindItem(c.text, 0, c.mode, c.matchCase), c.found);
    }
}

TEST(GridFind, ItSearchesTheSearchColumnAndRaisesForAMissingCell)
{
    GridFixture f;
    f.g().setFormatString("A|B");
    f.addRows({"x\tone", "y\ttwo"});
    f.g().setSearchColumn(1);
    // The search reads column 1, not column 0, and by default ignores case.
    EXPECT_EQ(f.g().FindItem("TWO"), 1);
    // A negative start finds nothing, while a start past the rows raises 9.
    EXPECT_EQ(f.g().FindItem("x", -5), -1);
    EXPECT_EQ(errorOf([&] { f.g().FindItem("zzz", 3); }), 9);
}

TEST(GridRemove, RemovingKeepsTheCurrentRowUnlessItFallsOffTheEnd)
{
    struct Case {
        qint32 current, removed, currentAfter;
    };
    // Removing the last position with row 0 current leaves row 0 current.
    const Case cases[] = {{1, 0, 1}, {1, 2, 1}, {2, 2, 1}, {0, 0, 0}, {0, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "current " << c.current << ", removed " << c.removed);
        GridFixture f;
        f.addRows({"a", "b", "c"});
        f.g().setRow(c.current);
        f.g().RemoveItem(c.removed);
        EXPECT_EQ(f.g().Row(), c.currentAfter);
    }
}

TEST(GridRemove, TheSelectionFollowsInSingleSelectMode)
{
    GridFixture f;
    f.addRows({"a", "b", "c"});
    // In single-select mode, removing the selected last row moves the selection to the new last
    // row without raising SelectionChanged.
    f.g().setItemSelected(2, true);
    f.g().setRow(2);
    f.g().RemoveItem(2);
    EXPECT_TRUE(f.g().ItemSelected(1)); // the new last row
    EXPECT_EQ(f.g().Row(), 1);
    EXPECT_EQ(f.count(Events::SelectionChanged), 0);

    f.g().setItemSelected(0, true);
    // After row 0 is removed, exactly one row is still selected.
    f.g().RemoveItem(0);
    EXPECT_EQ(f.shown(), QStringList{"b"});
    EXPECT_EQ(f.g().SelectedCount(), 1);
}

TEST(GridRemove, MultiSelectReportsTheLostSelection)
{
    GridFixture f;
    f.g().setMultiSelect(true);
    f.addRows({"a", "b", "c"});
    f.g().setItemSelected(1, true);
    // With MultiSelect on, a removed selection is reported once and is not moved to another row.
    f.g().RemoveItem(1);
    EXPECT_EQ(f.count(Events::SelectionChanged), 1);
    EXPECT_EQ(f.g().SelectedCount(), 0);
}

TEST(GridRemove, RemovingTheOnlyRowResetsTheGrid)
{
    GridFixture f;
    f.g().AddColumn("A");
    f.g().AddItem("a", 0, true);
    f.g().setCol(0);
    int pointerResets = 0;
    // resetPointerState is replaced with a counter. Clearing the events first leaves only the
    // events the removal raises.
    f.g().entryPoints().resetPointerState = [&] { ++pointerResets; };
    f.events.clear();
    f.g().RemoveItem(0);
    EXPECT_EQ(f.g().ItemCount(), 0);
    EXPECT_EQ(f.g().Row(), -1);
    EXPECT_EQ(f.g().Col(), -1);
    EXPECT_EQ(f.g().CheckedCount(), 0);
    EXPECT_EQ(f.g().Cols(), 0);
    EXPECT_EQ(f.count(Events::ItemCountChanged), 1);
    // Removing the only row clears Row, Col and CheckedCount, raises ItemCountChanged once and
    // resets the pointer state once.
    EXPECT_EQ(pointerResets, 1);
}

TEST(GridRemove, ARowAddedAfterARemovalStartsBlank)
{
    GridFixture f;
    f.addRows({"a", "b"});
    f.g().setItemData(1, 42);
    f.g().setItemTag(1, "tag");
    f.g().setItemChecked(1, true);
    f.g().setItemSelected(1, true);
    f.g().setItemImage(1, 3);
    f.g().RemoveItem(1);
    // The new row takes position 1, where none of the removed row's data, tag, check, selection or
    // image may reappear.
    f.g().AddItem("c");
    EXPECT_EQ(f.g().ItemData(1), 0);
    EXPECT_EQ(f.g().ItemTag(1), "");
    EXPECT_FALSE(f.g().ItemChecked(1));
    EXPECT_FALSE(f.g().ItemSelected(1));
    EXPECT_EQ(f.g().ItemImage(1).toInt(), 0);
    f.g().setItemChecked(0, true);
    f.g().setItemChecked(1, true);
    f.g().RemoveItem(0);
    // Removing a checked row lowers CheckedCount by one.
    EXPECT_EQ(f.g().CheckedCount(), 1);
}

TEST(GridCurrentCell, IgnoreEmptyRefusesABlankRow)
{
    GridFixture f;
    f.g().setIgnoreEmpty(true);
    // With IgnoreEmpty on, text made only of spaces counts as blank.
    f.addRows({"  ", "x"});
    EXPECT_EQ(f.g().Row(), -1); // the first row is blank: AddItem could not make it current
    f.g().setRow(1);
    EXPECT_EQ(f.g().Row(), 1);
    f.g().setRow(0);
    // The move to row 0 is refused without an error and leaves Row at 1, so only the move to row 1
    // raised RowColChanged.
    EXPECT_EQ(f.g().Row(), 1);
    EXPECT_EQ(f.count(Events::RowColChanged), 1);
}

TEST(GridCurrentCell, ScrollingIntoViewIsLeftToTheView)
{
    GridFixture f;
    f.addRows({"a", "b"});
    int scrolls = 0;
    f.g().entryPoints().scrollIntoView = [&] { ++scrolls; };
    const int frames = f.g().requests().drawGrid;
    // SetCurrentCell returns whether the current cell changed: true the first time, false once row
    // 1, column 0 is already current.
    EXPECT_TRUE(f.g().SetCurrentCell(1, 0, true));
    EXPECT_FALSE(f.g().SetCurrentCell(1, 0, true));
    f.g().setRow(0);
    // Over the three calls scrollIntoView ran once, and only Row's setter asked for a new frame.
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(f.g().requests().drawGrid, frames + 1); // only the Row setter repaints
}

TEST(GridImages, ImagesByNumberAndByKey)
{
    GridFixture f;
    f.addRows({"a", "b", "c", "d"});
    auto list = platform::ImageListObject::create();
    list->add(QImage(16, 16, QImage::Format_ARGB32), "open");
    list->add(QImage(16, 16, QImage::Format_ARGB32), "closed");
    f.g().setItemImage(0, "closed"); // no list yet: no image
    EXPECT_EQ(f.g().ItemImage(0).toInt(), 0);
    f.g().setImageList(platform::com::ObjectRef(list.get()));
    EXPECT_TRUE(f.changes.isEmpty());

    f.g().setItemImage(0, "closed");
    f.g().setItemImage(1, "2.5"); // a numeric text, rounded to even
    f.g().setItemImage(2, "missing");
    f.g().setItemImage(3, 7);
    // A key is stored as a negative lImage ("closed", the second image, gives -2) and read back as
    // the key text. A key that is not in the list stores 0.
    EXPECT_EQ(f.g().model().rowAt(0).lImage, -2);
    EXPECT_EQ(f.g().ItemImage(0).toString(), "closed");
    EXPECT_EQ(f.g().ItemImage(1).toInt(), 2);
    EXPECT_EQ(f.g().ItemImage(2).toInt(), 0);
    EXPECT_EQ(f.g().ItemImage(3).toInt(), 7);

    f.g().setImageList({});
    // Once the list is removed, reading an image that was stored by key raises an error.
    EXPECT_NE(errorOf([&] { f.g().ItemImage(0); }), 0);
}

TEST(GridRepaints, SettersAskForTheFramesTheyNeed)
{
    GridFixture f;
    f.g().setFormatString("A|B");
    f.addRows({"a"});
    const auto before = f.g().requests();
    f.g().setCellText(0, 0, "x");
    f.g().setColTag(0, "t");
    f.g().setItemData(0, 1);
    f.g().AddColumn("C");
    // The four setters together ask for one frame and one refresh.
    EXPECT_EQ(f.g().requests().drawGrid, before.drawGrid + 1);
    EXPECT_EQ(f.g().requests().refreshOrDefer, before.refreshOrDefer + 1);
    f.g().Clear();
    // Clear asks for no further refreshOrDefer.
    EXPECT_EQ(f.g().requests().refreshOrDefer, before.refreshOrDefer + 1);
}

} // namespace
