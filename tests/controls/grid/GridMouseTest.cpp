/*
 * Tests the grid's mouse handling, mostly by calling GridMouse's MouseDown, MouseMove, MouseUp,
 * Click and DblClick directly with client pixel coordinates, and in the last test through real Qt
 * mouse events on the surface. MouseGrid builds a three-column grid, makes cell 0, 0 current,
 * clears the selection and the events, and offers pixel helpers that keep up with scrolling.
 * FakeServices records each wait of the auto-scroll loop and lets onDoEvents act inside it, so a
 * test can move or release the mouse, or end the instance, while that loop runs. The checks cover
 * selection by button and modifier, check boxes, dragging, auto-scroll, column resizing, header
 * clicks, hit tests, locking and edit triggers.
 */
#include "controls/grid/GridEditor.h"
#include "controls/grid/GridMouse.h"
#include "platform/controls/TextBox.h"
#include "platform/forms/MousePointer.h"

#include "tests/controls/grid/PaintFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using gridtest::PaintFixture;
using kpcontrols::FernGrid3;
using platform::Variant;
using platform::com::Arguments;
using platform::com::MemberId;
using Events = FernGrid3::Events;
using EventList = std::vector<MemberId>;

// Button and shift-state bit values passed to MouseDown, MouseMove and MouseUp.
constexpr int kLeft = 1;
constexpr int kRight = 2;
constexpr int kShift = 1;
constexpr int kCtrl = 2;

// A grid of three 60-pixel columns and `rows` rows, painted into a
// recording surface 300 x 200 pixels, on the fake clock.
struct MouseGrid {
    // Declared before f, so it is constructed before the fixture and outlives it.
    testsupport::FakeServices services;
    PaintFixture f;

    explicit MouseGrid(int rows = 5, bool locked = false)
    {
        // A locked grid is read from the property bag; the border is removed and the extent set to
        // 300 x 200 pixels in twips, so the client area is the whole control.
        if (locked) {
            platform::PropertyBag bag;
            bag.writeProperty("Locked", Variant(true));
            g().runReadProperties(bag);
            g().setBorderStyle(kpcontrols::fgBorderNone);
            f.g().setExtent(300 * 15.0, 200 * 15.0);
        }
        g().AddColumn("A", 60);
        g().AddColumn("B", 60);
        g().AddColumn("C", 60);
        for (int i = 0; i < rows; ++i)
            g().AddItem(QString("a%1\tb%1\tc%1").arg(i));
        g().setRow(0);
        g().setCol(0);
        // The current cell is set first and every row is then deselected, so each test starts with
        // no selection.
        for (int r = 0; r < rows; ++r)
            g().setItemSelected(r, false);
        f.events.clear();
    }
    FernGrid3& g() { return f.g(); }
    kpcontrols::GridMouse& mouse() { return g().parts().mouse; }
    kpcontrols::GridPainter& painter() { return f.painter(); }
    // The middle of a cell, in client pixels.
    float xOf(qint32 col) { return float(painter().CellBounds(col).left + 30); }
    float yOf(qint32 row) { return float(painter().RowTop(row) + 5); }
    float headerY() { return float(painter().lHeaderHeight / 2); }
    void press(int button, int shift, float x, float y) { mouse().MouseDown(button, shift, x, y); }
    void click(int button, int shift, float x, float y)
    {
        mouse().MouseDown(button, shift, x, y);
        mouse().MouseUp(button, shift, x, y);
    }
    std::set<int> selected() { return f.selectedRows(); }
};

// Each case sets multi-select, the rows selected and the current row before the press, the button
// and modifiers, the cell pressed, and the rows expected selected afterwards.
struct PressCase {
    const char* what;
    bool multi;
    std::set<int> selectedBefore;
    qint32 currentBefore;
    int button, shift;
    qint32 row, col;
    std::set<int> expectSelected;
};

TEST(GridMouse, APressSelectsAndMakesTheCellCurrent)
{
    // For example, shift from current row 1 to row 3 selects 1 to 3 and drops the earlier 4, while
    // ctrl on the selected row 3 unselects it and leaves 1.
    const PressCase cases[] = {
        {"plain press", false, {1}, 0, kLeft, 0, 3, 1, {3}},
        {"press on a selected row keeps the others", true, {1, 3}, 0, kLeft, 0, 3, 2, {1, 3}},
        {"shift with multi-select selects from the current row", true, {4}, 1, kLeft, kShift, 3, 0, {1, 2, 3}},
        {"shift upwards", true, {}, 3, kLeft, kShift, 1, 0, {1, 2, 3}},
        {"shift without multi-select is a plain press", false, {4}, 1, kLeft, kShift, 3, 0, {3}},
        {"ctrl with multi-select toggles one row", true, {1, 3}, 0, kLeft, kCtrl, 3, 0, {1}},
        {"ctrl adds with multi-select", true, {1}, 0, kLeft, kCtrl, 2, 0, {1, 2}},
        {"ctrl without multi-select clears the others", false, {1}, 0, kLeft, kCtrl, 2, 0, {2}},
        {"right press selects only that row", true, {1, 2}, 0, kRight, kShift | kCtrl, 2, 1, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MouseGrid m;
        m.g().setMultiSelect(c.multi);
        m.g().setRow(c.currentBefore);
        for (int r : c.selectedBefore)
            m.g().setItemSelected(r, true);
        m.f.events.clear();
        m.press(c.button, c.shift, m.xOf(c.col), m.yOf(c.row));
        EXPECT_EQ(m.selected(), c.expectSelected);
        EXPECT_EQ(m.g().Row(), c.row);
        EXPECT_EQ(m.g().Col(), c.col);
        // Calling GridMouse's MouseDown directly raises no MouseDown event.
        EXPECT_EQ(m.f.count(Events::MouseDown), 0) << "never raised";
    }
}

TEST(GridMouse, RowColChangedComesBeforeTheRepaintSelectionChangedAfter)
{
    MouseGrid m;
    std::vector<std::pair<MemberId, int>> seen;
    m.f.onEvent = [&](MemberId id, Arguments&) {
        // Each event is stored with the drawGrid request count at that moment, so the test can
        // tell whether a repaint came between the two.
        if (id == Events::RowColChanged || id == Events::SelectionChanged)
            seen.push_back({id, m.g().requests().drawGrid});
    };
    m.press(kLeft, 0, m.xOf(1), m.yOf(2));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].first, Events::RowColChanged);
    EXPECT_EQ(seen[1].first, Events::SelectionChanged);
    // A draw request falls between RowColChanged and SelectionChanged.
    EXPECT_GT(seen[1].second, seen[0].second);
}

TEST(GridMouse, TheRowCheckBoxTakesPressesUpToX15WhileColumn0IsShown)
{
    struct Case {
        const char* what;
        float x;
        qint32 firstColumn;
        bool toggles;
    };
    // With column 0 shown, x from 2 to 15 hits the row's check box and 16 misses; with the bar
    // moved to column 1, x 10 toggles nothing.
    const Case cases[] = {
        {"x 15", 15, 0, true},
        {"x 16", 16, 0, false},
        {"x 2", 2, 0, true},
        {"scrolled right", 10, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MouseGrid m;
        m.g().setCheckBoxes(true);
        m.f.bars().SetScrollValue(0, c.firstColumn);
        m.f.events.clear();
        qint32 checkedRow = -1;
        m.f.onEvent = [&](MemberId id, Arguments& a) {
            if (id == Events::ItemChecked)
                checkedRow = a[0].toInt();
        };
        m.press(kLeft, 0, c.x, m.yOf(2));
        EXPECT_EQ(m.g().ItemChecked(2), c.toggles);
        EXPECT_EQ(checkedRow, c.toggles ? 2 : -1);
        // A toggle is handled on its own: the current row stays 0, nothing is selected and no drag
        // begins.
        if (c.toggles) {
            EXPECT_EQ(m.g().Row(), 0) << "the current cell stays";
            EXPECT_TRUE(m.selected().empty());
            EXPECT_FALSE(m.mouse().bMouseDownInGrid) << "no drag starts";
        }
    }
}

TEST(GridMouse, ACheckBoxCellAsksTheHost)
{
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel);
        MouseGrid m;
        // Column 1 becomes a Boolean column, whose cell check box goes through RequestEdit and
        // raises no ItemChecked.
        m.g().setColType(1, kpcontrols::fgBoolean);
        m.f.onEvent = [&](MemberId id, Arguments& a) {
            if (id == Events::RequestEdit)
                a[2] = Variant(cancel);
        };
        // CheckBoxRect takes the stored index, which storedIndex maps from display position 2; the
        // press lands one pixel inside the box.
        const auto box = m.painter().CheckBoxRect(m.g().model().storedIndex(2), 1, m.painter().RowTop(2));
        m.press(kLeft, 0, float(box.left + 1), float(m.painter().RowTop(2) + 1));
        EXPECT_EQ(m.f.count(Events::RequestEdit), 1);
        EXPECT_EQ(m.g().CellChecked(2, 1), !cancel);
        EXPECT_EQ(m.f.count(Events::ItemChecked), 0);
    }
}

TEST(GridMouse, DraggingSelectsFromThePressedRow)
{
    for (bool multi : {true, false}) {
        SCOPED_TRACE(multi);
        MouseGrid m;
        m.g().setMultiSelect(multi);
        m.press(kLeft, 0, m.xOf(0), m.yOf(1));
        m.mouse().MouseMove(kLeft, 0, m.xOf(1), m.yOf(3));
        // Dragging from row 1 to row 3 selects 1 to 3 with multi-select and only 3 without, and
        // the drag's end becomes the current cell.
        const std::set<int> expected = multi ? std::set<int>{1, 2, 3} : std::set<int>{3};
        EXPECT_EQ(m.selected(), expected);
        EXPECT_EQ(m.g().Row(), 3);
        EXPECT_EQ(m.g().Col(), 1);
    }
}

TEST(GridMouse, AutoScrollMovesARowPer25MsAndStopsAtTheLastRow)
{
    MouseGrid m(30);
    // shown rows fit at a time, so the bar value that puts row 29 at the bottom is 30 - shown.
    const qint32 shown = m.painter().ItemsVisible();
    m.press(kLeft, 0, m.xOf(0), m.yOf(0));
    const qint32 scrollsBefore = m.f.count(Events::Scroll);
    // A move 5 pixels below the client area starts the auto-scroll loop inside MouseMove, which
    // here runs to the last row before returning.
    m.mouse().MouseMove(kLeft, 0, m.xOf(0), float(m.g().scaleHeight() + 5));
    const qint32 turns = m.f.count(Events::Scroll) - scrollsBefore;
    EXPECT_EQ(turns, 30 - shown);
    EXPECT_EQ(m.f.bars().GetScrollValue(1), 30 - shown) << "the last row shown at the bottom";
    EXPECT_EQ(m.g().Row(), 29) << "the current row follows the last row shown";
    EXPECT_EQ(m.selected(), std::set<int>{29});
    // Each turn waits 25 ms on the fake clock, and spins() lists those waits.
    std::vector<quint32> expected(std::size_t(turns), 25u);
    EXPECT_EQ(m.services.spins(), expected);
    EXPECT_FALSE(m.mouse().autoScrollRunning());
}

TEST(GridMouse, ReleaseEndsTheAutoScrollAndMovesDoNotNest)
{
    MouseGrid m(30);
    m.press(kLeft, 0, m.xOf(0), m.yOf(0));
    int turns = 0;
    int deepest = 0;
    const float below = float(m.g().scaleHeight() + 5);
    // onDoEvents runs on each turn: two more moves below the grid must not start a nested loop,
    // and on the third turn the button is released.
    m.services.onDoEvents = [&] {
        ++turns;
        if (turns < 3) {
            // The mouse keeps moving below the grid while the loop waits.
            m.mouse().MouseMove(kLeft, 0, m.xOf(0), below);
            deepest = std::max(deepest, m.f.count(Events::Scroll));
        } else if (turns == 3) {
            m.mouse().MouseUp(kLeft, 0, m.xOf(0), below);
        }
    };
    m.mouse().MouseMove(kLeft, 0, m.xOf(0), below);
    EXPECT_EQ(turns, 3);
    // Three turns scrolled three rows, so the moves during the loop added no scrolling of their
    // own.
    EXPECT_EQ(m.f.bars().GetScrollValue(1), 3) << "one row per turn";
    EXPECT_EQ(m.mouse().nAutoScroll, 0);
}

TEST(GridMouse, TheEndOfTheInstanceStopsTheAutoScroll)
{
    MouseGrid m(30);
    m.press(kLeft, 0, m.xOf(0), m.yOf(0));
    int turns = 0;
    m.services.onDoEvents = [&] {
        // Terminating the instance during turn 2 must end the loop there.
        if (++turns == 2)
            m.g().runTerminate();
    };
    m.mouse().MouseMove(kLeft, 0, m.xOf(0), float(m.g().scaleHeight() + 5));
    EXPECT_EQ(turns, 2);
    EXPECT_FALSE(m.mouse().autoScrollRunning());
}

TEST(GridMouse, AMoveToTheOtherSideTurnsTheLoop)
{
    MouseGrid m(30);
    // Rows from 10 on are shown and the press is on row 12.
    m.f.bars().SetScrollValue(1, 10);
    m.press(kLeft, 0, m.xOf(0), m.yOf(12));
    int turns = 0;
    // Turn 2 moves above the grid and turns the scroll around; turn 5 moves back over the rows and
    // stops the loop.
    m.services.onDoEvents = [&] {
        if (++turns == 2)
            m.mouse().MouseMove(kLeft, 0, m.xOf(0), -5);
        else if (turns == 5)
            m.mouse().MouseMove(kLeft, 0, m.xOf(0), m.yOf(12)); // back over the rows
    };
    m.mouse().MouseMove(kLeft, 0, m.xOf(0), float(m.g().scaleHeight() + 5));
    EXPECT_EQ(turns, 5);
    // Two turns scroll down and three scroll up, so the bar ends at 10 + 2 - 3.
    EXPECT_EQ(m.f.bars().GetScrollValue(1), 10 + 2 - 3);
}

TEST(GridMouse, HeaderEdgesResizeColumns)
{
    struct Case {
        const char* what;
        qint32 mode;
        float x;
        int pointer;
    };
    // Column 0's right edge is at 60; from 57 to 63 the pointer becomes SizeWE and lResizeCol
    // names column 0, while at 56 or with resizing off it stays Default and -1.
    const Case cases[] = {
        {"3 pixels left of the edge", kpcontrols::fgResizeCol, 57, platform::forms::PointerKind::SizeWE},
        {"3 pixels right", kpcontrols::fgResizeCol, 63, platform::forms::PointerKind::SizeWE},
        {"4 pixels away", kpcontrols::fgResizeCol, 56, platform::forms::PointerKind::Default},
        {"both resizes columns", kpcontrols::fgResizeBoth, 60, platform::forms::PointerKind::SizeWE},
        {"no resizing", kpcontrols::fgResizeNone, 60, platform::forms::PointerKind::Default},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MouseGrid m;
        m.g().setAllowUserResizing(c.mode);
        m.mouse().MouseMove(0, 0, c.x, m.headerY());
        EXPECT_EQ(m.g().mousePointer(), c.pointer);
        EXPECT_EQ(m.mouse().lResizeCol, c.pointer ? 0 : -1);
    }
    MouseGrid m;
    m.g().setAllowUserResizing(kpcontrols::fgResizeCol);
    m.mouse().MouseMove(0, 0, 60, m.headerY());
    // A press on the edge starts a resize and presses no header.
    m.press(kLeft, 0, 60, m.headerY());
    EXPECT_EQ(m.painter().lPressedHeaderCol, -1) << "an edge press presses no header";
    // A drag to x 1.4 would leave a width under 2 pixels, so the width stays 60.
    m.mouse().MouseMove(kLeft, 0, 1.4f, m.headerY());
    EXPECT_EQ(m.g().model().column(0).lWidth, 60) << "narrower than 2 pixels is ignored";
    std::vector<qint32> sized;
    m.f.onEvent = [&](MemberId id, Arguments& a) {
        if (id == Events::ColumnSizeChanged)
            sized.push_back(a[0].toInt());
    };
    // x 80.5 rounds to the even 80, giving column 0 a width of 80 and one ColumnSizeChanged naming
    // it.
    m.mouse().MouseMove(kLeft, 0, 80.5f, m.headerY());
    EXPECT_EQ(m.g().model().column(0).lWidth, 80) << "halves go to the even neighbour";
    EXPECT_EQ(sized, std::vector<qint32>{0});
    // The release ends the resize and puts the pointer back.
    m.mouse().MouseUp(kLeft, 0, 80.5f, m.headerY());
    EXPECT_EQ(m.g().mousePointer(), platform::forms::PointerKind::Default);
    EXPECT_EQ(m.mouse().lResizeCol, -1);
}

TEST(GridMouse, AHeaderClickSortsOrRaisesColumnClick)
{
    struct Case {
        const char* what;
        bool columnSort;
        qint32 pressCol, releaseCol;
        int columnClicks, sorts;
    };
    // A click on header 1 raises ColumnClick when ColumnSort is off and sorts, raising
    // SortComplete, when it is on; a release over another header does neither.
    const Case cases[] = {
        {"click without sorting", false, 1, 1, 1, 0},
        {"click with sorting", true, 1, 1, 0, 1},
        {"released on another header", false, 1, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MouseGrid m;
        m.g().setColumnSort(c.columnSort);
        qint32 clicked = -1;
        m.f.onEvent = [&](MemberId id, Arguments& a) {
            if (id == Events::ColumnClick)
                clicked = a[0].toInt();
        };
        m.press(kLeft, 0, m.xOf(c.pressCol), m.headerY());
        EXPECT_EQ(m.painter().lPressedHeaderCol, c.pressCol);
        m.mouse().MouseMove(kLeft, 0, m.xOf(c.releaseCol), m.headerY());
        m.mouse().MouseUp(kLeft, 0, m.xOf(c.releaseCol), m.headerY());
        EXPECT_EQ(m.f.count(Events::ColumnClick), c.columnClicks);
        if (c.columnClicks)
            EXPECT_EQ(clicked, c.pressCol);
        EXPECT_EQ(m.f.count(Events::SortComplete), c.sorts);
        // The pressed header is cleared on release in every case.
        EXPECT_EQ(m.painter().lPressedHeaderCol, -1);
    }
}

TEST(GridMouse, HitTestNamesTheCellUnderAPoint)
{
    MouseGrid m;
    Variant col, row;
    // HitTest returns the cell's text and fills col and row; over the header both are -1 and the
    // text is empty.
    EXPECT_EQ(m.mouse().HitTest(m.xOf(1), m.headerY(), col, row), "");
    EXPECT_EQ(col.toInt(), -1);
    EXPECT_EQ(row.toInt(), -1);
    EXPECT_EQ(m.mouse().HitTest(m.xOf(2), m.yOf(3), col, row), "c3");
    EXPECT_EQ(col.toInt(), 2);
    EXPECT_EQ(row.toInt(), 3);
    m.press(kLeft, 0, m.xOf(0), m.yOf(1));
    m.mouse().HitTest(0, 0, col, row);
    EXPECT_FALSE(m.mouse().bMouseDownInGrid) << "a HitTest ends a drag";
}

TEST(GridMouse, ALockedGridTakesNoPressAndRaisesNoMove)
{
    MouseGrid m(5, true);
    ASSERT_TRUE(m.g().Locked());
    m.press(kLeft, 0, m.xOf(1), m.yOf(3));
    m.mouse().MouseMove(0, 0, m.xOf(1), m.yOf(3));
    m.mouse().MouseUp(kLeft, 0, m.xOf(1), m.yOf(3));
    m.mouse().Click();
    EXPECT_EQ(m.g().Row(), 0);
    EXPECT_TRUE(m.selected().empty());
    // Only MouseUp and Click reach the host; the press, the move and the hit test do nothing on a
    // locked grid.
    EXPECT_EQ(m.f.events, (EventList{Events::MouseUp, Events::Click}));
    Variant col, row;
    EXPECT_EQ(m.mouse().HitTest(m.xOf(1), m.yOf(3), col, row), "");
}

TEST(GridMouse, ClicksOpenEditsByTheirTrigger)
{
    MouseGrid m;
    m.g().setEditable(true);
    m.g().setEditTrigger(kpcontrols::fgMouseClick);
    // A full click makes cell 2, 1 current; the Click call then opens the editor there, since the
    // trigger is fgMouseClick.
    m.click(kLeft, 0, m.xOf(1), m.yOf(2));
    ASSERT_EQ(m.g().Row(), 2);
    ASSERT_EQ(m.g().Col(), 1);
    ASSERT_TRUE(m.g().editor().CanEdit());
    m.mouse().Click();
    EXPECT_TRUE(m.g().editor().bEditing);
    EXPECT_EQ(m.g().editor().lEditRow, 2);
    EXPECT_EQ(m.g().editor().lEditCol, 1);
    m.g().editor().txtEdit->setText("new");
    // A RequestUpdate handler that sets argument 3 to true refuses the commit, and the press on
    // row 4 is dropped with it.
    m.f.onEvent = [](MemberId id, Arguments& a) {
        if (id == Events::RequestUpdate)
            a[3] = Variant(true);
    };
    m.press(kLeft, 0, m.xOf(1), m.yOf(4));
    EXPECT_EQ(m.g().Row(), 2) << "a refused commit stops the press";

    MouseGrid d;
    d.g().setEditable(true);
    d.g().setEditTrigger(kpcontrols::fgMouseDblClick);
    // DblClick works from the last move's position: over the header no edit opens, over row 1 one
    // does.
    d.mouse().MouseMove(0, 0, d.xOf(1), d.headerY());
    d.mouse().DblClick();
    EXPECT_FALSE(d.g().editor().bEditing) << "not over a row";
    d.mouse().MouseMove(0, 0, d.xOf(1), d.yOf(1));
    d.mouse().DblClick();
    EXPECT_TRUE(d.g().editor().bEditing);
}

TEST(GridMouse, AOneRowGridFollowsTheMouse)
{
    MouseGrid m(1);
    m.g().setAllowUserResizing(kpcontrols::fgResizeCol);
    // With a single row, the move still raises MouseMove and the edge at x 60 still sets the
    // resize pointer; the next move makes column 1's header the hot one.
    m.mouse().MouseMove(0, 0, 60, m.headerY());
    EXPECT_EQ(m.f.count(Events::MouseMove), 1);
    EXPECT_EQ(m.g().mousePointer(), platform::forms::PointerKind::SizeWE);
    m.mouse().MouseMove(0, 0, m.xOf(1), m.headerY());
    EXPECT_EQ(m.painter().lHotHeaderCol, 1);
}

TEST(GridMouse, TheWindowsMouseReachesTheGridAndMouseMoveComesBeforeMouseEnter)
{
    MouseGrid m;
    // After goLive the events below go to the surface as Qt mouse events rather than direct
    // GridMouse calls.
    m.f.messages().goLive();
    QWidget* window = m.g().surface();
    const QPoint cell(int(m.xOf(1)), int(m.yOf(3)));
    testsupport::MouseDriver::send(window, QEvent::MouseMove, cell, Qt::NoButton);
    const std::vector<MemberId> hovering(m.f.events.begin(), m.f.events.end());
    auto move = std::find(hovering.begin(), hovering.end(), MemberId(Events::MouseMove));
    auto enter = std::find(hovering.begin(), hovering.end(), MemberId(Events::MouseEnter));
    ASSERT_NE(move, hovering.end());
    ASSERT_NE(enter, hovering.end());
    // For the first hover, MouseMove must be raised before MouseEnter.
    EXPECT_LT(move, enter);

    // A real press and release make cell 3, 1 current, raise one Click and one MouseUp, and
    // release the mouse capture.
    testsupport::MouseDriver::send(window, QEvent::MouseButtonPress, cell);
    testsupport::MouseDriver::send(window, QEvent::MouseButtonRelease, cell);
    EXPECT_EQ(m.g().Row(), 3);
    EXPECT_EQ(m.g().Col(), 1);
    EXPECT_EQ(m.f.count(Events::Click), 1);
    EXPECT_EQ(m.f.count(Events::MouseUp), 1);
    EXPECT_FALSE(m.g().surface()->hasCapture()) << "the release lets the capture go";
}

} // namespace
