/*
 * Checks the title bar control sited on a shown form: its fixed height and minimum width, and
 * where its glyph, caption, shadow and border fall. It also covers the glyph's hover and the left
 * click that unloads the host, the mouse and key events it raises, how colour and text puts reach
 * its two labels, and which settings it reads and saves. The fixture logs each event as its member
 * number followed by its arguments as text.
 */
#include "controls/chrome/kpTitleBar.h"

#include "platform/core/OleColor.h"
#include "platform/forms/Form.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using kpcontrols::kpTitleBar;
using platform::OleColor;
using platform::PropertyBag;
using platform::Variant;
using testsupport::MouseDriver;
namespace com = platform::com;
namespace forms = platform::forms;

namespace {

// A title bar 583 x 25 pixels on a shown form at (0, 0); its events are
// recorded with their arguments.
class TitleBarHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(700, 200);
        form.show();
        bar = new kpTitleBar;
        ext = form.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(bar)), QStringLiteral("tb"));
        ext->move(0, 0, 8745, 375);
        ext->onEvent(kpTitleBar::kEventInterfaceId, [this](com::MemberId n, com::Arguments& args) {
            std::string line = std::to_string(n);
            for (const Variant& a : args)
                line += " " + a.toString().toStdString();
            events.push_back(line);
        });
        window = bar->window();
        // The cursor starts outside every window, so a hover poll that fires by accident sees it
        // away from the glyph.
        fake.setCursorPos(QPoint(-100, -100));
    }

    // On the glyph, x pixels from its left edge.
    QPoint onGlyph(int x = 10) const { return {bar->glyph().left() + x, bar->glyph().top() + 10}; }
    // Converts a point in the bar's window to screen coordinates, which is what the hover poll
    // reads.
    void cursorAt(QPoint local) { fake.setCursorPos(window->mapToGlobal(local)); }

    testsupport::FakeServices fake;
    forms::Form form;
    kpTitleBar* bar = nullptr;
    forms::Extender* ext = nullptr;
    QWidget* window = nullptr;
    std::vector<std::string> events;
};

} // namespace

// The height is forced to 375 twips whatever is asked, and the width cannot drop below 1500 twips,
// i.e. 100 pixels: 1000 is widened to 1500, and exactly 1500 is kept.
TEST_F(TitleBarHost, LayoutKeepsTheHeightAndTheMinimumWidth)
{
    struct Case {
        const char* name;
        double width, height;
        double expectWidth;
    };
    const Case cases[] = {
        {"taller asked", 8745, 600, 8745},
        {"narrower than 100 pixels", 1000, 375, 1500},
        {"exactly 100 pixels", 1500, 375, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ext->move(0, 0, c.width, c.height);
        EXPECT_EQ(ext->height(), 375);
        EXPECT_EQ(ext->width(), c.expectWidth);
    }
}

TEST_F(TitleBarHost, PartsOfA583By25Bar)
{
    ext->move(0, 0, 8745, 375);
    // The glyph's left edge is 26 pixels in from the bar's 583-pixel right edge.
    EXPECT_EQ(bar->glyph().left(), 557);
    EXPECT_EQ(bar->glyph().top(), 0); // 12.5 - 12 = 0.5 goes to the even 0
    EXPECT_EQ(bar->hoverGlyph().bounds(), bar->glyph().bounds());
    EXPECT_EQ(bar->captionPart().left(), 8);
    // The shadow lies one pixel left of the caption and one row below it.
    EXPECT_EQ(bar->shadowPart().left(), 7);
    EXPECT_EQ(bar->shadowPart().top(), bar->captionPart().top() + 1);
    EXPECT_EQ(bar->borderPart().bounds(), QRect(0, 0, 583, 25));
    // The caption lies above its shadow, and Alignment acts in the span up
    // to the glyph.
    EXPECT_EQ(window->findChildren<QWidget*>().size(), 0);
    const auto& parts = bar->surface()->parts();
    EXPECT_EQ(parts.front(), &bar->captionPart());
    EXPECT_GT(bar->captionPart().width(), 500);
}

// Pointer 2 is the host's own value. The glyph hover shows the hover glyph and polls, but never
// changes the form's pointer.
TEST_F(TitleBarHost, GlyphHoverEndsOffTheGlyphAndLeavesTheHostPointer)
{
    form.setMousePointer(2);
    cursorAt(onGlyph());
    MouseDriver::move(window, onGlyph());
    EXPECT_TRUE(bar->hoverGlyph().isVisible());
    EXPECT_TRUE(bar->hoverTimer().isRunning());
    // A poll while the cursor is still over the glyph keeps both the hover and the timer.
    fake.advance(bar->hoverTimer().interval());
    EXPECT_TRUE(bar->hoverGlyph().isVisible());
    // Off the glyph, though still over the bar.
    cursorAt({300, 10});
    fake.advance(bar->hoverTimer().interval());
    EXPECT_FALSE(bar->hoverGlyph().isVisible());
    EXPECT_FALSE(bar->hoverTimer().isRunning());
    EXPECT_EQ(form.mousePointer(), 2);
}

// Each case builds its own form, so one case's unload does not affect the next. The press is
// always 10 pixels into the glyph, and only a left press marks the glyph pressed. The release
// unloads only inside the glyph with its right edge counted: 24 pixels in still unloads, 25 does
// not.
TEST_F(TitleBarHost, LeftClickOnTheGlyphUnloadsTheHost)
{
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPoint release;
        bool unloads;
    };
    const Case cases[] = {
        {"left inside", Qt::LeftButton, {10, 10}, true},
        {"column x = left + width", Qt::LeftButton, {24, 10}, true},
        {"one column further", Qt::LeftButton, {25, 10}, false},
        {"right button", Qt::RightButton, {10, 10}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        forms::Form host;
        host.show();
        auto* glyphBar = new kpTitleBar;
        auto* e = host.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(glyphBar)), QStringLiteral("tb"));
        e->move(0, 0, 8745, 375);
        QWidget* w = glyphBar->window();
        const QPoint at(glyphBar->glyph().left() + 10, 10);
        const QPoint release(glyphBar->glyph().left() + c.release.x(), c.release.y());
        fake.setCursorPos(w->mapToGlobal(at));
        MouseDriver::press(w, at, c.button);
        EXPECT_EQ(glyphBar->isGlyphPressed(), c.button == Qt::LeftButton);
        fake.setCursorPos(w->mapToGlobal(release));
        MouseDriver::release(w, release, c.button);
        EXPECT_EQ(host.isUnloaded(), c.unloads);
    }
}

// The point (400, 23) is below both labels, so the bar's surface takes the input. It reports one
// entry each for the move, press and release in that order, then one more, with 2 for the right
// button and coordinates in pixels. Input over the caption label raises nothing.
TEST_F(TitleBarHost, SurfaceInputReachesTheHostInPixelsTheCaptionsDoesNot)
{
    const QPoint bare(400, 23); // below both labels, which reach the glyph
    MouseDriver::move(window, bare);
    MouseDriver::press(window, bare, Qt::RightButton);
    MouseDriver::release(window, bare, Qt::RightButton);
    EXPECT_EQ(events, (std::vector<std::string>{"7 0 0 400 23", "6 2 0 400 23", "8 2 0 400 23", "1"}));
    events.clear();
    const QPoint onCaption(bar->captionPart().left() + 5, bar->captionPart().top() + 5);
    MouseDriver::move(window, onCaption);
    MouseDriver::click(window, onCaption);
    EXPECT_TRUE(events.empty());

    // Key entries carry 66, the key code of Key_B; the two entries with a second argument give
    // shift as 1.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"));
    QCoreApplication::sendEvent(window, &down);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_B, Qt::ShiftModifier, QStringLiteral("B"));
    QCoreApplication::sendEvent(window, &up);
    EXPECT_EQ(events, (std::vector<std::string>{"3 66 1", "4 66", "5 66 1"}));
}

// ForeColor changes only the caption label and ShadowColor only the shadow, but Caption and
// Alignment are copied to the shadow as well.
TEST_F(TitleBarHost, ColourSettersReachOnlyTheirLabel)
{
    ext->put(kpTitleBar::idForeColor, Variant::fromValue(OleColor(0x0000FF)));
    EXPECT_EQ(bar->captionPart().foreColor(), OleColor(0x0000FF));
    EXPECT_EQ(bar->shadowPart().foreColor(), OleColor(0xFFFFFF));
    ext->put(kpTitleBar::idShadowColor, Variant::fromValue(OleColor(0x00FF00)));
    EXPECT_EQ(bar->shadowPart().foreColor(), OleColor(0x00FF00));
    EXPECT_EQ(bar->captionPart().foreColor(), OleColor(0x0000FF));
    ext->put(kpTitleBar::idCaption, Variant(QStringLiteral("Settings")));
    ext->put(kpTitleBar::idAlignment, Variant(qint16(2)));
    EXPECT_EQ(bar->shadowPart().caption(), "Settings");
    EXPECT_EQ(bar->shadowPart().alignment(), 2);
    // MousePointer 9 maps to Qt's horizontal sizing cursor on the bar's window and is reported to
    // the host as a changed property.
    ext->put(kpTitleBar::idMousePointer, Variant(qint16(9)));
    EXPECT_EQ(window->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_EQ(form.changedProperties().last(), "MousePointer");
}

// An empty stored bag leaves every property at its stored default, and the image stays null.
TEST_F(TitleBarHost, StoredSettingsAgainstTheDesign)
{
    PropertyBag empty;
    form.setStoredSettings(QStringLiteral("stored"), -1, empty);
    auto* stored = new kpTitleBar;
    form.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(stored)), QStringLiteral("stored"));
    EXPECT_EQ(stored->alignment(), 0);
    EXPECT_EQ(stored->caption(), "kp Title Bar");
    EXPECT_EQ(stored->foreColor(), OleColor(0x808080));
    EXPECT_EQ(stored->font(), form.ambientFont());
    EXPECT_EQ(stored->mousePointer(), 0);
    EXPECT_TRUE(stored->image().isNull());
    EXPECT_EQ(stored->shadowColor(), OleColor(0xFFFFFF));
    EXPECT_EQ(stored->borderColor(), OleColor(0xC0C0C0));
    EXPECT_EQ(stored->backColor(), OleColor(0xFFFFFF));
    EXPECT_EQ(form.changedProperties().last(), "MouseIcon"); // read through its put

    // A saved new bar keeps its designed caption colour and background.
    form.saveSettings();
    const PropertyBag* saved = form.storedSettings(QStringLiteral("tb"));
    ASSERT_NE(saved, nullptr);
    // The saved bag holds the new bar's white caption and grey background, because these differ
    // from the stored defaults 0x808080 and 0xFFFFFF, which are the same two colours swapped.
    EXPECT_EQ(saved->readProperty(QStringLiteral("ForeColor")), Variant::fromValue(OleColor(0xFFFFFF)));
    EXPECT_EQ(saved->readProperty(QStringLiteral("BackColor")), Variant::fromValue(OleColor(0x808080)));
    form.setStoredSettings(QStringLiteral("again"), -1, *saved);
    auto* again = new kpTitleBar;
    form.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(again)), QStringLiteral("again"));
    EXPECT_EQ(again->foreColor(), OleColor(0xFFFFFF));
    EXPECT_EQ(again->backColor(), OleColor(0x808080));
    // Reading the saved bag back gives the same colours and the same font as the new bar.
    EXPECT_EQ(again->font(), bar->font());
}
