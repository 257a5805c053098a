/*
 * Tests a tab button built from a left, middle and right picture slice with a caption label over
 * them, drawn in one of three looks: Normal, Hover or Selected. The fixture drives mouse moves,
 * presses and releases through a faked cursor. It advances the hover timer on a faked clock, so
 * each poll of the cursor runs at a known moment. Sizes are set in twips through the form's
 * extender; at 15 twips per pixel, 1500 twips gives the 100-pixel width that the layout
 * expectations are traced from. The last test builds its own form to check loading from and
 * writing to a property bag.
 */
#include "controls/chrome/kpWinTab.h"
#include "controls/library/HandPicture.h"
#include "platform/core/OleColor.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/Form.h"
#include "tests/support/FakeServices.h"
#include "tests/support/CursorMouse.h"
#include "tests/support/MouseDriver.h"

#include <gtest/gtest.h>

using kpcontrols::kpWinTab;
using platform::OleColor;
using platform::Variant;
using testsupport::MouseDriver;
namespace com = platform::com;
namespace wintab = kpcontrols::wintab;

namespace {

// A tab button sited on a shown form at (10, 10), 100 pixels wide, with the
// clock, the cursor and event dispatch faked; its clicks are counted.
class WinTabFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(400, 200);
        form.show();
        tab = new kpWinTab;
        // Wraps the tab as a COM object so the form can site it under the name kpWT and hand back
        // the extender used to move it and hook its events.
        object = com::Ref<com::Object>(static_cast<com::Control*>(tab));
        ext = form.siteControl(object, QStringLiteral("kpWT"));
        // Left, top, width and height in twips: 150 is 10 pixels and 1500 is 100, while the 600
        // asked for as height is not kept, as the layout test shows.
        ext->move(150, 150, 1500, 600);
        window = tab->window();
        // The cursor mouse needs the tab's window, so std::optional lets it be built only here,
        // after siting.
        mouse.emplace(fake, window);
        // Only Click among the events raised on the tab's event interface is counted.
        ext->onEvent(kpWinTab::kEventInterfaceId, [this](com::MemberId n, com::Arguments&) {
            if (n == kpWinTab::Click)
                ++clicks;
        });
        // Parks the faked cursor well outside the tab, so no poll finds it inside until a test
        // moves it.
        fake.setCursorPos(QPoint(-100, -100));
    }

    // Moves the faked cursor to a point in tab coordinates, then advances the faked clock by
    // exactly one hover-timer interval, so the cursor poll runs once at that position.
    void tickWithCursorAt(QPoint local)
    {
        mouse->cursorAt(local);
        fake.advance(tab->hoverTimer().interval());
    }

    testsupport::FakeServices fake;
    platform::forms::Form form;
    kpWinTab* tab = nullptr;
    com::Ref<com::Object> object;
    platform::forms::Extender* ext = nullptr;
    QWidget* window = nullptr;
    std::optional<testsupport::CursorMouse> mouse;
    int clicks = 0;
};

} // namespace

// A new tab carries its designed defaults rather than ambient ones: caption, grey colour, Tahoma
// 8.25, unselected, and a window 24 pixels high.
TEST_F(WinTabFixture, ANewTabShowsTheNormalLookAndTheDesignedCaption)
{
    EXPECT_EQ(tab->shownLook(), wintab::Normal);
    EXPECT_EQ(tab->leftPart().picture(), wintab::leftSlice(wintab::Normal));
    EXPECT_EQ(tab->caption(), "kpWinTab");
    EXPECT_EQ(tab->foreColor(), OleColor(0x808080));
    EXPECT_EQ(tab->font().family(), "Tahoma");
    EXPECT_DOUBLE_EQ(tab->font().pointSizeF(), 8.25);
    EXPECT_FALSE(tab->value());
    EXPECT_EQ(window->height(), 24);
}

// Whatever height is asked, it becomes 360 twips (24 pixels). Both ends are 6 pixels wide, the
// right end sits at width - 6 and the middle fills width - 12 between them. For 100 pixels that is
// right at 94 and middle 88; at 12 pixels (180 twips) the ends meet and the middle is 0.
TEST_F(WinTabFixture, LayoutFixesTheHeightAndPlacesTheSlicesAndTheCaption)
{
    struct Case {
        const char* what;
        double widthTwips, heightTwips;
        int rightLeft, centerWidth;
    };
    const Case cases[] = {
        {"100 pixels", 1500, 600, 94, 88},
        {"exactly both ends", 180, 360, 6, 0},
        {"40 pixels", 600, 2000, 34, 28},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ext->move(0, 0, c.widthTwips, c.heightTwips);
        EXPECT_EQ(ext->height(), 360);
        EXPECT_EQ(tab->leftPart().bounds(), QRect(0, 0, 6, 24));
        EXPECT_EQ(tab->rightPart().bounds(), QRect(c.rightLeft, 0, 6, 24));
        EXPECT_EQ(tab->centerPart().bounds(), QRect(6, 0, c.centerWidth, 24));
    }
}

// A negative middle width is not applied: the middle keeps the 88 pixels from the fixture's
// 100-pixel layout, while the right end still moves to 10 - 6 = 4.
TEST_F(WinTabFixture, ANarrowTabKeepsTheMiddlePieceWhereItWas)
{
    ext->move(0, 0, 150, 360); // 10 pixels: the middle would be -2 wide
    EXPECT_EQ(tab->centerPart().bounds(), QRect(6, 0, 88, 24));
    EXPECT_EQ(tab->rightPart().left(), 4);
}

// The label's left is 50 - width / 2, rounded, which centres it on the 100-pixel tab, and its
// vertical centre lies at 12 of 24. A caption wider than the 88-pixel middle is pinned at x = 6,
// just past the left end.
TEST_F(WinTabFixture, CaptionIsCentredAndAWideOneStartsAfterTheLeftEnd)
{
    const auto& label = tab->captionPart();
    tab->setCaption(QStringLiteral("Ed"));
    const int expectedLeft = static_cast<int>(std::lrint(50 - label.width() / 2.0));
    EXPECT_NEAR(label.left(), expectedLeft, 1);
    EXPECT_NEAR(label.top() + label.height() / 2.0, 12, 1);

    tab->setCaption(QStringLiteral("A caption far wider than the button itself"));
    ASSERT_GT(label.width(), 88);
    EXPECT_EQ(label.left(), 6);
}

// Setting the caption or the whole font centres the label again; setting a font member or the
// colour leaves it where it is. A 14-point font widens the label, so its centred left moves
// leftward. Of the bold member and the colour, only the ForeColor put notifies the form.
TEST_F(WinTabFixture, OnlyCaptionAndFontCentreTheCaptionAgain)
{
    const auto& label = tab->captionPart();
    tab->setCaption(QStringLiteral("Editor"));
    const int centred = label.left();
    const qsizetype before = form.changedProperties().size();
    tab->setCaptionBold(true); // a font member: no layout, no notification
    EXPECT_EQ(label.left(), centred);
    EXPECT_TRUE(tab->font().bold());
    tab->setForeColor(OleColor(0x0000FF));
    EXPECT_EQ(label.left(), centred);
    EXPECT_EQ(form.changedProperties().mid(before), QStringList{"ForeColor"});

    QFont big = tab->font();
    big.setPointSize(14);
    tab->setFont(big);
    EXPECT_NEAR(label.left(), std::lrint(50 - label.width() / 2.0), 1);
    EXPECT_LT(label.left(), centred);
}

// A press shows Normal and keeps it while the button is down; a release over the tab shows Hover.
// At a poll, column 100 still counts as inside and 101 does not. A selected tab shows Hover while
// the cursor is over it and falls back to Selected, not Normal, when the cursor leaves. A right
// press dims the tab like a left one.
TEST_F(WinTabFixture, LooksFollowTheMouseAndTheSelectedFlag)
{
    struct Step {
        const char* what;
        std::function<void()> action;
        wintab::Look look;
    };
    const std::vector<Step> steps = {
        {"move over", [&] { mouse->moveTo({50, 12}); }, wintab::Hover},
        {"press", [&] { mouse->pressAt({50, 12}); }, wintab::Normal},
        {"moves while pressed", [&] { mouse->moveTo({51, 12}, Qt::LeftButton); }, wintab::Normal},
        {"release", [&] { mouse->releaseAt({50, 12}); }, wintab::Hover},
        {"tick inside", [&] { tickWithCursorAt({99, 23}); }, wintab::Hover},
        {"tick on the edge column", [&] { tickWithCursorAt({100, 12}); }, wintab::Hover},
        {"tick outside", [&] { tickWithCursorAt({101, 12}); }, wintab::Normal},
        {"move over again", [&] { mouse->moveTo({50, 12}); }, wintab::Hover},
        {"selected while hovering", [&] { tab->setValue(true); }, wintab::Selected},
        {"hover again", [&] { mouse->moveTo({52, 12}); }, wintab::Hover},
        {"leave when selected", [&] { tickWithCursorAt({-2, 12}); }, wintab::Selected},
        {"right press", [&] { mouse->pressAt({50, 12}, Qt::RightButton); }, wintab::Normal},
        {"right release", [&] { mouse->releaseAt({50, 12}, Qt::RightButton); }, wintab::Hover},
        {"deselected", [&] { tab->setValue(false); }, wintab::Normal},
    };
    // Each step checks that all three slices show the pictures of the expected look, not only the
    // look value.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.action();
        EXPECT_EQ(tab->shownLook(), s.look);
        EXPECT_EQ(tab->leftPart().picture(), wintab::leftSlice(s.look));
        EXPECT_EQ(tab->centerPart().picture(), wintab::centerSlice(s.look));
        EXPECT_EQ(tab->rightPart().picture(), wintab::rightSlice(s.look));
    }
}

// A press runs the faked pending-event dispatch exactly once and starts no spin-wait, and the
// release still completes it into a Click.
TEST_F(WinTabFixture, APressLetsPendingEventsRunOnceWithoutAHold)
{
    int dispatched = 0;
    fake.onDoEvents = [&] { ++dispatched; };
    mouse->pressAt({50, 12});
    EXPECT_EQ(dispatched, 1);
    EXPECT_TRUE(fake.spins().empty());
    mouse->releaseAt({50, 12});
    EXPECT_EQ(clicks, 1);
}

// A press and release on either end, on the middle or on the caption counts as one Click; dragging
// off the tab before releasing counts none.
TEST_F(WinTabFixture, ClickComesFromTheRuntimesClickOnASliceOrTheCaption)
{
    struct Case {
        const char* what;
        QPoint press, release;
        int clicks;
    };
    const Case cases[] = {
        {"left end", {2, 12}, {2, 12}, 1},
        {"middle", {20, 3}, {20, 3}, 1},
        {"caption", {50, 12}, {50, 12}, 1},
        {"right end", {97, 12}, {97, 12}, 1},
        {"press, leave, release", {50, 12}, {150, 12}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        // Moves the faked clock on by 1000 between cases, so no case's press lands at the same
        // moment as the previous release.
        fake.advance(1000);
        mouse->moveTo(c.press);
        mouse->pressAt(c.press);
        if (c.release != c.press)
            mouse->moveTo(c.release, Qt::LeftButton);
        mouse->releaseAt(c.release);
        EXPECT_EQ(clicks, c.clicks);
    }
    // Released outside: the hover look, then the resting look at the next tick.
    EXPECT_EQ(tab->shownLook(), wintab::Hover);
    fake.advance(tab->hoverTimer().interval());
    EXPECT_EQ(tab->shownLook(), wintab::Normal);
}

// While hovering, pointer 99 with the hand picture as icon is set both on the host form and on the
// tab, and the hover timer runs. The first poll that finds the cursor outside resets both pointers
// to 0 and stops the timer.
TEST_F(WinTabFixture, HoverPutsTheHandOnTheHostUntilTheCursorLeaves)
{
    mouse->moveTo({50, 12});
    EXPECT_EQ(form.mousePointer(), 99);
    EXPECT_EQ(form.mouseIcon(), kpcontrols::handPicture());
    EXPECT_EQ(tab->mousePointer(), 99); // over the tab itself too
    EXPECT_EQ(tab->mouseIcon(), kpcontrols::handPicture());
    EXPECT_TRUE(tab->hoverTimer().isRunning());
    tickWithCursorAt({120, 12});
    EXPECT_EQ(form.mousePointer(), 0);
    EXPECT_EQ(tab->mousePointer(), 0);
    EXPECT_FALSE(tab->hoverTimer().isRunning());
}

// While the button is held, a move does not put the hand back on the form, whose pointer stays at
// the 0 just set, and a poll outside does not replace the pressed Normal look.
TEST_F(WinTabFixture, WhilePressedTheHoverAndThePollChangeNothing)
{
    mouse->pressAt({50, 12});
    form.setMousePointer(0);
    mouse->moveTo({55, 12}, Qt::LeftButton);
    EXPECT_EQ(form.mousePointer(), 0);
    tickWithCursorAt({300, 12});
    EXPECT_EQ(tab->shownLook(), wintab::Normal);
}

// Each put through the extender, including the by-reference font put, notifies the form with the
// property's name in call order; get then returns the values put.
TEST_F(WinTabFixture, EveryPutNotifiesItsName)
{
    const qsizetype before = form.changedProperties().size();
    ext->put(kpWinTab::idCaption, Variant(QStringLiteral("A")));
    ext->putRef(kpWinTab::idFont, Variant(QFont(QStringLiteral("Arial"), 9)));
    ext->put(kpWinTab::idForeColor, Variant::fromValue(OleColor(0x123456)));
    ext->put(kpWinTab::idValue, Variant(true));
    EXPECT_EQ(form.changedProperties().mid(before), (QStringList{"Caption", "Font", "ForeColor", "Value"}));
    EXPECT_EQ(ext->get(kpWinTab::idCaption).toString(), "A");
    EXPECT_TRUE(ext->get(kpWinTab::idValue).toBool());
}

// The stored keys are written in lower case and are still read. A stored true Value sets value(),
// but the look stays Normal. The absent font falls back to the form's ambient Courier and is not
// written back, while Caption, Value and ForeColor are written.
TEST(WinTabSettings, StoredSettingsRoundTripAndAStoredValueShowsTheNormalLook)
{
    testsupport::FakeServices fake;
    platform::forms::Form form;
    // The ambient font is set before siting, so the tab's load sees it.
    form.setAmbientFont(QFont(QStringLiteral("Courier"), 11));

    platform::PropertyBag stored;
    stored.writeProperty(QStringLiteral("value"), Variant(true));
    stored.writeProperty(QStringLiteral("caption"), Variant(QStringLiteral("Editor")));
    stored.writeProperty(QStringLiteral("forecolor"), Variant::fromValue(OleColor(0xFF)));
    // The settings are registered under kpWT before the tab is sited with that name, so siting
    // loads them.
    form.setStoredSettings(QStringLiteral("kpWT"), -1, stored);
    auto* tab = new kpWinTab;
    com::Ref<com::Object> object(static_cast<com::Control*>(tab));
    form.siteControl(object, QStringLiteral("kpWT"));
    EXPECT_TRUE(tab->value());
    EXPECT_EQ(tab->shownLook(), wintab::Normal);
    EXPECT_EQ(tab->caption(), "Editor");
    EXPECT_EQ(tab->font().family(), "Courier"); // absent: the ambient font
    EXPECT_EQ(tab->foreColor(), OleColor(0xFF));

    platform::PropertyBag written;
    tab->runWriteProperties(written);
    EXPECT_EQ(written.readProperty(QStringLiteral("Caption")).toString(), "Editor");
    EXPECT_TRUE(written.readProperty(QStringLiteral("Value")).toBool());
    EXPECT_FALSE(written.readProperty(QStringLiteral("Font")).isValid());
    EXPECT_EQ(platform::toOleColor(written.readProperty(QStringLiteral("ForeColor"))), OleColor(0xFF));

    // A new tab writes its designed caption font and colour, which differ
    // from the stored defaults, and nothing else.
    kpWinTab fresh;
    // Initialises the designed defaults directly, with no form and no stored settings, before
    // writing.
    fresh.runInitProperties();
    platform::PropertyBag designed;
    fresh.runWriteProperties(designed);
    EXPECT_FALSE(designed.readProperty(QStringLiteral("Caption")).isValid());
    EXPECT_FALSE(designed.readProperty(QStringLiteral("Value")).isValid());
    EXPECT_EQ(platform::toOleColor(designed.readProperty(QStringLiteral("ForeColor"))), OleColor(0x808080));
}
