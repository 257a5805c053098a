/*
 * Tests the table that gives each Qt widget a numeric handle, and the calls that act on a window
 * through that handle: reading and writing its style word, setting its parent and placing it.
 * Before each test the fixture shows a parent widget and a separate top-level widget and takes
 * handles of both. Most tests then act through childHandle and check the widget's Qt state
 * afterwards. The cases check that style bits become frames, visibility, enablement and embedding
 * and are read back, that a destroyed window's handle resolves to nothing, and that unknown
 * handles are ignored with zero results.
 */
#include "platform/forms/WindowHandles.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

using namespace platform::forms;

namespace {

// Mixed into style words to show that bits the table does not act on are stored and read back
// unchanged.
constexpr quint32 kOtherBits = 0x00000140; // bits with no meaning to the table

// A shown parent window 500 x 400 and a shown top-level window with a frame,
// each with its handle.
class WindowHandlesFixture : public ::testing::Test {
protected:
    // The child has no parent widget, so it starts as a top-level window. It is heap-held so a
    // test can destroy it with child.reset() while parent lives on.
    void SetUp() override
    {
        parent.resize(500, 400);
        parent.show();
        child = std::make_unique<QWidget>();
        child->resize(120, 80);
        child->show();
        parentHandle = handleOf(&parent);
        childHandle = handleOf(child.get());
    }

    // These cast between the signed value the long calls take and return and the unsigned
    // WindowStyle bits, so the words compare directly with those constants.
    quint32 style() const { return static_cast<quint32>(getWindowLong(childHandle, kStyleIndex)); }
    void setStyle(quint32 bits) { setWindowLong(childHandle, kStyleIndex, static_cast<qint32>(bits)); }

    // parent is declared before child, so members are destroyed in reverse and child goes first. A
    // child a test embedded into parent is then deleted once, by its unique_ptr, and has left
    // parent's children before parent is destroyed.
    QWidget parent;
    std::unique_ptr<QWidget> child;
    // Zero stands for no window, as handleOf(nullptr) and windowOf(0) show in the first test.
    WindowHandle parentHandle = 0;
    WindowHandle childHandle = 0;
};

TEST_F(WindowHandlesFixture, HandlesAreStableNumbersThatResolveThroughTheTable)
{
    EXPECT_NE(childHandle, 0u);
    EXPECT_NE(childHandle, parentHandle);
    // Asking again for the same widget gives the same number, so a handle can be kept and
    // compared.
    EXPECT_EQ(handleOf(child.get()), childHandle);
    EXPECT_EQ(windowOf(childHandle), child.get());
    EXPECT_EQ(handleOf(nullptr), 0u);
    EXPECT_EQ(windowOf(0), nullptr);
}

TEST_F(WindowHandlesFixture, AHandleWhoseWindowIsGoneNamesNothingAndIsNotReused)
{
    const WindowHandle gone = childHandle;
    // Destroying the widget drops it from the table, so the old number resolves to nullptr.
    child.reset();
    EXPECT_EQ(windowOf(gone), nullptr);
    QWidget another;
    // A fresh widget gets a new number, so the stale handle does not come to name the new window.
    EXPECT_NE(handleOf(&another), gone);
}

TEST_F(WindowHandlesFixture, UnknownHandlesDoNothing)
{
    const WindowHandle unknown = 0x7FFFFFF0;
    // On an unknown handle, each call returns its zero or false result and leaves the windows as
    // they were.
    EXPECT_EQ(getWindowLong(unknown, kStyleIndex), 0);
    EXPECT_EQ(setWindowLong(unknown, kStyleIndex, 0x40000000), 0);
    EXPECT_EQ(setParentWindow(unknown, parentHandle), 0u);
    EXPECT_FALSE(setWindowPos(unknown, 0, 1, 2, 3, 4, 0));
    // An unknown parent is no parent: the window stays a top-level window.
    setParentWindow(childHandle, unknown);
    EXPECT_EQ(parentWindow(childHandle), 0u);
    EXPECT_TRUE(child->isWindow());
}

TEST_F(WindowHandlesFixture, StyleWordStartsFromTheWindowKindAndReadsVisibilityLive)
{
    // The first word comes from the kind of window: a top-level window gets OverlappedWindow, plus
    // Visible because it is shown.
    EXPECT_EQ(style(), WindowStyle::OverlappedWindow | WindowStyle::Visible);
    QWidget inner(&parent);
    // A widget made inside parent and not shown yet gets Child alone, with no Visible.
    EXPECT_EQ(static_cast<quint32>(getWindowLong(handleOf(&inner), kStyleIndex)), WindowStyle::Child);
    // Hiding and disabling go through Qt, not through the handle, yet the word follows. Visible
    // and Disabled are therefore read from the widget on each call, not stored.
    child->hide();
    child->setEnabled(false);
    EXPECT_EQ(style(), WindowStyle::OverlappedWindow | WindowStyle::Disabled);
    // An index other than kStyleIndex reads as 0.
    EXPECT_EQ(getWindowLong(childHandle, -20), 0);
}

TEST_F(WindowHandlesFixture, EachStyleBitActsOnTheWindowAndTheOthersAreKept)
{
    // Each case is a style word to write and the Qt state it should produce.
    struct Case {
        const char* what;
        quint32 style;
        bool isWindow, frameless, visible, enabled;
    };
    const Case cases[] = {
        {"framed top-level", WindowStyle::OverlappedWindow | WindowStyle::Visible, true, false, true, true},
        {"no caption, sizing frame", WindowStyle::ThickFrame | WindowStyle::Visible, true, false, true, true},
        {"caption only", WindowStyle::Caption | WindowStyle::Visible, true, false, true, true},
        {"no frame", WindowStyle::SystemMenu | WindowStyle::Visible | kOtherBits, true, true, true, true},
        {"hidden", WindowStyle::OverlappedWindow, true, false, false, true},
        {"disabled", WindowStyle::OverlappedWindow | WindowStyle::Visible | WindowStyle::Disabled, true, false, true,
         false},
        {"child", WindowStyle::Child | WindowStyle::Visible | kOtherBits, false, false, true, true},
        {"child again a top-level", WindowStyle::Visible, true, true, true, true},
    };
    // The child gets parent as its host first, so the Child case has somewhere to embed. The last
    // case then clears Child and the widget is a top-level window again.
    setParentWindow(childHandle, parentHandle);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const quint32 before = style();
        // setWindowLong returns the previous word, so each case also checks that the word written
        // by the case before it was kept whole, other bits included.
        EXPECT_EQ(static_cast<quint32>(setWindowLong(childHandle, kStyleIndex, static_cast<qint32>(c.style))), before);
        EXPECT_EQ(style(), c.style);
        EXPECT_EQ(child->isWindow(), c.isWindow);
        // Frames are checked only on top-level windows. A word with Caption or ThickFrame keeps
        // the frame, while SystemMenu alone, or no frame bits, makes the window frameless.
        if (c.isWindow)
            EXPECT_EQ(child->windowFlags().testFlag(Qt::FramelessWindowHint), c.frameless);
        // parentWidget stays parent in every case, even as a top-level window, so turning Child on
        // and off does not lose the host.
        EXPECT_EQ(child->parentWidget(), &parent);
        EXPECT_EQ(child->isVisible(), c.visible);
        EXPECT_EQ(child->isEnabled(), c.enabled);
    }
}

TEST_F(WindowHandlesFixture, TheChildBitEmbedsOnlyInTheParentAHostSet)
{
    // Without a host the Child bit is only recorded: the widget stays top-level with no parent
    // widget.
    setStyle(WindowStyle::Child | WindowStyle::Visible);
    EXPECT_TRUE(child->isWindow());
    EXPECT_EQ(child->parentWidget(), nullptr);

    // setParentWindow returns the previous parent handle, 0 here. Embedding happens at this point
    // because the Child bit is already set.
    EXPECT_EQ(setParentWindow(childHandle, parentHandle), 0u);
    EXPECT_EQ(parentWindow(childHandle), parentHandle);
    EXPECT_FALSE(child->isWindow());
    EXPECT_EQ(child->parentWidget(), &parent);
    // The widget stays visible across the move into parent.
    EXPECT_TRUE(child->isVisible());

    // Taking the parent away leaves a child window where it is.
    EXPECT_EQ(setParentWindow(childHandle, 0), parentHandle);
    EXPECT_EQ(child->parentWidget(), &parent);
}

TEST_F(WindowHandlesFixture, SetWindowPosPlacesSizesRaisesAndActivatesUnlessTold)
{
    setParentWindow(childHandle, parentHandle);
    setStyle(WindowStyle::Child | WindowStyle::Visible);
    QWidget sibling(&parent);
    sibling.show();
    // children() order serves as the stacking order, with the last child on top. The sibling, made
    // after child joined parent, starts on top.
    ASSERT_EQ(parent.children().last(), &sibling);

    // Insert-after kTopOfStack with no flags moves, sizes and raises child above sibling, and
    // activates it.
    EXPECT_TRUE(setWindowPos(childHandle, kTopOfStack, 200, 30, 400, 300, 0));
    EXPECT_EQ(child->geometry(), QRect(200, 30, 400, 300));
    EXPECT_EQ(parent.children().last(), child.get());
    // Activation takes effect once events are processed, and the active window is child's
    // top-level window, parent.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &parent);

    struct Case {
        const char* what;
        quint32 flags;
        QRect geometry;
    };
    // Each case resets to 200,30 400x300 and then asks for 7,8 50x60 with the case's flags. NoMove
    // keeps 200,30 and takes the new size, and NoSize keeps 400x300 and takes the new place.
    const Case cases[] = {
        {"no move", WindowPosFlag::NoMove, QRect(200, 30, 50, 60)},
        {"no size", WindowPosFlag::NoSize, QRect(7, 8, 400, 300)},
        {"neither", WindowPosFlag::NoMove | WindowPosFlag::NoSize, QRect(200, 30, 400, 300)},
        {"negative size", 0, QRect(7, 8, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setWindowPos(childHandle, 0, 200, 30, 400, 300, WindowPosFlag::NoActivate);
        // A zero-width expected geometry marks the negative size case: width -5 and height -1 come
        // out as 0 x 0 at 7, 8.
        if (c.geometry.width() == 0)
            setWindowPos(childHandle, 0, 7, 8, -5, -1, WindowPosFlag::NoActivate);
        else
            setWindowPos(childHandle, 0, 7, 8, 50, 60, c.flags | WindowPosFlag::NoActivate);
        EXPECT_EQ(child->geometry(), c.geometry);
    }

    // Behind a sibling, to the bottom, and left where it is.
    setWindowPos(childHandle, handleOf(&sibling), 0, 0, 0, 0, WindowPosFlag::NoMove | WindowPosFlag::NoSize);
    // Passing sibling as insert-after puts child below it, leaving sibling last again.
    EXPECT_EQ(parent.children().last(), &sibling);
    // NoZOrder makes kTopOfStack be ignored, so sibling stays on top.
    setWindowPos(childHandle, kTopOfStack, 0, 0, 0, 0, WindowPosFlag::NoMove | WindowPosFlag::NoSize |
                                                         WindowPosFlag::NoZOrder);
    EXPECT_EQ(parent.children().last(), &sibling);
    // kBottomOfStack moves sibling to the front of children().
    setWindowPos(handleOf(&sibling), kBottomOfStack, 0, 0, 0, 0, WindowPosFlag::NoMove | WindowPosFlag::NoSize);
    EXPECT_EQ(parent.children().first(), &sibling);

    // With NoMove and NoSize the zero place and size are not applied, so HideWindow and ShowWindow
    // change visibility alone.
    setWindowPos(childHandle, 0, 0, 0, 0, 0, WindowPosFlag::NoMove | WindowPosFlag::NoSize | WindowPosFlag::HideWindow);
    EXPECT_FALSE(child->isVisible());
    setWindowPos(childHandle, 0, 0, 0, 0, 0, WindowPosFlag::NoMove | WindowPosFlag::NoSize | WindowPosFlag::ShowWindow);
    EXPECT_TRUE(child->isVisible());
}

} // namespace
