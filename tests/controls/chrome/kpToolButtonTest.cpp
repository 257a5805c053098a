/*
 * Tests the tool button on a shown form with the clock, cursor and event dispatch faked. It covers
 * when a press and release make a Click, and how hovering swaps the host's pointer and polls for
 * the cursor to leave. It checks that a press paints the down colour and then holds for 40 ms, how
 * each look paints background, frame, caption and pictures, how the caption is placed beside the
 * icon, which puts are refused, and how settings round-trip through a property bag. The last test
 * registers the built library into a private store and creates the button by its programmatic
 * identifier.
 */
#include "controls/chrome/kpToolButton.h"
#include "controls/library/HandPicture.h"
#include "platform/com/Creation.h"
#include "platform/core/OleColor.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/Form.h"
#include "tests/support/FakeServices.h"
#include "tests/support/CursorMouse.h"
#include "tests/support/MouseDriver.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using kpcontrols::kpToolButton;
using platform::OleColor;
using platform::Variant;
using testsupport::MouseDriver;
namespace com = platform::com;

namespace {

// Converts an OLE colour into the RGB a screenshot shows, so expected pixels can use the same
// values the properties take.
QRgb rgbOf(std::uint32_t oleColor)
{
    return platform::toQColor(OleColor(oleColor)).rgb();
}

QImage filled(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Counts exact matches only. Tests compare the count with 0 or require more than 10, which shows
// whether any text in that colour is drawn.
int countPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

// A tool button sited on a shown form, 100 x 33 pixels at (10, 10), with
// the clock, the cursor and event dispatch faked. Clicks are recorded with
// the virtual time they arrived at and the number of holds done by then.
class ToolButtonFixture : public ::testing::Test {
protected:
    // At 1500 x 495 twips placed at (150, 150), the button is 100 x 33 pixels at (10, 10). Hover,
    // down and disabled colours are set to three distinct values, so a single background pixel
    // tells which look is painted.
    void SetUp() override
    {
        form.resize(300, 200);
        form.show();
        button = new kpToolButton;
        object = com::Ref<com::Object>(static_cast<com::Control*>(button));
        ext = form.siteControl(object, QStringLiteral("cmdNew"));
        ext->move(150, 150, 1500, 495);
        window = button->window();
        mouse.emplace(fake, window);
        ext->onEvent(kpToolButton::kEventInterfaceId, [this](com::MemberId number, com::Arguments&) {
            // Each click records the virtual time and how many holds had run, which shows whether
            // it came before or after the 40-ms hold.
            clicks.push_back({number, fake.tickCount(), fake.spins().size()});
        });
        button->setBgColorHover(OleColor(0x00FF00));
        button->setBgColorDown(OleColor(0xFF0000));
        button->setBgColorDisabled(OleColor(0x00FFFF));
        fake.setCursorPos(QPoint(-100, -100));
    }

    // (30, 28) is a point on plain background, clear of the frame.
    QRgb backgroundPixel() { return window->grab().toImage().pixel(30, 28); }

    struct Click {
        com::MemberId number;
        quint32 at;
        std::size_t holdsBefore;
    };

    testsupport::FakeServices fake;
    platform::forms::Form form;
    kpToolButton* button = nullptr;
    com::Ref<com::Object> object;
    platform::forms::Extender* ext = nullptr;
    QWidget* window = nullptr;
    std::optional<testsupport::CursorMouse> mouse;
    std::vector<Click> clicks;
};

} // namespace

// A click needs a press on the button and a release within it, with edges counted one pixel past
// the window: x = 100 and y = 33 in a 100 x 33 window still click, while 101 and 34 do not. Either
// button clicks, and every release clears the pressed state and the down colour.
TEST_F(ToolButtonFixture, ClickFollowsAReleaseInsideWithEveryEdgeInclusive)
{
    struct Case {
        const char* name;
        QPoint release;
        Qt::MouseButton button;
        bool click;
    };
    const Case cases[] = {
        {"inside", {50, 15}, Qt::LeftButton, true},
        {"right button", {50, 15}, Qt::RightButton, true},
        {"column x = right, one beyond the window", {100, 15}, Qt::LeftButton, true},
        {"row y = bottom, one beyond the window", {50, 33}, Qt::LeftButton, true},
        {"one pixel further right", {101, 15}, Qt::LeftButton, false},
        {"one pixel further down", {50, 34}, Qt::LeftButton, false},
        {"left of the window", {-1, 15}, Qt::LeftButton, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clicks.clear();
        // Virtual time moves 1000 ms between cases so successive presses do not form a double
        // click.
        fake.advance(1000);
        mouse->pressAt({50, 15}, c.button);
        mouse->releaseAt(c.release, c.button);
        EXPECT_EQ(clicks.size(), c.click ? 1u : 0u);
        if (!clicks.empty())
            EXPECT_EQ(clicks.front().number, kpToolButton::Click);
        EXPECT_EQ(button->backColor(), button->bgColorNormal()); // the release ends the press either way
        EXPECT_FALSE(button->isPressed());
    }
}

// The second press of a double click still ends in a release, and that release raises Click as
// well.
TEST_F(ToolButtonFixture, DoubleClickRaisesClickForEachRelease)
{
    mouse->cursorAt({50, 15});
    MouseDriver::doubleClick(window, {50, 15});
    EXPECT_EQ(clicks.size(), 2u);
}

// When disabled, the button ignores hover and press: no pointer change, no poll, no hold spin, and
// the disabled background stays.
TEST_F(ToolButtonFixture, DisabledButtonRaisesNothingAndShowsNoHover)
{
    ext->put(kpToolButton::idEnabled, Variant(false));
    mouse->moveTo({50, 15});
    mouse->pressAt({50, 15});
    mouse->releaseAt({50, 15});
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(form.mousePointer(), 0);
    EXPECT_FALSE(button->hoverTimer().isRunning());
    EXPECT_EQ(backgroundPixel(), rgbOf(0x00FFFF));
    EXPECT_TRUE(fake.spins().empty());
}

// Hovering sets pointer 99 with the hand icon. Each poll keeps the hover while the cursor is
// inside by the inclusive edge rule; the first poll outside resets the pointer to 0, restores the
// normal background and stops the timer.
TEST_F(ToolButtonFixture, HandPointerWhileHoveringAndDefaultAfterLeaving)
{
    form.setMousePointer(platform::forms::Form::Cross); // forgotten, not restored
    mouse->moveTo({50, 15});
    EXPECT_EQ(form.mousePointer(), 99);
    EXPECT_EQ(form.mouseIcon(), kpcontrols::handPicture());
    EXPECT_EQ(backgroundPixel(), rgbOf(0x00FF00));
    EXPECT_TRUE(button->hoverTimer().isRunning());

    fake.setCursorPos(window->mapToGlobal(QPoint(100, 33))); // still inside by the edge rule
    fake.advance(button->hoverTimer().interval());
    EXPECT_EQ(form.mousePointer(), 99);

    fake.setCursorPos(window->mapToGlobal(QPoint(101, 15)));
    fake.advance(button->hoverTimer().interval());
    EXPECT_EQ(form.mousePointer(), 0);
    EXPECT_EQ(backgroundPixel(), rgbOf(0xF5F5F5));
    EXPECT_FALSE(button->hoverTimer().isRunning());
}

TEST_F(ToolButtonFixture, DisabledWhileHoveredThePollStillEndsTheHover)
{
    mouse->moveTo({50, 15});
    // Disabling mid-hover paints the disabled colour at once, yet the running poll still ends the
    // hover when the cursor leaves.
    button->setEnabledProperty(false);
    EXPECT_EQ(backgroundPixel(), rgbOf(0x00FFFF));
    fake.setCursorPos(QPoint(-100, -100));
    fake.advance(button->hoverTimer().interval());
    EXPECT_EQ(backgroundPixel(), rgbOf(0xF5F5F5)); // the normal colour over the disabled one
    EXPECT_EQ(form.mousePointer(), 0);
    EXPECT_FALSE(button->hoverTimer().isRunning());
}

// Disabling and re-enabling between press and release keeps the pressed flag, so the release still
// clicks.
TEST_F(ToolButtonFixture, PressedFlagSurvivesDisablingUntilTheNextRelease)
{
    mouse->pressAt({50, 15});
    ext->put(kpToolButton::idEnabled, Variant(false));
    EXPECT_TRUE(button->isPressed());
    ext->put(kpToolButton::idEnabled, Variant(true));
    mouse->releaseAt({50, 15});
    EXPECT_FALSE(button->isPressed());
    EXPECT_EQ(clicks.size(), 1u);
}

// The press paints the down colour before it dispatches events, as the onDoEvents hook captures,
// then spins one 40-ms hold. The click waits for the release.
TEST_F(ToolButtonFixture, PressedLookIsShownAtOnceAndHeldFortyMilliseconds)
{
    QRgb shownDuringDispatch = 0;
    fake.onDoEvents = [&] { shownDuringDispatch = backgroundPixel(); };
    const quint32 start = fake.tickCount();
    mouse->pressAt({50, 15});
    fake.onDoEvents = nullptr;
    EXPECT_EQ(shownDuringDispatch, rgbOf(0xFF0000));
    EXPECT_EQ(fake.spins(), std::vector<quint32>{40});
    EXPECT_GE(fake.tickCount() - start, 40u);
    EXPECT_EQ(backgroundPixel(), rgbOf(0xFF0000)); // still pressed until the release
    EXPECT_TRUE(clicks.empty());

    mouse->moveTo({60, 15}, Qt::LeftButton); // moving while pressed shows no hover colour
    EXPECT_EQ(backgroundPixel(), rgbOf(0xFF0000));
    mouse->releaseAt({60, 15});
    ASSERT_EQ(clicks.size(), 1u);
    // A holdsBefore of 1 means the click came after the press's single hold.
    EXPECT_EQ(clicks.front().holdsBefore, 1u);
    EXPECT_EQ(backgroundPixel(), rgbOf(0xF5F5F5)); // normal until the next move
}

// A release posted before the press is handled during the press's own dispatch, so the click
// arrives before the hold (holdsBefore 0). The 40-ms spin still runs, and the button ends neither
// pressed nor down-coloured.
TEST_F(ToolButtonFixture, ReleaseQueuedAtThePressIsHandledBeforeTheHold)
{
    mouse->cursorAt({50, 15});
    MouseDriver::post(window, QEvent::MouseButtonRelease, {50, 15});
    mouse->pressAt({50, 15});
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks.front().holdsBefore, 0u);
    EXPECT_EQ(fake.spins(), std::vector<quint32>{40});
    EXPECT_EQ(backgroundPixel(), rgbOf(0xF5F5F5));
    EXPECT_FALSE(button->isPressed());
}

// This site's host answers every member as not found and gives no ambient properties; hovering,
// the poll and a click must still run without throwing.
TEST_F(ToolButtonFixture, HostWithoutPointerPropertiesIsLeftAlone)
{
    class BareSite final : public com::ClientSite {
    public:
        BareSite() { host = com::adopt<com::Dispatch>(new BareHost); }
        com::Dispatch* hostObject() override { return host.get(); }
        Variant ambientProperty(QStringView) override { return {}; }
        class BareHost final : public com::Dispatch {
        public:
            Variant invoke(com::MemberId id, com::InvokeKind, com::Arguments&) override
            {
                com::raiseMemberNotFound(id);
            }
            std::optional<com::MemberId> memberId(QStringView) const override { return std::nullopt; }
        };
        com::Ref<com::Dispatch> host;
    } site;
    button->setClientSite(&site);
    EXPECT_NO_THROW(mouse->moveTo({50, 15}));
    EXPECT_EQ(backgroundPixel(), rgbOf(0x00FF00));
    fake.setCursorPos(QPoint(-100, -100));
    EXPECT_NO_THROW(fake.advance(1));
    mouse->pressAt({50, 15});
    mouse->releaseAt({50, 15});
    EXPECT_EQ(clicks.size(), 1u);
    // The form's extender is put back as client site before the local site goes out of scope.
    button->setClientSite(ext);
}

// The cases run in order on one button, each starting from the state the previous one left, so
// "released" follows "pressed" and "enabled again" follows "disabled".
TEST_F(ToolButtonFixture, LooksPaintTheirColours)
{
    struct Case {
        const char* name;
        std::function<void()> enter;
        QRgb background;
    };
    const Case cases[] = {
        {"new instance", [] {}, rgbOf(0xF5F5F5)},
        {"hovered", [&] { mouse->moveTo({50, 15}); }, rgbOf(0x00FF00)},
        {"pressed", [&] { mouse->pressAt({50, 15}); }, rgbOf(0xFF0000)},
        {"released", [&] { mouse->releaseAt({50, 15}); }, rgbOf(0xF5F5F5)},
        {"disabled", [&] { button->setEnabledProperty(false); }, rgbOf(0x00FFFF)},
        {"enabled again", [&] { button->setEnabledProperty(true); }, rgbOf(0xF5F5F5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.enter();
        const QImage shot = window->grab().toImage();
        EXPECT_EQ(shot.pixel(30, 28), c.background);
        // White highlight along the top row and left column, the grey frame
        // showing on the right column and bottom row only.
        EXPECT_EQ(shot.pixel(0, 0), qRgb(255, 255, 255));
        EXPECT_EQ(shot.pixel(50, 0), qRgb(255, 255, 255));
        EXPECT_EQ(shot.pixel(0, 20), qRgb(255, 255, 255));
        EXPECT_EQ(shot.pixel(99, 20), qRgb(128, 128, 128));
        EXPECT_EQ(shot.pixel(50, 32), qRgb(128, 128, 128));
        // Column 98, just inside the grey right column, already shows the background.
        EXPECT_EQ(shot.pixel(98, 20), c.background);
    }
}

// When disabled, the caption is drawn in kDisabledCaptionColor instead of the dark red, and the
// disabled picture takes the icon's place at its own 10 x 10 size.
TEST_F(ToolButtonFixture, DisabledLookGreysTheCaptionAndSwapsThePictures)
{
    const QRgb disabledCaption = qRgb(205, 202, 187);
    button->setPicture(filled(24, 24, qRgb(0, 0, 255)));
    button->setDisabledPicture(filled(10, 10, qRgb(255, 0, 255)));
    button->setForeColor(OleColor(0x000080)); // dark red
    QImage shot = window->grab().toImage();
    EXPECT_EQ(shot.pixel(7, 7), qRgb(0, 0, 255));
    EXPECT_EQ(countPixels(shot, disabledCaption), 0);
    EXPECT_GT(countPixels(shot, qRgb(128, 0, 0)), 10);

    button->setEnabledProperty(false);
    shot = window->grab().toImage();
    EXPECT_EQ(shot.pixel(7, 7), qRgb(255, 0, 255)); // the disabled picture at the icon's place
    EXPECT_EQ(shot.pixel(20, 20), rgbOf(0x00FFFF)); // no icon beyond it
    EXPECT_GT(countPixels(shot, disabledCaption), 10);
    EXPECT_EQ(countPixels(shot, qRgb(128, 0, 0)), 0);
    EXPECT_EQ(button->foreColor(), kpToolButton::kDisabledCaptionColor);
    EXPECT_EQ(button->disabledIconPart().bounds(), QRect(5, 5, 10, 10));

    // A colour put while disabled shows at once and is restored on enabling.
    button->setForeColor(OleColor(0x008000));
    EXPECT_GT(countPixels(window->grab().toImage(), qRgb(0, 128, 0)), 10);
    button->setEnabledProperty(true);
    // Enabling restores the colour that was put while disabled, not the one from before disabling.
    EXPECT_EQ(button->foreColor(), OleColor(0x008000));
    EXPECT_EQ(window->grab().toImage().pixel(7, 7), qRgb(0, 0, 255));
}

// The icon sits at (5, 5), and the caption starts 8 pixels past the icon's width: 24 -> 32, 32 ->
// 40, 16 -> 24. When 17 + 8 = 25 fills a 25-pixel button, the caption is centred instead. Its top
// is half the height less half its own height, rounded half to even.
TEST_F(ToolButtonFixture, LayoutPlacesTheCaptionBesideOrAcrossTheIcon)
{
    struct Case {
        const char* name;
        double width, height;
        int icon;
        int left; // -1: centred
    };
    const Case cases[] = {
        {"button of 67 x 33 with a 24 pixel icon", 1005, 495, 24, 32},
        {"toolbar button of 89 x 41 with a 32 pixel icon", 1335, 615, 32, 40},
        {"25 x 25 with a 16 pixel icon", 375, 375, 16, 24},
        {"25 x 25 with a 17 pixel icon leaves no room", 375, 375, 17, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ext->move(0, 0, c.width, c.height);
        button->setPicture(filled(c.icon, c.icon, qRgb(0, 0, 255)));
        const auto& caption = button->captionPart();
        const int w = button->widthInPixels();
        const int h = button->heightInPixels();
        const double left = c.left >= 0 ? c.left : (w - caption.width()) / 2.0;
        EXPECT_EQ(caption.left(), static_cast<int>(platform::roundHalfEven(left)));
        EXPECT_EQ(caption.top(), static_cast<int>(platform::roundHalfEven(h / 2.0 - caption.height() / 2.0)));
        EXPECT_EQ(button->borderPart().bounds(), QRect(0, 0, w, h));
        EXPECT_EQ(button->iconPart().bounds(), QRect(5, 5, c.icon, c.icon));
    }
}

TEST_F(ToolButtonFixture, NewInstanceCaptionStartsAfterTheEmptyIconBox)
{
    EXPECT_EQ(button->caption(), QStringLiteral("kpToolButton"));
    EXPECT_EQ(button->captionPart().left(), 63);
    EXPECT_EQ(button->foreColor(), OleColor(0x808080));
    EXPECT_EQ(button->fontName(), QStringLiteral("Tahoma"));
    EXPECT_FLOAT_EQ(button->fontSize(), 8.25f);

    // A caption put lays out again; a font put only resizes the caption.
    ext->move(0, 0, 600, 495);
    const int centred = button->captionPart().left();
    button->setCaption(QStringLiteral("Go"));
    EXPECT_NE(button->captionPart().left(), centred);
    const int placed = button->captionPart().left();
    const int width = button->captionPart().width();
    button->setFontSize(16);
    EXPECT_EQ(button->captionPart().left(), placed);
    EXPECT_GT(button->captionPart().width(), width);
}

// Valid puts by member id read back and are reported in order. Invalid ones raise the listed
// runtime error number, leave the value unchanged and report nothing.
TEST_F(ToolButtonFixture, PutsByMemberIdNotifyTheHostAndRefuseBadValues)
{
    ext->put(kpToolButton::idCaption, Variant(QStringLiteral("Program")));
    ext->put(kpToolButton::idBorderStyle, Variant(qint32(3)));
    EXPECT_EQ(ext->get(kpToolButton::idCaption).toString(), QStringLiteral("Program"));
    EXPECT_EQ(form.changedProperties().mid(form.changedProperties().size() - 2),
              (QStringList{QStringLiteral("Caption"), QStringLiteral("BorderStyle")}));

    struct Case {
        const char* name;
        com::MemberId id;
        Variant value;
        int error;
    };
    // 70000 gives a different error from 7, which fits in 16 bits but is not a style.
    const Case cases[] = {
        {"border style beyond 16 bits", kpToolButton::idBorderStyle, Variant(qint32(70000)), 6},
        {"border style not a style", kpToolButton::idBorderStyle, Variant(qint32(7)), 380},
        {"alignment not an alignment", kpToolButton::idAlignment, Variant(qint16(3)), 380},
        {"border width below 1", kpToolButton::idBorderWidth, Variant(qint16(0)), 380},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Variant before = ext->get(c.id);
        const int notified = form.changedProperties().size();
        try {
            ext->put(c.id, c.value);
            ADD_FAILURE() << "accepted";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), c.error);
        }
        EXPECT_EQ(ext->get(c.id), before);
        EXPECT_EQ(form.changedProperties().size(), notified);
    }
}

// Writing, reading back from lower-cased keys, then writing again must give an equal bag. So
// lookup on read ignores case, and every written property survives the trip.
TEST_F(ToolButtonFixture, StoredSetReadsBackToTheSameButton)
{
    button->setCaption(QStringLiteral("&Save"));
    button->setPicture(filled(16, 16, qRgb(0, 0, 255)));
    button->setDisabledPicture(filled(16, 16, qRgb(128, 128, 128)));
    button->setBgColorHover(OleColor(0x80000005));
    button->setBorderColor(OleColor(0x404040));
    button->setFontBold(true);
    button->setAlignment(2);
    platform::PropertyBag saved;
    button->runWriteProperties(saved);

    // Read back from keys in lower case, as the program's forms store them.
    platform::PropertyBag lower;
    for (const QString& key : saved.keys())
        lower.writeProperty(key.toLower(), saved.readProperty(key));
    kpToolButton copy;
    copy.runReadProperties(lower);
    platform::PropertyBag again;
    copy.runWriteProperties(again);
    EXPECT_EQ(again, saved);
    EXPECT_EQ(copy.caption(), QStringLiteral("&Save"));
    EXPECT_TRUE(copy.fontBold());
    EXPECT_EQ(copy.bgColorHover(), OleColor(0x80000005));
}

// runInitProperties gives a new instance's values, and only the five keys where these differ from
// the stored defaults are written. Reading an empty bag gives the stored defaults instead.
TEST_F(ToolButtonFixture, DefaultsAreNotWritten)
{
    kpToolButton fresh;
    fresh.runInitProperties();
    platform::PropertyBag bag;
    fresh.runWriteProperties(bag);
    // A new instance differs from the stored defaults only in its designed
    // background and caption colour and font; name and size are always written.
    EXPECT_EQ(bag.keys(), (QStringList{QStringLiteral("BackColor"), QStringLiteral("Font"),
                                       QStringLiteral("FontName"), QStringLiteral("FontSize"),
                                       QStringLiteral("ForeColor")}));

    kpToolButton fromEmpty;
    fromEmpty.runReadProperties(platform::PropertyBag());
    EXPECT_EQ(fromEmpty.backColor(), OleColor(0x8000000F));
    EXPECT_EQ(fromEmpty.foreColor(), OleColor(0x80000012));
    EXPECT_EQ(fromEmpty.bgColorDown(), OleColor(0xE0E0E0));
    EXPECT_EQ(fromEmpty.caption(), QStringLiteral("kpToolButton"));
}

// A stored disabled button paints its stored background and caption colour instead of the disabled
// look, yet a click raises no event.
TEST_F(ToolButtonFixture, StoredDisabledButtonKeepsItsLookButTakesNoInput)
{
    platform::PropertyBag bag;
    bag.writeProperty(QStringLiteral("enabled"), false);
    bag.writeProperty(QStringLiteral("backcolor"), Variant::fromValue(OleColor(0x80000005)));
    bag.writeProperty(QStringLiteral("forecolor"), Variant::fromValue(OleColor(0x000080)));
    form.setStoredSettings(QStringLiteral("cmdOK"), -1, bag);
    auto* stored = new kpToolButton;
    platform::forms::Extender* storedExt =
        form.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(stored)), QStringLiteral("cmdOK"));
    storedExt->move(0, 0, 1500, 495);
    const QImage shot = stored->window()->grab().toImage();
    EXPECT_EQ(shot.pixel(30, 28), rgbOf(0x80000005));
    EXPECT_GT(countPixels(shot, qRgb(128, 0, 0)), 10);
    EXPECT_FALSE(stored->enabled());
    bool clicked = false;
    // The handler is connected after siting, so only the click below could set the flag.
    storedExt->onEvent(kpToolButton::kEventInterfaceId, [&](com::MemberId, com::Arguments&) { clicked = true; });
    fake.setCursorPos(stored->window()->mapToGlobal(QPoint(30, 15)));
    MouseDriver::click(stored->window(), {30, 15});
    EXPECT_FALSE(clicked);
}

// Through the built library, as a host meets it: registered into a private
// store and created by its programmatic identifier.
TEST(ToolButtonLibrary, AHostCreatesItThroughTheComponentLayer)
{
    // The registration tool and the library path come from build-time macros; the tool writes into
    // a store file inside a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    const QString storePath = dir.filePath(QStringLiteral("components.reg"));
    QProcess regsvr;
    regsvr.start(QStringLiteral(REGSVR_FILE),
                 {QStringLiteral("--store"), storePath, QStringLiteral(KPCONTROLS4_LIBRARY_FILE)});
    ASSERT_TRUE(regsvr.waitForFinished(60000));
    ASSERT_EQ(regsvr.exitCode(), 0);
    com::RegistrationStore store(storePath);
    ASSERT_TRUE(store.load());

    platform::forms::Form form;
    platform::forms::Extender* ext =
        form.createControl(store, QStringLiteral("kpControls4.kpToolButton"), QStringLiteral("cmdTool"));
    ext->move(0, 0, 1335, 615);
    // 1335 x 615 twips gives an 89 x 41 pixel window.
    EXPECT_EQ(ext->window()->size(), QSize(89, 41));
    // Puts and gets use raw member ids through the extender; afterwards the property-change list
    // holds exactly the two puts.
    ext->put(0x68030011, Variant(QStringLiteral("Program")));
    ext->put(0x68030008, Variant(false));
    EXPECT_EQ(ext->get(0x68030011).toString(), QStringLiteral("Program"));
    EXPECT_EQ(ext->get(0x68030008).toBool(), false);
    EXPECT_EQ(ext->get(0x6803000A).value<OleColor>(), OleColor(0xBBCACD));
    EXPECT_EQ(form.changedProperties(), (QStringList{QStringLiteral("Caption"), QStringLiteral("Enabled")}));
    // Connecting to the button's event interface through the created instance must succeed.
    EXPECT_TRUE(ext->onEvent(kpToolButton::kEventInterfaceId, [](com::MemberId, com::Arguments&) {}));
    form.unload();
}
