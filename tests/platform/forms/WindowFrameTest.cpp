/*
 * Checks WindowFrame, which surrounds a client widget with a border and scroll bars, through
 * scroll-info calls (getScrollInfo, setScrollInfo, showScrollBar) and flat scroll-bar calls.
 * Framed builds a 200 x 100 frame around a new client. The cases cover clamping of the position,
 * how the border and shown bars narrow the client, bar actions reported to a WindowHook without
 * moving the bar, the switch for flat-bar availability, and a UserControl built with a frame.
 */
#include "platform/core/RuntimeError.h"
#include "platform/forms/ScrollBars.h"
#include "platform/forms/UserControl.h"
#include "platform/forms/WindowFrame.h"
#include "platform/forms/WindowHook.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;
using namespace platform::forms;

namespace {

struct Framed {
    std::unique_ptr<WindowFrame> frame;
    QWidget* client;
    Framed() : client(new QWidget)
    {
        frame = std::make_unique<WindowFrame>(client);
        frame->resize(200, 100);
    }
};

// Reads the range, page, position and track position of one bar, and fails the test if the widget
// answers for no such bar.
ScrollInfo infoOf(QWidget* w, int bar)
{
    ScrollInfo info;
    info.fMask = ScrollInfoMask::Range | ScrollInfoMask::Page | ScrollInfoMask::Pos | ScrollInfoMask::TrackPos;
    EXPECT_TRUE(getScrollInfo(w, bar, info));
    return info;
}

// Only the fields named in mask are applied. A Pos call passes zeros for the range, yet the range
// of 10 survives to the check after the loop.
void setInfo(QWidget* w, int bar, quint32 mask, int nMin, int nMax, quint32 page, int pos)
{
    ScrollInfo info;
    info.fMask = mask;
    info.nMin = nMin;
    info.nMax = nMax;
    info.nPage = page;
    info.nPos = pos;
    setScrollInfo(w, bar, info, true);
}

} // namespace

TEST(WindowScrollBars, KeepThePositionUpToMaxLessPagePlusOne)
{
    struct Case {
        int nMax;
        quint32 page;
        int asked;
        int kept;
    };
    // The highest position is nMax - page + 1, and nothing goes below 0. With nMax 3 and page 5,
    // the range 0..3 holds 4 values, so the page shrinks to 4 and the highest is 3 - 4 + 1 = 0;
    // the asked 2 becomes 0.
    const Case cases[] = {
        {10, 5, 100, 6},   // highest = 10 - 5 + 1
        {10, 5, -3, 0},
        {10, 0, 100, 10},  // no page: the maximum itself
        {3, 5, 2, 0},      // a page wider than the range: the page shrinks to the range
        {10, 1, 10, 10},
    };
    Framed f;
    for (const auto& c : cases) {
        // Labels each case by nMax and page, for example 1005 for nMax 10 and page 5.
        SCOPED_TRACE(c.nMax * 100 + int(c.page));
        setInfo(f.frame.get(), ScrollBarId::Vertical, ScrollInfoMask::Range | ScrollInfoMask::Page, 0, c.nMax, c.page, 0);
        setInfo(f.frame.get(), ScrollBarId::Vertical, ScrollInfoMask::Pos, 0, 0, 0, c.asked);
        EXPECT_EQ(infoOf(f.frame.get(), ScrollBarId::Vertical).nPos, c.kept);
    }
    // The client area answers for its window, another widget does not.
    EXPECT_EQ(infoOf(f.client, ScrollBarId::Vertical).nMax, 10);
    QWidget plain;
    ScrollInfo none;
    EXPECT_FALSE(getScrollInfo(&plain, ScrollBarId::Vertical, none));
    EXPECT_FALSE(showScrollBar(&plain, ScrollBarId::Vertical, true));
}

TEST(WindowScrollBars, ShownBarsAndTheBorderNarrowTheClientArea)
{
    struct Case {
        int border;
        bool horizontal;
        bool vertical;
        QRect client;
    };
    const Case cases[] = {
        {0, false, false, {0, 0, 200, 100}},
        {1, false, false, {2, 2, 196, 96}},
        {0, false, true, {0, 0, 183, 100}},
        {1, true, true, {2, 2, 179, 79}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.border * 100 + c.horizontal * 10 + c.vertical);
        Framed f;
        f.frame->setBorderStyle(c.border);
        showScrollBar(f.frame.get(), ScrollBarId::Horizontal, c.horizontal);
        showScrollBar(f.frame.get(), ScrollBarId::Vertical, c.vertical);
        EXPECT_EQ(f.client->geometry(), c.client);
        EXPECT_EQ(f.frame->isScrollBarShown(ScrollBarId::Vertical), c.vertical);
    }
}

TEST(WindowScrollBars, ActionsReachTheWindowAndNeverMoveTheBar)
{
    Framed f;
    f.frame->show();
    setInfo(f.frame.get(), ScrollBarId::Vertical, ScrollInfoMask::Range | ScrollInfoMask::Page, 0, 20, 5, 0);
    showScrollBar(f.frame.get(), ScrollBarId::Vertical, true);
    std::vector<std::pair<int, int>> seen;
    int trackSeen = -1;
    // The filter passes only vertical-scroll messages, and only after delivery. The callback
    // records each scroll code with the message id, and on a thumb track it reads the track
    // position while the message is handled.
    WindowHook hook(
        f.frame.get(),
        [&](bool, bool&, qint32&, QWidget* w, WindowMessage& m) {
            seen.emplace_back(lowWord(m.wParam), m.id);
            if (lowWord(m.wParam) == ScrollCode::ThumbTrack)
                trackSeen = infoOf(w, ScrollBarId::Vertical).nTrackPos;
        },
        [](quint32 id, bool before) { return !before && id == WindowMessageId::VScroll; });

    FrameScrollBar* bar = f.frame->scrollBar(ScrollBarId::Vertical);
    struct Case {
        QAbstractSlider::SliderAction action;
        int code;
    };
    const Case cases[] = {
        {QAbstractSlider::SliderSingleStepAdd, ScrollCode::LineDown},
        {QAbstractSlider::SliderSingleStepSub, ScrollCode::LineUp},
        {QAbstractSlider::SliderPageStepAdd, ScrollCode::PageDown},
        {QAbstractSlider::SliderPageStepSub, ScrollCode::PageUp},
        {QAbstractSlider::SliderToMinimum, ScrollCode::Top},
        {QAbstractSlider::SliderToMaximum, ScrollCode::Bottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        seen.clear();
        // Each action yields exactly one message with the matching code. The stored position and
        // the bar itself stay at 0, since moving the bar is left to the window's own code.
        bar->triggerAction(c.action);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0], std::make_pair(c.code, int(WindowMessageId::VScroll)));
        EXPECT_EQ(infoOf(f.frame.get(), ScrollBarId::Vertical).nPos, 0);
        EXPECT_EQ(bar->value(), 0);
    }
    // A thumb drag hands the track position; the position stays.
    seen.clear();
    // Dragging the thumb reports ThumbTrack with track position 7, read during the message, while
    // nPos stays 0.
    bar->setSliderDown(true);
    bar->setSliderPosition(7);
    EXPECT_EQ(trackSeen, 7);
    EXPECT_EQ(infoOf(f.frame.get(), ScrollBarId::Vertical).nPos, 0);
}

TEST(FlatScrollBars, UnavailableRaisesAndPlainBarsStillWork)
{
    Framed f;
    EXPECT_TRUE(initializeFlatScrollBars(f.frame.get()));
    EXPECT_TRUE(f.frame->flatScrollBars());
    EXPECT_TRUE(flatSetScrollProp(f.frame.get(), FlatScrollProperty::HorizontalStyle, FlatScrollStyle::Encarta, true));
    EXPECT_EQ(f.frame->scrollBar(ScrollBarId::Horizontal)->flatStyle(), FlatScrollStyle::Encarta);
    EXPECT_TRUE(uninitializeFlatScrollBars(f.frame.get()));
    EXPECT_FALSE(f.frame->flatScrollBars());

    // The switch takes no window, so it is turned back on before the test ends. While it is off,
    // initialising raises 453.
    setFlatScrollBarsAvailable(false);
    try {
        initializeFlatScrollBars(f.frame.get());
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), 453);
    }
    setFlatScrollBarsAvailable(true);
    // Plain bars still take a range after the failed initialise.
    setInfo(f.frame.get(), ScrollBarId::Horizontal, ScrollInfoMask::Range | ScrollInfoMask::Page, 0, 9, 5, 0);
    EXPECT_EQ(infoOf(f.frame.get(), ScrollBarId::Horizontal).nMax, 9);
}

TEST(FramedUserControl, TheFrameIsTheWindowAndTheClientItsScale)
{
    UserControl plain;
    // Without a frame, the control's window is its drawing surface.
    EXPECT_EQ(plain.window(), plain.surface());
    EXPECT_EQ(plain.frame(), nullptr);

    UserControl framed(std::nullopt, UserControl::WindowKind::Framed);
    ASSERT_NE(framed.frame(), nullptr);
    EXPECT_EQ(framed.window(), framed.frame());
    // 3000 x 1500 twips is 200 x 100 pixels. Border 1 removes 2 pixels per side, leaving a scale
    // of 196 x 96.
    framed.setExtent(3000, 1500);  // 200 x 100 pixels
    framed.setBorderStyle(1);
    EXPECT_EQ(framed.borderStyle(), 1);
    EXPECT_EQ(framed.scaleWidth(), 196);
    EXPECT_EQ(framed.scaleHeight(), 96);
    showScrollBar(framed.window(), ScrollBarId::Vertical, true);
    // A shown vertical bar narrows the client, and with it the scale width, by kScrollBarExtent.
    EXPECT_EQ(framed.scaleWidth(), 196 - WindowFrame::kScrollBarExtent);
}
