/*
 * Exercises the grid's keyboard handling through its navigation object: KeyDown for movement,
 * selection, check boxes and keys passed to the host, KeyPress for type-ahead against a tick
 * clock, and KeyUp clearing the handled flag. KeyGrid builds a grid over a fake layout. Its
 * start() fixes the current cell and selection and clears the recorded events, so each test
 * compares only what a single key produced. Results are read back as Row, Col, the selected rows,
 * the layout's top row, the fixture's event list and the drawGrid request counter.
 */
#include "controls/grid/FernGridMemberIds.h"
#include "controls/grid/GridEditor.h"
#include "controls/grid/GridNavigation.h"
#include "platform/controls/TextBox.h"

#include "tests/controls/grid/FakeGridLayout.h"
#include "tests/controls/grid/GridFixture.h"
#include "tests/support/FakeServices.h"

#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using gridtest::FakeGridLayout;
using gridtest::GridFixture;
using kpcontrols::FernGrid3;
using Events = FernGrid3::Events;
using EventList = std::vector<platform::com::MemberId>;

// Shift-state bits passed as the second argument to KeyDown and KeyUp.
constexpr qint16 kShift = 1;
constexpr qint16 kCtrl = 2;

// Key codes for KeyDown; Enter and Escape are also fed to KeyPress as characters.
enum Key : qint16 {
    Enter = 13,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    A = 65,
    X = 88,
    F2 = 113,
};

// A grid of three columns and `rows` rows ("r0\tb0\tc0", ...) over the fake
// layout, three rows and two columns shown at a time.
struct KeyGrid {
    // Owns the clock that type-ahead reads; advance and setTickCount move it.
    testsupport::FakeServices services;
    GridFixture f;
    // Members are built in declaration order, so the layout must follow f, whose grid it wraps.
    FakeGridLayout layout{f.g()};

    explicit KeyGrid(int rows = 10, bool locked = false)
    {
        // The locked setting is applied before any column or row is added.
        if (locked) {
            // "Locked" has no property: only the stored settings reach it.
            platform::PropertyBag bag;
            bag.writeProperty("Locked", platform::Variant(true));
            f.g().runReadProperties(bag);
        }
        f.g().AddColumn("A");
        f.g().AddColumn("B");
        f.g().AddColumn("C");
        for (int i = 0; i < rows; ++i)
            f.g().AddItem(QString("r%1\tb%1\tc%1").arg(i));
    }
    FernGrid3& g() { return f.g(); }
    kpcontrols::GridNavigation& nav() { return f.g().navigation(); }

    // Makes a cell current and selects the rows given, then forgets events.
    void start(qint32 row, qint32 col, std::set<int> selected = {})
    {
        g().setRow(row);
        g().setCol(col);
        // Every row is written, so a row not in `selected` ends up unselected.
        for (int r = 0; r < g().ItemCount(); ++r)
            g().setItemSelected(r, selected.count(r) > 0);
        // Clearing here leaves only the key's own events for the comparisons.
        f.events.clear();
    }
    // The key code left after the key: 0 when the grid took it.
    qint16 key(qint16 code, qint16 shift = 0)
    {
        // key() relies on KeyDown writing through its argument: the tests expect 0 back for a key
        // the grid or host took.
        nav().KeyDown(code, shift);
        return code;
    }
    std::set<int> selected() { return f.selectedRows(); }
};

// row, col and top give the state before the key; top is the layout's vertical position, and the
// expect fields give the state after it.
struct KeyCase {
    const char* what;
    bool multi;
    qint32 row, col, top;
    std::set<int> selectedBefore;
    qint16 key, shift;
    qint32 expectRow, expectCol;
    std::set<int> expectSelected;
    qint32 expectTop;
    EventList expectEvents;
};

// Scroll is raised on every cell move even when the top row stays, as in "right" (top 0 to 0) and
// "page down stops at the last row" (top 7 to 7).
const EventList kMoved{Events::SelectionChanged, Events::RowColChanged, Events::Scroll};
const EventList kCellOnly{Events::RowColChanged, Events::Scroll};

TEST(GridKeys, EachKeyMovesTheCurrentCellAndTheSelection)
{
    // Ten rows with three shown put the highest top at 7, so ctrl+end lands on row 9 with top 7.
    // Page down from row 0 reaches row 2. Ctrl+home and ctrl+end keep the column (1). In the last
    // case nothing is selected: Up on row 0 cannot move but still selects row 0, so
    // SelectionChanged is the only event.
    const KeyCase cases[] = {
        {"down", false, 2, 0, 0, {2}, Down, 0, 3, 0, {3}, 1, kMoved},
        {"up on the first row stays, taken", false, 0, 0, 0, {0}, Up, 0, 0, 0, {0}, 0, {}},
        {"down on the last row stays", false, 9, 0, 7, {9}, Down, 0, 9, 0, {9}, 7, {}},
        {"shift down extends with multi-select", true, 2, 0, 0, {2}, Down, kShift, 3, 0, {2, 3}, 1, kMoved},
        {"shift down replaces without multi-select", false, 2, 0, 0, {2}, Down, kShift, 3, 0, {3}, 1, kMoved},
        {"ctrl down replaces", true, 2, 0, 0, {1, 2}, Down, kCtrl, 3, 0, {3}, 1, kMoved},
        {"page down", false, 0, 0, 0, {0}, PageDown, 0, 2, 0, {2}, 2, kMoved},
        {"page down stops at the last row", false, 8, 0, 7, {8}, PageDown, 0, 9, 0, {9}, 7, kMoved},
        {"page up", false, 5, 0, 3, {5}, PageUp, 0, 3, 0, {3}, 3, kMoved},
        {"page up on the first row", false, 0, 0, 0, {0}, PageUp, 0, 0, 0, {0}, 0, {}},
        {"ctrl home", false, 5, 1, 3, {5}, Home, kCtrl, 0, 1, {0}, 0, kMoved},
        {"ctrl end", false, 5, 1, 3, {5}, End, kCtrl, 9, 1, {9}, 7, kMoved},
        {"shift home selects up to the top", true, 4, 0, 3, {7}, Home, kShift, 0, 0, {0, 1, 2, 3, 4}, 0, kMoved},
        {"shift end selects down to the bottom", true, 4, 0, 3, {0}, End, kShift, 9, 0, {4, 5, 6, 7, 8, 9}, 7,
         kMoved},
        {"shift home without multi-select", false, 4, 0, 3, {4}, Home, kShift, 0, 0, {0}, 0, kMoved},
        {"right", false, 1, 0, 0, {1}, Right, 0, 1, 1, {1}, 0, kCellOnly},
        {"left on the first column", false, 1, 0, 0, {1}, Left, 0, 1, 0, {1}, 0, {}},
        {"home alone goes to the first column", false, 1, 2, 0, {1}, Home, 0, 1, 0, {1}, 0, kCellOnly},
        {"end alone goes to the last column", false, 1, 0, 0, {1}, End, 0, 1, 2, {1}, 0, kCellOnly},
        {"a key that stays selects the current row", false, 0, 0, 0, {}, Up, 0, 0, 0, {0}, 0,
         {Events::SelectionChanged}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyGrid k;
        k.g().setMultiSelect(c.multi);
        k.start(c.row, c.col, c.selectedBefore);
        // Slot 1 of the fake layout's position is the vertical one; the cases with no move expect
        // top() to keep this value.
        k.layout.position[1] = c.top;
        const int framesBefore = k.g().requests().drawGrid;
        EXPECT_EQ(k.key(c.key, c.shift), 0) << "taken";
        EXPECT_EQ(k.g().Row(), c.expectRow);
        EXPECT_EQ(k.g().Col(), c.expectCol);
        EXPECT_EQ(k.selected(), c.expectSelected);
        EXPECT_EQ(k.layout.top(), c.expectTop);
        EXPECT_EQ(k.f.events, c.expectEvents);
        // A repaint is requested exactly when the key raised events, so a key that changes nothing
        // draws nothing.
        EXPECT_EQ(k.g().requests().drawGrid > framesBefore, !c.expectEvents.empty()) << "repainted";
        // Painting is suspended while a key acts and must be back on afterwards.
        EXPECT_TRUE(k.g().Redraw());
    }
}

struct PassedCase {
    const char* what;
    // Configures the grid so that it declines the key.
    std::function<void(FernGrid3&)> setUp;
    qint16 key, shift;
};

TEST(GridKeys, KeysTheGridDoesNotTakeReachTheHost)
{
    // Enter passes when no edit can open. Escape passes even on an editable grid. Ctrl+A passes
    // unless multi-select is on.
    const PassedCase cases[] = {
        {"a letter", [](FernGrid3&) {}, X, 0},
        {"ctrl+A without multi-select", [](FernGrid3&) {}, A, kCtrl},
        {"enter without the enter trigger", [](FernGrid3& g) { g.setEditTrigger(kpcontrols::fgNone); }, Enter, 0},
        {"enter on a grid that cannot edit", [](FernGrid3& g) { g.setEditable(false); }, Enter, 0},
        {"F2 without the F2 trigger", [](FernGrid3& g) { g.setEditable(true); }, F2, 0},
        {"escape, even with the enter trigger", [](FernGrid3& g) { g.setEditable(true); }, Escape, 0},
        {"space without check boxes", [](FernGrid3&) {}, Space, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyGrid k;
        k.start(1, 0, {1});
        c.setUp(k.g());
        std::vector<qint32> received;
        // Stands in for the host: it records the code and shift, then writes 0 into the first
        // argument. That written 0 is what key() returns.
        k.f.onEvent = [&](platform::com::MemberId id, platform::com::Arguments& args) {
            if (id != Events::KeyDown)
                return;
            received = {args[0].toInt(), args[1].toInt()};
            args[0] = platform::Variant(qint16(0)); // the host takes it
        };
        EXPECT_EQ(k.key(c.key, c.shift), 0) << "the host's 0 comes back";
        EXPECT_EQ(received, (std::vector<qint32>{c.key, c.shift}));
        EXPECT_EQ(k.g().Row(), 1);
        // The host sees the key exactly once.
        EXPECT_EQ(k.f.count(Events::KeyDown), 1);
    }
}

TEST(GridKeys, CtrlASelectsEveryRowOnce)
{
    KeyGrid k(4);
    k.g().setMultiSelect(true);
    k.start(1, 0, {1});
    const int frames = k.g().requests().drawGrid;
    EXPECT_EQ(k.key(A, kCtrl), 0);
    EXPECT_EQ(k.selected(), (std::set<int>{0, 1, 2, 3}));
    // Selecting all four rows raises one SelectionChanged, not one per row.
    EXPECT_EQ(k.f.events, EventList{Events::SelectionChanged});
    EXPECT_GT(k.g().requests().drawGrid, frames);
    // The handled flag is what keeps the following KeyPress from starting a search (see the next
    // test but one).
    EXPECT_TRUE(k.nav().bKeyHandled);
}

TEST(GridKeys, SpaceTogglesTheRowCheckBoxAndStartsNoSearch)
{
    KeyGrid k(4);
    k.g().setCheckBoxes(true);
    k.start(2, 0, {2});
    qint32 checkedRow = -1;
    k.f.onEvent = [&](platform::com::MemberId id, platform::com::Arguments& args) {
        if (id == Events::ItemChecked)
            checkedRow = args[0].toInt();
    };
    EXPECT_EQ(k.key(Space), 0);
    EXPECT_TRUE(k.g().ItemChecked(2));
    EXPECT_EQ(checkedRow, 2);
    // Row 2 was already selected, so ItemChecked is the only event; its first argument is the row.
    EXPECT_EQ(k.f.events, EventList{Events::ItemChecked});
    // A second space toggles the check back off.
    EXPECT_EQ(k.key(Space), 0);
    EXPECT_FALSE(k.g().ItemChecked(2));
}

TEST(GridKeys, ACommandKeyStartsNoTypeAheadUntilItsKeyUp)
{
    KeyGrid k(4);
    k.g().setMultiSelect(true);
    k.start(0, 0, {0});
    k.key(A, kCtrl);
    qint16 character = 'r';
    k.nav().KeyPress(character);
    // The 'r' after a handled ctrl+A is not added to the search text.
    EXPECT_TRUE(k.nav().sSearchText.isEmpty());
    qint16 code = A;
    // KeyUp clears the handled flag and is still raised to the host, so the next 'r' starts a
    // search.
    k.nav().KeyUp(code, kCtrl);
    EXPECT_FALSE(k.nav().bKeyHandled);
    EXPECT_EQ(k.f.count(Events::KeyUp), 1);
    k.nav().KeyPress(character);
    EXPECT_EQ(k.nav().sSearchText, "r");
}

struct TypedCase {
    const char* what;
    // Each pair advances the clock by its milliseconds before the character is pressed.
    std::vector<std::pair<quint32, char>> typed; // milliseconds before, character
    QString searched;
    qint32 row;
};

TEST(GridKeys, TypeAheadSearchesTheLettersTypedWithinASecond)
{
    // Rows are apple 0, banana 1, berry 2, cherry 3, elder 4. A gap of 999 ms continues the text
    // ("be" finds berry, 2), while exactly 1000 ms starts over ("e" finds elder, 4). "C" is kept
    // as typed but finds cherry. "z" finds nothing and leaves row 0.
    const TypedCase cases[] = {
        {"one letter", {{0, 'b'}}, "b", 1},
        {"two letters close together", {{0, 'b'}, {999, 'e'}}, "be", 2},
        {"a pause starts over", {{0, 'b'}, {1000, 'e'}}, "e", 4},
        {"letter case is ignored", {{0, 'C'}}, "C", 3},
        {"no match leaves the current row", {{0, 'z'}}, "z", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyGrid k(0);
        k.f.addRows({"apple", "banana", "berry", "cherry", "elder"});
        k.start(0, 0, {0});
        // Puts 5000 ms between the grid's setup and the first letter, well beyond the one-second
        // window.
        k.services.advance(5000);
        for (const auto& [wait, letter] : c.typed) {
            k.services.advance(wait);
            qint16 character = letter;
            k.nav().KeyPress(character);
            // Type-ahead leaves the character unchanged, so it still reaches the host.
            EXPECT_EQ(character, letter) << "the character goes on";
        }
        EXPECT_EQ(k.nav().sSearchText, c.searched);
        EXPECT_EQ(k.g().Row(), c.row);
        // Type-ahead moves the current row but not the selection.
        EXPECT_EQ(k.selected(), std::set<int>{0}) << "the selection stays";
        EXPECT_EQ(k.f.count(Events::KeyPress), int(c.typed.size()));
    }
}

TEST(GridKeys, TypeAheadComparesTicksAcrossTheWrap)
{
    KeyGrid k(0);
    k.f.addRows({"apple", "banana", "berry"});
    k.start(0, 0);
    // The tick starts 100 below the 32-bit limit; after 300 ms it reads 199. Only an unsigned
    // wrapped difference yields 300, which is under the one-second window, so "be" must continue
    // to berry.
    k.services.setTickCount(0xFFFFFFFFu - 100);
    qint16 b = 'b';
    k.nav().KeyPress(b);
    k.services.advance(300); // past the wrap, 300 ms later
    qint16 e = 'e';
    k.nav().KeyPress(e);
    EXPECT_EQ(k.nav().sSearchText, "be");
    EXPECT_EQ(k.g().Row(), 2);
}

TEST(GridKeys, EnterAndEscapeCharactersAreSwallowedWithTheEnterTrigger)
{
    // The expectations treat fgEnterKey as true and fgNone as false in the ternaries.
    for (qint32 trigger : {qint32(kpcontrols::fgEnterKey), qint32(kpcontrols::fgNone)}) {
        SCOPED_TRACE(trigger);
        KeyGrid k(2);
        k.g().setEditTrigger(trigger);
        for (qint16 ch : {qint16(Enter), qint16(Escape)}) {
            qint16 character = ch;
            k.nav().KeyPress(character);
            // With the enter trigger both characters are set to 0 and raise no KeyPress; without
            // it they pass unchanged and raise one event each.
            EXPECT_EQ(character, trigger ? 0 : ch);
        }
        EXPECT_EQ(k.f.count(Events::KeyPress), trigger ? 0 : 2);
    }
}

TEST(GridKeys, EmptyGridAndNoCurrentRowNeverFail)
{
    // Every key under each shift state on an empty grid must leave the row at -1 and select
    // nothing.
    for (qint16 key : {Up, Down, PageUp, PageDown, Home, End, Left, Right, Space, Enter, F2}) {
        SCOPED_TRACE(key);
        for (qint16 shift : {qint16(0), kShift, kCtrl}) {
            KeyGrid empty(0);
            empty.g().setCheckBoxes(true);
            empty.g().setMultiSelect(true);
            EXPECT_NO_THROW(empty.key(key, shift));
            EXPECT_EQ(empty.g().Row(), -1);
            EXPECT_EQ(empty.f.count(Events::SelectionChanged), 0);
        }
    }
    KeyGrid rows(3);
    rows.g().setCheckBoxes(true);
    // With no current row, Space has nothing to check and is returned, while Down starts at row 0
    // and selects it.
    rows.g().setRow(-1);
    EXPECT_EQ(rows.key(Space), Space) << "space has no row to check";
    EXPECT_FALSE(rows.g().ItemChecked(0));
    EXPECT_EQ(rows.key(Down), 0);
    EXPECT_EQ(rows.g().Row(), 0) << "a row key starts at the first row";
    EXPECT_EQ(rows.selected(), std::set<int>{0});
}

struct PageCase {
    const char* what;
    int rows;
    qint32 shown;
    qint32 row;
    qint16 key;
    qint32 expectRow;
};

TEST(GridKeys, PageKeysMoveAtLeastOneRowWithinTheRows)
{
    // A page moves at least one row, even when the layout reports 0 or 1 rows shown, and never
    // leaves a one-row grid.
    const PageCase cases[] = {
        {"one row, page down", 1, 3, 0, PageDown, 0},
        {"one row, page up", 1, 3, 0, PageUp, 0},
        {"room for one row", 5, 1, 0, PageDown, 1},
        {"room for none", 5, 0, 2, PageDown, 3},
        {"room for one row, up", 5, 1, 3, PageUp, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyGrid k(c.rows);
        // Overrides how many rows the fake layout reports as fitting.
        k.layout.itemsVisible = c.shown;
        k.start(c.row, 0, {c.row});
        EXPECT_EQ(k.key(c.key), 0);
        EXPECT_EQ(k.g().Row(), c.expectRow);
    }
}

TEST(GridKeys, ColumnKeysScrollTheColumnIntoView)
{
    KeyGrid k(2);
    k.start(0, 0, {0});
    // Column 1 is still within the two columns shown, so the first column stays 0; moving to
    // column 2 scrolls it to 1.
    k.key(Right);
    EXPECT_EQ(k.layout.firstColumn(), 0);
    k.key(Right);
    EXPECT_EQ(k.g().Col(), 2);
    EXPECT_EQ(k.layout.firstColumn(), 1);
    const int layouts = k.layout.layouts;
    k.key(Left);
    k.key(Left);
    EXPECT_EQ(k.g().Col(), 0);
    EXPECT_EQ(k.layout.firstColumn(), 0);
    EXPECT_GT(k.layout.layouts, layouts) << "back at the first column the bars are laid out";
}

TEST(GridKeys, LockedGridStillNavigatesButOpensNoEdit)
{
    KeyGrid k(3, true);
    ASSERT_TRUE(k.g().Locked());
    k.g().setEditable(true);
    k.g().setCheckBoxes(true);
    k.start(0, 0, {0});
    EXPECT_EQ(k.key(Down), 0);
    EXPECT_EQ(k.g().Row(), 1);
    EXPECT_EQ(k.key(Space), 0);
    EXPECT_TRUE(k.g().ItemChecked(1));
    // Locking blocks only the editor: movement and check boxes still act, and Enter is returned
    // unchanged.
    EXPECT_EQ(k.key(Enter), Enter) << "no edit: passed on";
    EXPECT_FALSE(k.g().editor().bEditing);
}

TEST(GridKeys, PaintingSuspensionEndsWhenAHandlerFails)
{
    KeyGrid k(3);
    k.start(0, 0, {0});
    k.f.onEvent = [](platform::com::MemberId id, platform::com::Arguments&) {
        if (id == Events::SelectionChanged)
            throw std::runtime_error("host failed");
    };
    // The exception passes out of KeyDown, yet the suspension it began has already been undone.
    EXPECT_THROW(k.key(Down), std::runtime_error);
    EXPECT_TRUE(k.g().Redraw());
    EXPECT_FALSE(k.nav().bRedrawSuspended);
}

TEST(GridKeys, ARefreshHeldBackDuringTheKeyIsShownAtItsEnd)
{
    for (bool hostRedraw : {true, false}) {
        SCOPED_TRACE(hostRedraw);
        KeyGrid k(3);
        k.g().setCheckBoxes(true);
        k.start(0, 0, {0});
        k.g().setRedraw(hostRedraw);
        std::vector<bool> refreshesWithRedraw;
        // Records Redraw at each refresh request the key makes.
        k.g().entryPoints().refreshOrDefer = [&] { refreshesWithRedraw.push_back(k.g().Redraw()); };
        k.key(Space);
        ASSERT_FALSE(refreshesWithRedraw.empty());
        EXPECT_FALSE(refreshesWithRedraw.front()) << "held back while the key acts";
        // The grid restores the host's own Redraw setting rather than forcing it on.
        EXPECT_EQ(refreshesWithRedraw.back(), hostRedraw) << "shown at the end unless the host holds Redraw off";
        EXPECT_EQ(k.g().Redraw(), hostRedraw);
    }
}

TEST(GridKeys, SuspensionsDoNotCountUp)
{
    KeyGrid k(1);
    // SuspendRedraw(false) suspends painting and SuspendRedraw(true) restores it; there is no
    // nesting count.
    k.nav().SuspendRedraw(false);
    k.nav().SuspendRedraw(false);
    EXPECT_FALSE(k.g().Redraw());
    k.nav().SuspendRedraw(true);
    EXPECT_TRUE(k.g().Redraw()) << "one restore ends them all";
}

TEST(GridKeys, TopRowAndEnsureVisibleStayWithinTheRows)
{
    struct Case {
        const char* what;
        bool ensure;
        qint32 value;
        qint32 expectRow, expectTop;
    };
    // With ten rows and three shown the top stops at 7, so asking for 9 or 40 makes row 9 current
    // with top 7. A value of -3 clamps to row 0. Ensure visible clamps the same way.
    const Case cases[] = {
        {"top row", false, 5, 5, 5},
        {"top row near the end stops at the bar's maximum", false, 9, 9, 7},
        {"top row past the rows", false, 40, 9, 7},
        {"top row below 0", false, -3, 0, 0},
        {"ensure visible", true, 6, 6, 6},
        {"ensure visible past the rows", true, 12, 9, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KeyGrid k;
        k.start(2, 0);
        const int frames = k.g().requests().drawGrid;
        if (c.ensure) {
            platform::com::Arguments args{platform::Variant(c.value)};
            // Ensure visible is reached through the grid's invoke dispatch as a method call with a
            // single argument.
            k.g().invoke(kpcontrols::ferngrid::idEnsureVisible, platform::com::InvokeKind::Method, args);
        } else
            k.g().setTopRow(c.value);
        EXPECT_EQ(k.g().Row(), c.expectRow);
        EXPECT_EQ(k.layout.top(), c.expectTop);
        EXPECT_GT(k.g().requests().drawGrid, frames);
    }
    // On an empty grid setTopRow does nothing and leaves the row at -1.
    KeyGrid empty(0);
    EXPECT_NO_THROW(empty.g().setTopRow(3));
    EXPECT_EQ(empty.g().Row(), -1);
}

TEST(GridKeys, SetCurrentCellHonoursIgnoreEmpty)
{
    KeyGrid k(0);
    // With IgnoreEmpty on, the row of spaces counts as empty.
    k.f.addRows({"a", "   ", "c"});
    k.g().setIgnoreEmpty(true);
    k.start(0, 0);
    // Refusing the empty row or the current cell raises no events.
    EXPECT_FALSE(k.g().SetCurrentCell(1, 0, true));
    EXPECT_FALSE(k.g().SetCurrentCell(0, 0, true)) << "the current cell itself";
    EXPECT_TRUE(k.f.events.empty());
    EXPECT_TRUE(k.g().SetCurrentCell(2, 0, true));
    // Moving to row 2 raises only the cell events; the selection is not changed.
    EXPECT_EQ(k.f.events, kCellOnly);
}

TEST(GridKeys, TheGridsWindowDeliversItsKeys)
{
    KeyGrid k(4);
    k.start(0, 0, {0});
    QWidget* window = k.g().surface();
    // A real Qt key event through the grid's surface widget: Down is taken, so the host gets no
    // KeyDown but still gets the KeyUp.
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(k.g().Row(), 1);
    EXPECT_EQ(k.f.count(Events::KeyDown), 0) << "taken";
    EXPECT_EQ(k.f.count(Events::KeyUp), 1);
    // 'C' is not taken: it reaches the host as KeyDown and KeyPress, and the unshifted click types
    // "c".
    QTest::keyClick(window, Qt::Key_C);
    EXPECT_EQ(k.f.count(Events::KeyDown), 1);
    EXPECT_EQ(k.f.count(Events::KeyPress), 1);
    EXPECT_EQ(k.nav().sSearchText, "c");
}

} // namespace
