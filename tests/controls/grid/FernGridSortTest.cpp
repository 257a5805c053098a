/*
 * Tests the grid's sorting. Each test builds a grid through GridFixture and adds rows. It then
 * drives Sort, HeaderClick or ColSort and checks the texts reported by shown(), the model's sort
 * fields and how many SortComplete events were raised. The cases cover every column type in both
 * directions, keeping the entry order for equal keys, a secondary column, the current row
 * following its data, and errors that leave the grid unchanged. Custom sorts answered by the host
 * and header clicks are tested last.
 */
#include "controls/grid/FernGrid3.h"

#include "tests/controls/grid/GridFixture.h"

#include <gtest/gtest.h>

namespace {

using gridtest::errorOf;
using gridtest::GridFixture;
using kpcontrols::FernGrid3;
using Events = FernGrid3::Events;

// A one-column grid of the given type holding the texts in order.
void fill(GridFixture& f, qint32 type, const QStringList& texts)
{
    // The typed column is column 0, the one every case sorts; each text has no tab, so column B
    // stays empty in every row.
    f.g().AddColumn("A", 50, kpcontrols::fgAlignLeftCenter, type);
    f.g().AddColumn("B", 50);
    f.addRows(texts);
}

// One table row: what labels the trace, order is passed to Sort as its second argument, and sorted
// is the expected shown() list afterwards.
struct SortCase {
    const char* what;
    qint32 type;
    QStringList texts;
    qint32 order;
    QStringList sorted;
};

TEST(GridSort, EachTypeSortsBothWays)
{
    // Order 1 yields ascending here. Worked expectations: text compares case-sensitively, so
    // "A","B" come before "a","b", and "10" precedes "9" as text. In numeric columns "abc" ranks
    // below " 2.5x", which ranks below 9. In date columns "" and "nope" rank below every date and
    // keep their stored order in both directions.
    const SortCase cases[] = {
        {"text ascending", kpcontrols::fgString, {"b", "A", "a", "B"}, 1, {"A", "B", "a", "b"}},
        {"text descending", kpcontrols::fgString, {"b", "A", "a", "B"}, 0, {"b", "a", "B", "A"}},
        {"text of numbers", kpcontrols::fgString, {"9", "10", "abc"}, 1, {"10", "9", "abc"}},
        {"numbers", kpcontrols::fgNumeric, {"9", "10", "abc", " 2.5x"}, 1, {"abc", " 2.5x", "9", "10"}},
        {"numbers descending", kpcontrols::fgNumeric, {"9", "10", "abc"}, 0, {"10", "9", "abc"}},
        {"dates", kpcontrols::fgDate, {"3/1/2020", "", "1/2/2021", "nope", "2019-12-31"}, 1,
         {"", "nope", "2019-12-31", "3/1/2020", "1/2/2021"}},
        {"dates descending", kpcontrols::fgDate, {"3/1/2020", "", "1/2/2021", "nope"}, 0,
         {"1/2/2021", "3/1/2020", "", "nope"}},
        {"progress by text", kpcontrols::fgProgressBar, {"b", "a"}, 1, {"a", "b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh fixture per case keeps the SortComplete count at exactly this case's sort.
        GridFixture f;
        fill(f, c.type, c.texts);
        f.g().Sort(0, c.order);
        EXPECT_EQ(f.shown(), c.sorted);
        EXPECT_EQ(f.count(Events::SortComplete), 1);
    }
}

// Rows 1 and 3 (c1, c2) are checked; ascending puts checked rows first and descending unchecked
// first, each group in stored order.
TEST(GridSort, CheckBoxesSortCheckedFirstAscending)
{
    GridFixture f;
    fill(f, kpcontrols::fgBoolean, {"u1", "c1", "u2", "c2"});
    f.g().setCellChecked(1, 0, true);
    f.g().setCellChecked(3, 0, true);
    f.g().Sort(0, 1);
    EXPECT_EQ(f.shown(), (QStringList{"c1", "c2", "u1", "u2"}));
    f.g().Sort(0, 0);
    EXPECT_EQ(f.shown(), (QStringList{"u1", "u2", "c1", "c2"}));
}

// Equal keys keep their stored order in both directions: descending gives a,c,e then b,d rather
// than reversing the ascending list.
TEST(GridSort, EqualKeysKeepTheirOrder)
{
    GridFixture f;
    f.g().AddColumn("Key");
    f.g().AddColumn("Name");
    f.addRows({"1\ta", "0\tb", "1\tc", "0\td", "1\te"});
    f.g().Sort(0, 1);
    EXPECT_EQ(f.shown(1), (QStringList{"b", "d", "a", "c", "e"}));
    f.g().Sort(0, 0);
    EXPECT_EQ(f.shown(1), (QStringList{"a", "c", "e", "b", "d"}));
}

// All 100000 boxes are unchecked, so every key is equal; a stable sort leaves DisplayOrder as the
// identity, sampled here every 9973 positions (0, 9973, … 99730).
TEST(GridSort, ManyEqualCheckBoxesSortQuicklyAndStayInOrder)
{
    GridFixture f;
    f.g().AddColumn("Check", 20, 4, kpcontrols::fgBoolean);
    f.g().setRedraw(false); // as a host adds rows in bulk: no frame per row
    for (int i = 0; i < 100000; ++i)
        f.g().AddItem(QString::number(i));
    f.g().Sort(0, 1);
    for (qint32 p = 0; p < 100000; p += 9973)
        ASSERT_EQ(f.g().model().DisplayOrder[p], p);
}

TEST(GridSort, SecondaryColumnOrdersRunsOfEqualTexts)
{
    // Runs at both ends: a single row first, a pair last.
    GridFixture f;
    f.g().AddColumn("Group");
    f.g().AddColumn("Name");
    f.addRows({"b\t2", "c\t9", "a\t5", "b\t1", "c\t3", "b\t3"});
    // Column 0 ascending with column 1 as the secondary, also ascending; the b run orders its
    // names 1,2,3 and the c run 3,9.
    f.g().Sort(0, 1, 1, 1);
    EXPECT_EQ(f.shown(0), (QStringList{"a", "b", "b", "b", "c", "c"}));
    EXPECT_EQ(f.shown(1), (QStringList{"5", "1", "2", "3", "3", "9"}));
    // Sort() again toggles both columns' directions.
    f.g().Sort();
    EXPECT_EQ(f.shown(0), (QStringList{"c", "c", "b", "b", "b", "a"}));
    EXPECT_EQ(f.shown(1), (QStringList{"9", "3", "3", "2", "1", "5"}));
}

// Row 0 ("c") is current; after the ascending sort "c" shows at position 2 and Row() moves with
// it, yet no RowColChanged is raised.
TEST(GridSort, TheCurrentRowFollowsItsData)
{
    GridFixture f;
    fill(f, kpcontrols::fgString, {"c", "a", "b"});
    f.g().setRow(0);
    f.events.clear();
    f.g().Sort(0, 1);
    EXPECT_EQ(f.g().Row(), 2);
    EXPECT_EQ(f.g().CellText(f.g().Row(), 0), "c");
    EXPECT_EQ(f.count(Events::RowColChanged), 0);

    // Without a current row, the row stored first becomes current.
    GridFixture g;
    // With IgnoreEmpty set, filling leaves no current row (asserted below); descending gives
    // z,a,"" so the empty text, stored first, ends at position 2.
    g.g().setIgnoreEmpty(true);
    fill(g, kpcontrols::fgString, {"", "z", "a"});
    ASSERT_EQ(g.g().Row(), -1);
    g.g().Sort(0, 0);
    EXPECT_EQ(g.g().Row(), 2);
}

TEST(GridSort, TheFrameIsForcedBeforeSortComplete)
{
    GridFixture f;
    fill(f, kpcontrols::fgString, {"b", "a"});
    int forcedAtComplete = -1;
    // The handler samples the forced-draw counter at the moment SortComplete arrives, proving the
    // frame was forced before the event.
    f.onEvent = [&](platform::com::MemberId id, platform::com::Arguments&) {
        if (id == Events::SortComplete)
            forcedAtComplete = f.g().requests().drawGridForced;
    };
    f.g().Sort(0);
    EXPECT_EQ(forcedAtComplete, 1);
}

// Each block checks that a failing call raises the given error code and leaves order, sort columns
// and events as they were.
TEST(GridSort, FailuresAndRefusalsChangeNothing)
{
    {
        SCOPED_TRACE("no sort column yet");
        GridFixture f;
        fill(f, kpcontrols::fgString, {"b", "a"});
        EXPECT_EQ(errorOf([&] { f.g().Sort(); }), 9);
        EXPECT_EQ(f.count(Events::SortComplete), 0);
    }
    {
        SCOPED_TRACE("a column that does not exist is not remembered");
        GridFixture f;
        fill(f, kpcontrols::fgString, {"b", "a"});
        f.g().Sort(0, 1);
        EXPECT_EQ(errorOf([&] { f.g().Sort(7); }), 9);
        EXPECT_EQ(errorOf([&] { f.g().Sort(-1, -1, 9); }), 9);
        // The earlier valid Sort(0, 1) stays recorded: column 0 primary and no secondary, despite
        // the two failing calls.
        EXPECT_EQ(f.g().model().lSortCol, 0);
        EXPECT_EQ(f.g().model().lSubSortCol, -1);
    }
    {
        SCOPED_TRACE("an order value beyond 16 bits");
        GridFixture f;
        fill(f, kpcontrols::fgString, {"b", "a"});
        EXPECT_EQ(errorOf([&] { f.g().Sort(0, 70000); }), 6);
        EXPECT_EQ(f.shown(), (QStringList{"b", "a"}));
    }
    {
        SCOPED_TRACE("the host refuses the open edit");
        GridFixture f;
        fill(f, kpcontrols::fgString, {"b", "a"});
        // The updateCell entry point refusing blocks both Sort and HeaderClick, so the column's
        // nSortOrder stays 0.
        f.g().entryPoints().updateCell = [] { return false; };
        f.g().Sort(0, 1);
        f.g().setColumnSort(true);
        f.g().HeaderClick(0, false);
        EXPECT_EQ(f.shown(), (QStringList{"b", "a"}));
        EXPECT_EQ(f.count(Events::SortComplete), 0);
        EXPECT_EQ(f.g().model().column(0).nSortOrder, 0);
    }
    {
        SCOPED_TRACE("an empty grid with a sort column");
        // Sorting zero rows still completes and raises SortComplete once, with no current row.
        GridFixture f;
        f.g().AddColumn("A");
        f.g().Sort(0);
        EXPECT_EQ(f.count(Events::SortComplete), 1);
        EXPECT_EQ(f.g().Row(), -1);
    }
}

TEST(GridSort, CustomSortAsksTheHostAndCommitsWhole)
{
    GridFixture f;
    fill(f, kpcontrols::fgCustom, {"r0", "r1", "r2", "r3"});
    // A handler that never answers keeps the order.
    f.g().Sort(0, 1);
    EXPECT_EQ(f.shown(), (QStringList{"r0", "r1", "r2", "r3"}));

    // A handler that orders by the text's last character, descending as told.
    bool ascendingSeen = true;
    // The handler reads args[0] as the ascending flag, args[2] and args[3] as the two texts, and
    // writes the result into args[4]; comparing last characters with ">" gives r3..r0.
    f.onEvent = [&](platform::com::MemberId id, platform::com::Arguments& args) {
        if (id != Events::CustomSort)
            return;
        ascendingSeen = args[0].toBool();
        args[4] = args[2].toString().back() > args[3].toString().back();
    };
    f.g().Sort(0, 0);
    EXPECT_TRUE(ascendingSeen); // order value 0 is reported as Ascending
    EXPECT_EQ(f.shown(), (QStringList{"r3", "r2", "r1", "r0"}));

    // A handler that fails midway leaves the rows as they were.
    int calls = 0;
    // Throwing on the third comparison propagates code 5, and the previous r3..r0 order stays
    // whole rather than half-sorted.
    f.onEvent = [&](platform::com::MemberId id, platform::com::Arguments& args) {
        if (id != Events::CustomSort)
            return;
        if (++calls == 3)
            throw platform::RuntimeError(5, "handler failed");
        args[4] = true;
    };
    EXPECT_EQ(errorOf([&] { f.g().Sort(0, 1); }), 5);
    EXPECT_EQ(f.shown(), (QStringList{"r3", "r2", "r1", "r0"}));
}

TEST(GridSort, HeaderClicksToggleAndCtrlAddsASecondaryColumn)
{
    GridFixture f;
    f.g().AddColumn("Group");
    f.g().AddColumn("Name");
    f.addRows({"b\t2", "a\t5", "b\t1"});
    f.g().HeaderClick(0, false); // ColumnSort is off
    EXPECT_EQ(f.count(Events::SortComplete), 0);

    f.g().setColumnSort(true);
    // Groups are a,b,b, so names show 5 then the b rows in stored order 2,1; Ctrl-clicks then add
    // column 1 as secondary, ascending 1,2 and then reversed 2,1.
    f.g().HeaderClick(0, false);
    EXPECT_EQ(f.g().ColumnSort(), true);
    EXPECT_EQ(f.g().model().column(0).nSortOrder, 1);
    EXPECT_EQ(f.shown(1), (QStringList{"5", "2", "1"}));
    f.g().HeaderClick(1, true); // secondary column, ascending
    EXPECT_EQ(f.g().model().lSubSortCol, 1);
    EXPECT_EQ(f.shown(1), (QStringList{"5", "1", "2"}));
    f.g().HeaderClick(1, true); // reversed
    EXPECT_EQ(f.shown(1), (QStringList{"5", "2", "1"}));
    f.g().HeaderClick(0, false); // the sort column toggles, the secondary keeps its way
    EXPECT_EQ(f.shown(0), (QStringList{"b", "b", "a"}));
    EXPECT_EQ(f.shown(1), (QStringList{"2", "1", "5"}));
    f.g().HeaderClick(1, false); // another column: ascending, no secondary
    EXPECT_EQ(f.g().model().lSubSortCol, -1);
    EXPECT_EQ(f.shown(1), (QStringList{"1", "2", "5"}));
    // Five sorts ran: the five clicks made after ColumnSort was enabled.
    EXPECT_EQ(f.count(Events::SortComplete), 5);
}

TEST(GridSort, ColSortSortsOneWayAndRestoresColumnSort)
{
    GridFixture f;
    fill(f, kpcontrols::fgString, {"b", "c", "a"});
    // ColSort with false sorts descending and stores 0 in nSortOrder; with its default it sorts
    // ascending, and ColumnSort stays off throughout, even after the failing call with column 5.
    f.g().ColSort(0, false);
    EXPECT_EQ(f.shown(), (QStringList{"c", "b", "a"}));
    EXPECT_EQ(f.g().model().column(0).nSortOrder, 0);
    f.g().ColSort(0);
    EXPECT_EQ(f.shown(), (QStringList{"a", "b", "c"}));
    EXPECT_FALSE(f.g().ColumnSort());
    EXPECT_EQ(errorOf([&] { f.g().ColSort(5); }), 9);
    EXPECT_FALSE(f.g().ColumnSort());
    EXPECT_EQ(f.g().model().lSortCol, 0);
}

} // namespace
