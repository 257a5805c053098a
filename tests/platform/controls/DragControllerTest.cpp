/*
 * Checks DragController, which during a drag turns mouse moves and the release into over and drop
 * callbacks on registered target widgets. The fixture registers two Pad targets whose callbacks
 * append readable lines to log, and it begins a drag when the source is pressed. PointerDriver
 * sends pointer events through FakeServices, whose cursor position is also where endDrag drops.
 * The tests compare log with the expected sequence of overs, drops and endings, and read each
 * Pad's own counters to see which events still reach widgets.
 */
#include "platform/controls/DragController.h"
#include "tests/support/FakeServices.h"
#include "tests/support/PointerDriver.h"

#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::DragController;
using platform::DragState;

namespace {

// A widget that counts the mouse events it receives itself.
class Pad : public QWidget {
public:
    explicit Pad(QWidget* parent) : QWidget(parent) {}
    int moves = 0;
    int releases = 0;
    // Runs inside the press, so a drag can begin from within the source's own press handler.
    std::function<void()> onPress;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        if (onPress)
            onPress();
    }
    void mouseMoveEvent(QMouseEvent*) override { ++moves; }
    void mouseReleaseEvent(QMouseEvent*) override { ++releases; }
};

// A window with a source and two drop targets; `clipped` reaches beyond its
// parent's right edge, where it cannot be seen.
struct DragControllerFixture : ::testing::Test {
    DragControllerFixture()
    {
        window.resize(400, 300);
        source = new Pad(&window);
        source->setGeometry(10, 10, 50, 50);
        source->setObjectName("source");
        left = new Pad(&window);
        left->setGeometry(100, 10, 100, 100);
        left->setObjectName("left");
        holder = new QWidget(&window);
        holder->setGeometry(100, 150, 100, 100);
        clipped = new Pad(holder);
        clipped->setGeometry(0, 0, 200, 100);
        clipped->setObjectName("clipped");
        // Each target logs an over as name, state, target-local position and source, and a drop as
        // name, position and source.
        for (Pad* target : {left, clipped}) {
            drag.addTarget(
                target,
                {[this, target](QWidget* s, QPoint pos, DragState state) {
                     log.push_back(target->objectName().toStdString() + " over " +
                                   std::to_string(int(state)) + " " + std::to_string(pos.x()) + "," +
                                   std::to_string(pos.y()) + " from " + s->objectName().toStdString());
                 },
                 [this, target](QWidget* s, QPoint pos) {
                     log.push_back(target->objectName().toStdString() + " drop " + std::to_string(pos.x()) +
                                   "," + std::to_string(pos.y()) + " from " + s->objectName().toStdString());
                 }});
        }
        drag.onDragEnded = [this](QWidget* s) { log.push_back("ended " + s->objectName().toStdString()); };
        // The drag begins inside the source's press event, so the source is the control that holds
        // the mouse.
        source->onPress = [this] { drag.beginDrag(source); };
        window.show();
    }

    // services comes before pointer, which is built from it, because members initialise in
    // declaration order.
    testsupport::FakeServices services;
    testsupport::PointerDriver pointer{services};
    QWidget window;
    Pad* source;
    Pad* left;
    QWidget* holder;
    Pad* clipped;
    // Declared after the widgets, so it is destroyed before the targets it refers to.
    DragController drag;
    std::vector<std::string> log;
};

} // namespace

TEST_F(DragControllerFixture, MovesBecomeDragOversOnTheTargetUnderThePointer)
{
    pointer.press(source, {5, 5});
    ASSERT_TRUE(drag.dragging());
    pointer.moveTo(&window, {30, 30}); // over the source: no target
    pointer.moveTo(left, {10, 20});    // enter
    pointer.moveTo(left, {11, 21});    // over
    pointer.moveTo(clipped, {5, 5});   // leave left, enter clipped
    pointer.moveTo(holder, {150, 50}); // beyond the holder's edge: clipped is not there
    // Going by the moves' comments, state 0 is entering, 2 is staying over and 1 is leaving.
    // Left's leave reports (5,145): clipped's (5,5) is window (105,155), and left sits at
    // (100,10). The last move lies past holder's edge, so clipped gets a leave, reported in its
    // own coordinates as (150,50).
    const std::vector<std::string> expected = {
        "left over 0 10,20 from source",     "left over 2 11,21 from source",
        "left over 1 5,145 from source",     "clipped over 0 5,5 from source",
        "clipped over 1 150,50 from source",
    };
    EXPECT_EQ(log, expected);
    // While dragging, the control that holds the mouse sees no moves.
    EXPECT_EQ(source->moves, 0);
}

TEST_F(DragControllerFixture, TheReleaseDropsOnTheTargetUnderThePointerAndEndsTheDrag)
{
    struct Case {
        const char* name;
        QWidget* over;
        QPoint at;
        std::vector<std::string> expected;
    };
    // Only a visible target under the pointer gets the drop. Holder's (120,10) lies inside
    // clipped's rectangle but beyond holder's width of 100, so nothing is dropped. Releasing over
    // the source, or over no target, only ends the drag.
    const Case kCases[] = {
        {"on a target", left, {40, 60}, {"left drop 40,60 from source", "ended source"}},
        {"on a nested target", clipped, {99, 0}, {"clipped drop 99,0 from source", "ended source"}},
        {"on the clipped part", holder, {120, 10}, {"ended source"}},
        {"on no target", &window, {350, 250}, {"ended source"}},
        {"on the source", source, {5, 5}, {"ended source"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        log.clear();
        source->releases = 0;
        pointer.press(source, {5, 5});
        pointer.releaseAt(c.over, c.at);
        // The arrival move's enter is not part of the drop.
        std::erase_if(log, [](const std::string& line) { return line.find(" over ") != std::string::npos; });
        EXPECT_EQ(log, c.expected);
        EXPECT_FALSE(drag.dragging());
        // The release still reaches the control that held the mouse.
        EXPECT_EQ(source->releases, 1);
    }
}

TEST_F(DragControllerFixture, ReleasingOneOfTwoButtonsKeepsTheDragGoing)
{
    pointer.press(source, {5, 5}, Qt::RightButton);
    pointer.press(source, {5, 5}, Qt::LeftButton);
    // The right button is released while the left is still held, since the buttons argument is
    // LeftButton; the drag goes on until no button is down.
    QMouseEvent rightUp(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(source->mapToGlobal(QPoint(5, 5))),
                        Qt::RightButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(source, &rightUp);
    EXPECT_TRUE(drag.dragging());
    pointer.releaseAt(left, {1, 1});
    EXPECT_FALSE(drag.dragging());
    EXPECT_EQ(log.back(), "ended source");
}

TEST_F(DragControllerFixture, EndDragDropsAtTheCursorAndAnotherSourceEndsTheRunningDragWithoutADrop)
{
    drag.beginDrag(source);
    // endDrag has no pointer event, so it drops at the cursor position that services reports,
    // mapped into left's coordinates as (7,8).
    services.setCursorPos(left->mapToGlobal(QPoint(7, 8)));
    drag.endDrag();
    EXPECT_EQ(log, (std::vector<std::string>{"left drop 7,8 from source", "ended source"}));
    drag.endDrag(); // nothing runs: nothing happens
    EXPECT_EQ(log.size(), 2u);

    log.clear();
    drag.beginDrag(source);
    // Beginning again with the same source logs nothing. A different source ends the running drag
    // without a drop and then starts its own.
    drag.beginDrag(source); // the same drag
    drag.beginDrag(left);
    EXPECT_EQ(log, (std::vector<std::string>{"ended source"}));
    EXPECT_EQ(drag.source(), left);
    // The press on the window only gives the release a held button; the release still drops and
    // ends left's drag.
    pointer.press(&window, {1, 1});
    pointer.releaseAt(clipped, {2, 3});
    EXPECT_EQ(log.back(), "ended left");
    EXPECT_EQ(log[log.size() - 2], "clipped drop 2,3 from left");
}

TEST_F(DragControllerFixture, WithoutADragMouseEventsAreLeftAlone)
{
    pointer.press(left, {1, 1});
    pointer.moveTo(left, {2, 2});
    pointer.releaseAt(left, {3, 3});
    EXPECT_TRUE(log.empty());
    // Two moves, because releaseAt moves to its point before it releases.
    EXPECT_EQ(left->moves, 2);
    EXPECT_EQ(left->releases, 1);
}
