#include "tests/app/editor/DragFixture.h"

#include <QScrollBar>

namespace ostrel::testing {

namespace {

namespace K = ComponentType;

using TreeDragTest = DragFixture;

} // namespace

TEST_F(TreeDragTest, APressArmsADragPastTheThresholdAndTheNextMoveOverANodeStartsIt)
{
    // The fixture's thresholds: 4 pixels across, 5 down.
    struct Case {
        QPoint move;
        bool armed;
    };
    const Case kCases[] = {
        {{3, 0}, false}, {{0, 4}, false}, {{3, 4}, false}, {{4, 0}, true},
        {{-4, 0}, true}, {{0, 5}, true},  {{0, -5}, true},
    };
    buildProgram();
    const QPoint press = at(componentKey(7));
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.move.x()) + "," + std::to_string(c.move.y()));
        pointer.press(client(), press);
        pointer.moveTo(client(), press + c.move);
        EXPECT_EQ(mouse.dragArmed, c.armed);
        EXPECT_FALSE(drag.dragging());
        // The drag begins with the next move over a node.
        pointer.moveTo(client(), at(componentKey(5)));
        EXPECT_EQ(drag.dragging(), c.armed);
        EXPECT_EQ(mouse.treeDragging, c.armed);
        pointer.releaseAt(&window, {850, 650});
        EXPECT_FALSE(mouse.dragArmed);
        EXPECT_FALSE(mouse.treeDragging);
        EXPECT_FALSE(drag.dragging());
    }
}

TEST_F(TreeDragTest, OnlyTheLeftButtonAloneOverANodeDrags)
{
    buildProgram();
    // Over empty space nothing arms.
    pointer.press(client(), at(componentKey(7)));
    pointer.moveTo(client(), {450, 600});
    EXPECT_FALSE(mouse.dragArmed);
    pointer.releaseAt(client(), {450, 600});

    // The right button held as well.
    pointer.press(client(), at(componentKey(7)));
    pointer.press(client(), at(componentKey(7)), Qt::RightButton);
    pointer.moveTo(client(), at(componentKey(7)) + QPoint(10, 0));
    EXPECT_FALSE(mouse.dragArmed);
    pointer.releaseAt(client(), at(componentKey(7)));

    // A press on empty space leaves nothing to drag.
    pointer.press(client(), {450, 600});
    pointer.moveTo(client(), at(componentKey(7)));
    pointer.moveBy({10, 0});
    EXPECT_FALSE(mouse.dragArmed);
    EXPECT_EQ(mouse.dragSourceNode, nullptr);
    pointer.releaseAt(client(), {450, 600});

    // Dragging switched off.
    state.dragEnabled = false;
    pointer.press(client(), at(componentKey(7)));
    pointer.moveBy({10, 0});
    pointer.moveBy({10, 0});
    EXPECT_FALSE(drag.dragging());
}

TEST_F(TreeDragTest, ACollapsedNodeUnderTheDragExpandsAfterASecond)
{
    buildProgram();
    node(componentKey(2))->setExpanded(false);
    node(componentKey(8))->setExpanded(false);
    startNodeDrag(componentKey(7));

    // Over a node without children the timer stays off.
    EXPECT_FALSE(dragTimers.moDragExpand->Enabled());
    pointer.moveTo(client(), at(componentKey(2)));
    EXPECT_TRUE(dragTimers.moDragExpand->Enabled());
    services.advance(999);
    EXPECT_FALSE(node(componentKey(2))->expanded());
    services.advance(1);
    EXPECT_TRUE(node(componentKey(2))->expanded());
    EXPECT_FALSE(dragTimers.moDragExpand->Enabled());
    EXPECT_EQ(dragTimers.moDragExpand->TimerID(), 0u);

    // Over an expanded node the timer is switched off.
    node(componentKey(2))->setExpanded(false);
    pointer.moveTo(client(), at(componentKey(2)) + QPoint(1, 0));
    pointer.moveTo(client(), at(componentKey(7)));
    pointer.moveTo(client(), at(componentKey(2)));
    ASSERT_TRUE(dragTimers.moDragExpand->Enabled());
    pointer.moveTo(client(), at(elseKey(2)));
    EXPECT_FALSE(dragTimers.moDragExpand->Enabled());

    // From one collapsed node to another within the second: the timer keeps
    // its phase and expands the node under the pointer when it fires.
    pointer.moveTo(client(), at(componentKey(2)));
    services.advance(600);
    pointer.moveTo(client(), at(componentKey(8)));
    services.advance(400);
    EXPECT_TRUE(node(componentKey(8))->expanded());
    EXPECT_FALSE(node(componentKey(2))->expanded());
    pointer.releaseAt(&window, {850, 650});
}

TEST_F(TreeDragTest, ANewDragOverTheLastHighlightedNodeWaitsUntilTheHighlightMoves)
{
    buildProgram();
    node(componentKey(2))->setExpanded(false);
    startNodeDrag(componentKey(7));
    pointer.moveTo(client(), at(componentKey(2)));
    ASSERT_TRUE(dragTimers.moDragExpand->Enabled());
    pointer.releaseAt(&window, {850, 650});
    ASSERT_FALSE(node(componentKey(2))->expanded());

    startNodeDrag(componentKey(2));
    pointer.moveTo(client(), at(componentKey(2)) + QPoint(2, 0));
    EXPECT_FALSE(dragTimers.moDragExpand->Enabled());
    services.advance(1000);
    EXPECT_FALSE(node(componentKey(2))->expanded());
    pointer.moveTo(client(), at(componentKey(7)));
    pointer.moveTo(client(), at(componentKey(2)));
    EXPECT_TRUE(dragTimers.moDragExpand->Enabled());
    services.advance(1000);
    EXPECT_TRUE(node(componentKey(2))->expanded());
    pointer.releaseAt(&window, {850, 650});
}

TEST_F(TreeDragTest, APaletteDragHighlightsButNeitherExpandsNorScrolls)
{
    buildProgram();
    view.resize(500, 120);
    settle();
    node(componentKey(2))->setExpanded(false);
    pointer.press(palette.at(K::LED), {5, 5});
    pointer.moveTo(client(), at(componentKey(2)));
    EXPECT_EQ(oTree.dropHighlight(), node(componentKey(2)));
    pointer.moveTo(client(), {100, client()->height() - 2});
    EXPECT_FALSE(dragTimers.moDragExpand->Enabled());
    EXPECT_FALSE(dragTimers.moDragScroll->Enabled());
    pointer.releaseAt(&window, {850, 650});
}

TEST_F(TreeDragTest, TheTreeScrollsALinePerTickNearAnEdgeItCanScrollTo)
{
    buildProgram();
    view.resize(140, 120); // too small for the program in both directions
    settle();
    QScrollBar* vertical = view.verticalScrollBar();
    QScrollBar* horizontal = view.horizontalScrollBar();
    ASSERT_GT(vertical->maximum(), 2 * view.rowHeight());
    ASSERT_GT(horizontal->maximum(), 0);
    startNodeDrag(componentKey(0));
    const int bottom = client()->height() - 5;

    // Near the bottom edge: one line down per 200 ms.
    pointer.moveTo(client(), {60, bottom});
    EXPECT_TRUE(dragTimers.moDragScroll->Enabled());
    services.advance(199);
    EXPECT_EQ(vertical->value(), 0);
    services.advance(1);
    EXPECT_EQ(vertical->value(), view.rowHeight());
    services.advance(200);
    EXPECT_EQ(vertical->value(), 2 * view.rowHeight());

    // With the pointer resting in the middle the timer idles.
    services.setCursorPos(client()->mapToGlobal(QPoint(70, 60)));
    services.advance(400);
    EXPECT_EQ(vertical->value(), 2 * view.rowHeight());
    EXPECT_TRUE(dragTimers.moDragScroll->Enabled());

    // Near the left and the top edge with both ways open: left only.
    horizontal->setValue(horizontal->maximum());
    const int right = horizontal->value();
    pointer.moveTo(client(), {5, 5});
    services.advance(200);
    EXPECT_LT(horizontal->value(), right);
    EXPECT_EQ(vertical->value(), 2 * view.rowHeight());

    // At the last line the bottom edge stops the timer at its next tick.
    vertical->setValue(vertical->maximum());
    pointer.moveTo(client(), {60, bottom});
    EXPECT_FALSE(dragTimers.moDragScroll->Enabled()); // the drag-over saw it first
    pointer.moveTo(client(), {60, 60});
    vertical->setValue(0);
    pointer.moveTo(client(), {60, bottom});
    ASSERT_TRUE(dragTimers.moDragScroll->Enabled());
    vertical->setValue(vertical->maximum());
    services.advance(200);
    EXPECT_FALSE(dragTimers.moDragScroll->Enabled());

    // A tick after the drag has ended stops the timer as well.
    pointer.moveTo(client(), {60, 60});
    vertical->setValue(0);
    pointer.moveTo(client(), {60, bottom});
    ASSERT_TRUE(dragTimers.moDragScroll->Enabled());
    mouse.treeDragging = false;
    services.advance(200);
    EXPECT_FALSE(dragTimers.moDragScroll->Enabled());
    EXPECT_EQ(vertical->value(), 0);
    pointer.releaseAt(&window, {850, 650});
}

TEST_F(TreeDragTest, AfterEveryScrollTickTheHighlightIsTheNodeUnderTheRestingPointer)
{
    // The pointer rests near an edge while the tree scrolls under it, so
    // every tick brings another node under the pointer without a move. The
    // collapsed ELS and WHILE1 nodes come under it on the way: the expand
    // timer must follow them as it follows a drag-over.
    struct Case {
        const char* edge;
        bool bottom;
    };
    const Case kCases[] = {{"bottom", true}, {"top", false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.edge);
        buildProgram();
        node(elseKey(2))->setExpanded(false);
        node(componentKey(8))->setExpanded(false);
        view.resize(500, 120);
        settle();
        startNodeDrag(componentKey(5));
        QScrollBar* vertical = view.verticalScrollBar();
        ASSERT_GT(vertical->maximum(), 3 * view.rowHeight());
        vertical->setValue(c.bottom ? 0 : vertical->maximum());
        const int end = c.bottom ? vertical->maximum() : 0;
        const QPoint resting(view.itemRect(node(componentKey(0))).left() + 30,
                             c.bottom ? client()->height() - 5 : 5);
        pointer.moveTo(client(), resting);
        ASSERT_TRUE(dragTimers.moDragScroll->Enabled());

        int collapsedPassed = 0;
        for (int tick = 1; vertical->value() != end; ++tick) {
            SCOPED_TRACE("tick " + std::to_string(tick));
            ASSERT_LE(tick, 20);
            services.advance(200);
            platform::TreeNode* under = view.hitTest(resting);
            ASSERT_NE(under, nullptr);
            EXPECT_EQ(oTree.dropHighlight(), under);
            const bool waitsToExpand = !under->expanded() && under->children() > 0;
            EXPECT_EQ(dragTimers.moDragExpand->Enabled(), waitsToExpand);
            collapsedPassed += waitsToExpand ? 1 : 0;
        }
        EXPECT_EQ(collapsedPassed, 1);
        pointer.releaseAt(&window, {850, 650});
    }

    // Released after a tick, the block goes where the highlight showed.
    buildProgram();
    view.resize(500, 120);
    settle();
    startNodeDrag(componentKey(5));
    const QPoint resting(view.itemRect(node(componentKey(0))).left() + 30, client()->height() - 5);
    pointer.moveTo(client(), resting);
    services.advance(200);
    ASSERT_EQ(oTree.dropHighlight(), view.hitTest(resting));
    const QString target = oTree.dropHighlight()->key();
    pointer.releaseAt(client(), resting);
    platform::TreeNode* moved = node(componentKey(5));
    ASSERT_NE(moved, nullptr);
    ASSERT_NE(moved->previous(), nullptr);
    EXPECT_EQ(moved->previous()->key(), target);
}

TEST(TreeDragEdges, EdgeFlagsCountTheLeftAndTopEdgesInsideAndTheOthersOutside)
{
    const platform::WindowRect rect{0, 0, 200, 100};
    struct Case {
        QPoint point;
        int flags;
    };
    const Case kCases[] = {
        {{100, 50}, 0},
        {{0, 0}, TreeDrag::Left | TreeDrag::Top},
        {{32, 50}, TreeDrag::Left},
        {{33, 50}, 0},
        {{168, 50}, TreeDrag::Right},
        {{167, 50}, 0},
        {{199, 99}, TreeDrag::Right | TreeDrag::Bottom},
        {{200, 50}, 0},  // the right edge is outside
        {{100, 100}, 0}, // so is the bottom edge
        {{-1, 50}, 0},
        {{100, 68}, TreeDrag::Bottom},
        {{100, 32}, TreeDrag::Top},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.point.x()) + "," + std::to_string(c.point.y()));
        EXPECT_EQ(TreeDrag::edgeHitFlags(rect, 32, c.point), c.flags);
    }
}

} // namespace ostrel::testing
