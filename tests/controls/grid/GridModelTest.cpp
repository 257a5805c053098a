/*
 * Tests the grid's row storage model with no window: how the rows array grows and shrinks by the
 * cache increment, how removal keeps the display order consistent, how cells share
 * reference-counted colour pairs, the flag-word helpers, range selection and column rebuilding.
 * Rows are added through addRow with the grid colours kBack and kFore, and cell 0 of each row
 * records the stored index it was added at, so the tests can see where records moved. Failures are
 * read as RuntimeError numbers through errorOf: 9 for bad positions, 6 for a colour table that
 * cannot grow, 7 for a failed allocation.
 */
#include "controls/grid/GridModel.h"

#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

using kpcontrols::GridModel;
using kpcontrols::udtRow;
using platform::OleColor;
using platform::RuntimeError;

// The grid's back and fore colours used for every added row; new cells start on the pair these two
// form.
constexpr OleColor kBack{0x80000005};
constexpr OleColor kFore{0x80000008};

// Runs f and returns the number of the RuntimeError it raised, or 0 if it finished; other
// exceptions pass through.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

// cells must be at least 1, since cell 0 is written without a check.
udtRow rowWithCells(int cells, const QString& text = {})
{
    udtRow row;
    row.Cells.resize(static_cast<std::size_t>(cells));
    row.Cells[0].sText = text;
    return row;
}

// Appends rows whose cell 0 holds their stored index.
void addRows(GridModel& m, int n, int cells = 1)
{
    for (int i = 0; i < n; ++i)
        m.addRow(rowWithCells(cells, QString::number(m.rowCount())), 0, kBack, kFore);
}

std::vector<qint32> displayOrder(const GridModel& m)
{
    // Only the first rowCount() entries of DisplayOrder are read, the part that maps display
    // positions to stored rows.
    return {m.DisplayOrder.begin(), m.DisplayOrder.begin() + m.rowCount()};
}

struct BoundCase {
    qint32 cacheIncrement;
    int rows;
    qint32 upperBound;
};

TEST(GridModelStorage, GrowsByTheCacheIncrementAfterTheFirstRow)
{
    // When a new row needs room past the bound, the bound becomes LastRow + increment: with 10,
    // the second row (LastRow 1) gives 11 and the thirteenth (LastRow 12) gives 22, while the
    // first row alone gives 0.
    const BoundCase cases[] = {
        {10, 0, 0}, {10, 1, 0}, {10, 2, 11}, {10, 12, 11}, {10, 13, 22},
        {0, 1, 0},  {0, 2, 1},  {0, 5, 4},   {-5, 2, 2}, // a negative increment counts as 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "increment " << c.cacheIncrement << ", rows " << c.rows);
        GridModel m;
        m.setCacheIncrement(c.cacheIncrement);
        addRows(m, c.rows);
        EXPECT_EQ(m.rowsUpperBound(), c.upperBound);
        EXPECT_EQ(m.LastRow, c.rows - 1);
    }
}

TEST(GridModelStorage, AHugeIncrementIsABoundNotMemory)
{
    GridModel m;
    // A bound of the largest qint32 must not reserve that many records, so the capacity stays
    // small.
    m.setCacheIncrement(std::numeric_limits<qint32>::max());
    addRows(m, 3);
    EXPECT_EQ(m.rowsUpperBound(), std::numeric_limits<qint32>::max());
    EXPECT_LT(m.Rows.capacity(), 100u);
}

TEST(GridModelStorage, RemovalClosesUpRecordsAndDisplayOrder)
{
    // Rows shown in the stored order 3, 0, 2, 1; removing position 1 (stored
    // 0) leaves 2, 1, 0 over the closed-up records.
    GridModel m;
    addRows(m, 4);
    // DisplayOrder is assigned directly to set a shuffled order, in which position 1 shows stored
    // row 0.
    m.DisplayOrder = {3, 0, 2, 1};
    m.removeRow(1);
    // Removing stored row 0 shifts records 1 to 3 down one slot, so the remaining display entries
    // 3, 2, 1 each drop by one to 2, 1, 0.
    EXPECT_EQ(displayOrder(m), (std::vector<qint32>{2, 1, 0}));
    ASSERT_EQ(m.LastRow, 2);
    EXPECT_EQ(m.Rows[0].Cells[0].sText, "1");
    EXPECT_EQ(m.Rows[2].Cells[0].sText, "3");
    // Display position 0 still shows the record whose cell 0 reads 3, now stored at 2.
    EXPECT_EQ(m.rowAt(0).Cells[0].sText, "3");
}

TEST(GridModelStorage, RemovalCutsBackOnlyPastTheIncrement)
{
    GridModel m;
    m.setCacheIncrement(2);
    addRows(m, 6); // bound 1 + 2, then 4 + 2 = 6
    ASSERT_EQ(m.rowsUpperBound(), 6);
    m.removeRow(0); // LastRow 4: 6 is not above 4 + 2
    EXPECT_EQ(m.rowsUpperBound(), 6);
    m.removeRow(0); // LastRow 3: 6 > 5, cut to 3
    EXPECT_EQ(m.rowsUpperBound(), 3);
}

TEST(GridModelStorage, RemovingTheLastRowResets)
{
    GridModel m;
    addRows(m, 2, 3);
    // Row, Col and lSortCol are set so that removing the last row can be seen to reset each to -1.
    m.Row = 1;
    m.Col = 2;
    m.lSortCol = 1;
    m.removeRow(1);
    m.removeRow(0);
    EXPECT_EQ(m.LastRow, -1);
    EXPECT_EQ(m.rowsUpperBound(), 0);
    EXPECT_EQ(m.Row, -1);
    EXPECT_EQ(m.Col, -1);
    EXPECT_EQ(m.lSortCol, -1);
    // The colour table is left with a single entry.
    EXPECT_EQ(m.ColorPairs.size(), 1u);
}

TEST(GridModelStorage, BadPositionsRaise9AndChangeNothing)
{
    GridModel m;
    addRows(m, 2);
    // -1, the row count 2 and a far index all fall outside 0 to 1, and both removal and lookup
    // raise 9 for them.
    for (qint32 p : {-1, 2, 100}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(errorOf([&] { m.removeRow(p); }), 9);
        EXPECT_EQ(errorOf([&] { m.rowAt(p); }), 9);
    }
    // A cell index past a one-cell row raises 9, and none of the failed calls changes the row
    // count.
    EXPECT_EQ(errorOf([&] { m.cellAt(0, 1); }), 9);
    EXPECT_EQ(m.rowCount(), 2);
}

TEST(GridModelColours, CellsShareAPairAndMoveOffItWhenRecoloured)
{
    GridModel m;
    addRows(m, 2);
    // Both new cells name the pair of the grid's colours.
    ASSERT_EQ(m.Rows[0].Cells[0].nColorIndex, 0);
    ASSERT_EQ(m.Rows[1].Cells[0].nColorIndex, 0);
    EXPECT_EQ(m.ColorPairs[0].lRefCount, 2);
    EXPECT_EQ(m.ColorPairs[0].lBackColor, kBack);

    // Recolouring the back of both cells to the same red finds the pair made for the first cell
    // and shares it instead of making a second one.
    m.SetCellColor(0, 0, GridModel::kBackPart, OleColor(0xFF), kBack, kFore);
    m.SetCellColor(1, 0, GridModel::kBackPart, OleColor(0xFF), kBack, kFore);
    const qint16 red = m.Rows[0].Cells[0].nColorIndex;
    EXPECT_EQ(m.Rows[1].Cells[0].nColorIndex, red);
    EXPECT_EQ(m.ColorPairs[red].lRefCount, 2);
    EXPECT_EQ(m.ColorPairs[red].lForeColor, kFore);

    // Changing the fore colour of one sharer drops its reference on the red pair and moves it to a
    // pair holding both new colours.
    m.SetCellColor(1, 0, GridModel::kForePart, OleColor(0xFF00), kBack, kFore);
    EXPECT_EQ(m.ColorPairs[red].lRefCount, 1);
    const auto& moved = m.pairOf(m.Rows[1].Cells[0]);
    EXPECT_EQ(moved.lBackColor, OleColor(0xFF));
    EXPECT_EQ(moved.lForeColor, OleColor(0xFF00));
}

TEST(GridModelColours, AFreedPairIsReusedWithTheWantedColours)
{
    GridModel m;
    addRows(m, 1);
    // The only cell leaves pair 0 for a new pair, so pair 0's count falls to 0.
    m.SetCellColor(0, 0, GridModel::kBackPart, OleColor(0xFF), kBack, kFore); // pair 0 freed
    ASSERT_EQ(m.ColorPairs[0].lRefCount, 0);
    const std::size_t size = m.ColorPairs.size();
    // The next new pair goes into free slot 0 instead of being appended, and its colours are
    // overwritten with the ones wanted.
    m.SetCellColor(0, 0, GridModel::kBackPart, OleColor(0x00FF00), kBack, kFore);
    // The free entry 0 is taken and shows the new colours, not its old ones.
    EXPECT_EQ(m.Rows[0].Cells[0].nColorIndex, 0);
    EXPECT_EQ(m.ColorPairs[0].lBackColor, OleColor(0x00FF00));
    EXPECT_EQ(m.ColorPairs.size(), size);
}

TEST(GridModelColours, TheTableGrowsByTenAndStopsAtTheSixteenBitBound)
{
    GridModel m;
    addRows(m, 1, 12);
    // Entry 0 holds the grid's pair for eleven of the cells; each cell
    // recoloured alike keeps one new pair.
    ASSERT_EQ(m.ColorPairs.size(), 1u);
    // With no free slot the table grows by ten, from 1 to 11 entries, and the cell takes the first
    // new one, index 1.
    m.SetCellColor(0, 0, GridModel::kBackPart, OleColor(1), kBack, kFore);
    EXPECT_EQ(m.ColorPairs.size(), 11u);
    EXPECT_EQ(m.Rows[0].Cells[0].nColorIndex, 1);

    // Fill every index up to the 16-bit bound: the next growth raises 6
    // and the cell keeps its pair.
    GridModel full;
    addRows(full, 1, 2);
    // 32761 entries all in use: ten more would reach 32771, past the largest qint16 index 32767,
    // so the change raises 6 and nothing moves.
    full.ColorPairs.resize(32761);
    for (auto& pair : full.ColorPairs)
        pair.lRefCount = 1;
    const qint16 before = full.Rows[0].Cells[1].nColorIndex;
    EXPECT_EQ(errorOf([&] { full.SetCellColor(0, 1, GridModel::kBackPart, OleColor(7), kBack, kFore); }), 6);
    EXPECT_EQ(full.Rows[0].Cells[1].nColorIndex, before);
    EXPECT_EQ(full.ColorPairs.size(), 32761u);
    // Adding a row whose pair cannot be made leaves the rows as they were.
    EXPECT_EQ(errorOf([&] { full.addRow(rowWithCells(2), 0, OleColor(3), OleColor(4)); }), 6);
    EXPECT_EQ(full.rowCount(), 1);
    EXPECT_EQ(full.rowsUpperBound(), 0);
}

TEST(GridModelColours, ReleasedPairsCountOnlyLiveCells)
{
    GridModel m;
    addRows(m, 3, 2);
    // Three rows of two cells each reference pair 0, 6 in all; removing one row releases its two
    // references.
    EXPECT_EQ(m.ColorPairs[0].lRefCount, 6);
    m.removeRow(1);
    EXPECT_EQ(m.ColorPairs[0].lRefCount, 4);
}

TEST(GridModelFlags, ProgressAndBoldShareTheFlagWord)
{
    // The flag word also holds a progress value: setting kFlagBold adds 8, 50 to 58, and clearing
    // it gives back 50.
    qint16 flags = 50; // a progress value
    GridModel::SetFlag(flags, kpcontrols::kFlagBold, true);
    EXPECT_EQ(flags, 58);
    GridModel::SetFlag(flags, kpcontrols::kFlagBold, false);
    EXPECT_EQ(flags, 50);
    // 6 has the kFlagChecked bit set and 8 does not.
    EXPECT_TRUE(GridModel::HasFlag(qint16(6), kpcontrols::kFlagChecked));
    EXPECT_FALSE(GridModel::HasFlag(qint16(8), kpcontrols::kFlagChecked));
}

struct RangeCase {
    qint32 first, last;
    std::vector<bool> selected;
};

TEST(GridModelSelection, SelectRangeWalksEitherWay)
{
    // Either end may come first, and -1 stands for the open end: -1 to 1 runs from the first row,
    // 2 to -1 runs to the last.
    const RangeCase cases[] = {
        {1, 2, {false, true, true, false}},
        {2, 1, {false, true, true, false}},
        {-1, 1, {true, true, false, false}},
        {2, -1, {false, false, true, true}},
        {3, 3, {false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << ".." << c.last);
        GridModel m;
        addRows(m, 4);
        EXPECT_TRUE(m.SelectRange(true, c.first, c.last));
        // SelectRange returns whether any row changed, so repeating the same call returns false.
        EXPECT_FALSE(m.SelectRange(true, c.first, c.last)); // nothing left to change
        for (qint32 p = 0; p < 4; ++p)
            EXPECT_EQ(GridModel::HasFlag(m.rowAt(p).nFlags, kpcontrols::kFlagSelected), c.selected[p]) << p;
    }
}

TEST(GridModelSelection, AnEmptyGridHasNothingToSelect)
{
    GridModel m;
    // On an empty grid both calls return false without raising, even with ends 0 to 3.
    EXPECT_FALSE(m.SelectRange(true, -1, -1));
    EXPECT_FALSE(m.SelectRange(false, 0, 3));
}

TEST(GridModelSelection, ABadEndStopsAfterTheRowsBeforeIt)
{
    GridModel m;
    addRows(m, 2);
    // The walk selects rows 0 and 1 before it reaches the bad end 5 and raises 9; the rows already
    // selected stay selected.
    EXPECT_EQ(errorOf([&] { m.SelectRange(true, 0, 5); }), 9);
    EXPECT_TRUE(GridModel::HasFlag(m.rowAt(1).nFlags, kpcontrols::kFlagSelected));
}

TEST(GridModelColumns, RebuildRefusesNegativeAndUnallocatableCounts)
{
    GridModel m;
    // A negative column count raises 9.
    EXPECT_EQ(errorOf([&] { m.rebuildColumns(-1); }), 9);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer ends the process on an allocation this size instead
    // of failing it; the plain build checks that it raises 7.
    EXPECT_EQ(errorOf([&] { m.rebuildColumns(std::numeric_limits<qint32>::max()); }), 7);
#endif
    // After the failures the column count is still 0.
    EXPECT_EQ(m.cols(), 0);
    m.rebuildColumns(3);
    EXPECT_EQ(m.cols(), 3);
    // An entry at index 3, one past the count, also exists and is not visible.
    EXPECT_FALSE(m.Columns[3].bVisible);
}

} // namespace
