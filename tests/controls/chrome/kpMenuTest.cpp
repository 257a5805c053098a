/*
 * Tests the kpMenu button sited on a shown form. A click raises Click and then pops up the
 * assigned form menu just below the button. Enter pops the menu up without Click. Hovering changes
 * the look and the form's mouse pointer until a timer poll finds the cursor outside. MenuHost
 * builds the form, a File menu whose items log their names (Exit also unloads the form), and a 100
 * x 20 pixel button whose Click is logged and can run a per-test hook. FakeServices holds the
 * cursor position, records popups and pauses, and advances time, so each test checks order through
 * the log and the fake's records.
 */
#include "controls/chrome/kpMenu.h"

#include "platform/core/OleColor.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/Form.h"
#include "platform/forms/Menu.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"
#include "tests/support/RecordingLineDevice.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using kpcontrols::kpMenu;
using platform::OleColor;
using platform::PropertyBag;
using platform::Variant;
using testsupport::MouseDriver;
namespace com = platform::com;
namespace forms = platform::forms;

namespace {

// Converts an OLE colour to the QRgb that window grabs return.
QRgb rgbOf(std::uint32_t ole)
{
    return platform::toQColor(OleColor(ole)).rgb();
}

// Wraps a form menu as the object reference that the Menu property takes through putRef.
Variant menuValue(forms::Menu* menu)
{
    return Variant::fromValue(com::ObjectRef(static_cast<com::Dispatch*>(menu)));
}

// A menu button of 100 x 20 pixels on a shown form, with a "File" menu of
// two items and distinct colours for the three looks.
class MenuHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(300, 200);
        form.show();
        file = form.addMenu(QStringLiteral("mnuFile"), QStringLiteral("File"));
        // Items log when chosen; Exit also unloads the whole form, which the unload test relies
        // on.
        file->addItem(QStringLiteral("mnuOpen"), QStringLiteral("Open"))->onClick = [this] { log.push_back("Open"); };
        file->addItem(QStringLiteral("mnuExit"), QStringLiteral("Exit"))->onClick = [this] {
            log.push_back("Exit");
            form.unload();
        };
        button = new kpMenu;
        // holder keeps a reference to the control as an object, and one test also passes it as a
        // value that is not a menu.
        holder = com::Ref<com::Object>(static_cast<com::Control*>(button));
        ext = form.siteControl(holder, QStringLiteral("mnu"));
        // 1500 x 300 twips gives a 100 x 20 pixel button at 10, 10 pixels on the form.
        ext->move(150, 150, 1500, 300);
        // Every event on this interface is logged as Click, then the test's onClick hook runs, if
        // one is set, inside the same handler.
        ext->onEvent(kpMenu::kEventInterfaceId, [this](com::MemberId, com::Arguments&) {
            log.push_back("Click");
            if (onClick)
                onClick();
        });
        // Distinct colours per look let grabs and pens tell the looks apart. The flag true selects
        // the border colour, as the hover-border pixel and the edge pens in the tests below show.
        button->setColour(kpMenu::Look::Hover, false, OleColor(0x00FF00));
        button->setColour(kpMenu::Look::Down, false, OleColor(0x0000FF));
        button->setColour(kpMenu::Look::Down, true, OleColor(0xFF0000));
        window = button->window();
        // Each popup logs its position and whether the button still shows the down look while the
        // menu is up.
        fake.onPopup = [this](const testsupport::FakeServices::ShownPopup& popup) {
            log.push_back("popup at " + std::to_string(popup.at.x()) + "," + std::to_string(popup.at.y()) +
                          (button->look() == kpMenu::Look::Down ? " down" : " not down"));
        };
        // The cursor starts far outside the button, so the hover poll finds it gone until a test
        // moves it.
        fake.setCursorPos(QPoint(-100, -100));
    }

    void cursorAt(QPoint local) { fake.setCursorPos(window->mapToGlobal(local)); }
    // The fake cursor follows the press point and then the release point, so a release outside the
    // button also leaves the polled cursor outside.
    void clickAt(QPoint local, QPoint release, Qt::MouseButton b = Qt::LeftButton)
    {
        cursorAt(local);
        MouseDriver::move(window, local);
        MouseDriver::press(window, local, b);
        cursorAt(release);
        MouseDriver::release(window, release, b);
    }
    QRgb pixel(int x, int y) { return window->grab().toImage().pixel(x, y); }

    testsupport::FakeServices fake;
    forms::Form form;
    forms::Menu* file = nullptr;
    kpMenu* button = nullptr;
    com::Ref<com::Object> holder;
    forms::Extender* ext = nullptr;
    QWidget* window = nullptr;
    std::vector<std::string> log;
    std::function<void()> onClick;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(MenuHost, ClickRaisesClickThenPopsUpTheMenuUnderTheButton)
{
    struct Case {
        const char* name;
        Qt::MouseButton button;
        QPoint release;
        Log log;
    };
    // Both buttons give Click and then the popup at (0, 20), the bottom-left corner of the
    // 20-pixel-high button, while the button still looks down. A release at x 150, beyond the
    // 100-pixel width, raises nothing.
    const Case cases[] = {
        {"left", Qt::LeftButton, {50, 10}, {"Click", "popup at 0,20 down"}},
        {"right", Qt::RightButton, {50, 10}, {"Click", "popup at 0,20 down"}},
        {"release outside", Qt::LeftButton, {150, 10}, {}},
    };
    ext->putRef(kpMenu::idMenu, menuValue(file));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const std::size_t holds = fake.spins().size();
        clickAt({50, 10}, c.release, c.button);
        EXPECT_EQ(log, c.log);
        // Every click costs one pause of 40, even a release outside.
        ASSERT_EQ(fake.spins().size(), holds + 1);
        EXPECT_EQ(fake.spins().back(), 40u); // the down look's hold
        // After each case the button is back to normal, no menu is open and the form's pointer is
        // reset to 0.
        EXPECT_EQ(button->look(), kpMenu::Look::Normal);
        EXPECT_FALSE(button->isMenuOpen());
        EXPECT_EQ(form.mousePointer(), 0);
    }
}

TEST_F(MenuHost, MenuAssignedInClickOpensOnTheSameClick)
{
    // The menu is assigned only inside the Click handler and the popup still uses it, so the menu
    // is read after Click has been raised.
    onClick = [this] { ext->putRef(kpMenu::idMenu, menuValue(file)); };
    // The fake picks item 0, Open, in the next popup.
    fake.chooseInNextPopup({0});
    clickAt({50, 10}, {50, 10});
    EXPECT_EQ(log, (Log{"Click", "popup at 0,20 down", "Open"}));
}

TEST_F(MenuHost, WithoutAMenuAClickStillRaisesClick)
{
    clickAt({50, 10}, {50, 10});
    EXPECT_EQ(log, (Log{"Click"}));
    EXPECT_TRUE(fake.popups().empty());
    // With no popup, the button afterwards paints its default normal colour.
    EXPECT_EQ(pixel(3, 1), rgbOf(0x8000000F));
}

TEST_F(MenuHost, EnterPopsUpWithoutClickAndLeavesTheHostPointer)
{
    ext->putRef(kpMenu::idMenu, menuValue(file));
    // The host's pointer is set to 2 to show that the keyboard and focus paths leave it alone.
    form.setMousePointer(2);
    // Enter opens the menu in the down look but raises no Click.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(window, &enter);
    EXPECT_EQ(log, (Log{"popup at 0,20 down"}));
    EXPECT_EQ(form.mousePointer(), 2);
    // Tabbing in shows the hover look without the poll; Show and a lost
    // focus leave the host's pointer too.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(window, &in);
    EXPECT_EQ(button->look(), kpMenu::Look::Hover);
    EXPECT_FALSE(button->hoverTimer().isRunning());
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(window, &out);
    EXPECT_EQ(button->look(), kpMenu::Look::Normal);
    window->hide();
    window->show();
    EXPECT_EQ(form.mousePointer(), 2);
}

TEST_F(MenuHost, ItemThatUnloadsTheFormWaitsForTheButtonsHandler)
{
    ext->putRef(kpMenu::idMenu, menuValue(file));
    // Item 1, Exit, unloads the form from inside the popup. The log still ends Click, popup, Exit,
    // and the form is unloaded afterwards.
    fake.chooseInNextPopup({1});
    clickAt({50, 10}, {50, 10});
    EXPECT_EQ(log, (Log{"Click", "popup at 0,20 down", "Exit"}));
    EXPECT_TRUE(form.isUnloaded());
    // The form's menus are gone with it: nothing pops up any more.
    button->ShowPopUp();
    EXPECT_EQ(fake.popups().size(), 1u);
}

TEST_F(MenuHost, ANonMenuIsATypeMismatchAndKeepsTheOldMenu)
{
    ext->putRef(kpMenu::idMenu, menuValue(file));
    try {
        // The control's own object is not a menu: putRef throws TypeMismatch and the File menu
        // stays assigned.
        ext->putRef(kpMenu::idMenu, Variant::fromValue(holder));
        FAIL() << "taken";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), platform::RuntimeError::TypeMismatch);
    }
    EXPECT_EQ(button->menu(), com::ObjectRef(static_cast<com::Dispatch*>(file)));
    // An empty Variant clears the menu.
    ext->putRef(kpMenu::idMenu, Variant());
    EXPECT_FALSE(button->menu());
}

TEST_F(MenuHost, HoverShowsTheHandUntilThePollFindsTheCursorOutside)
{
    cursorAt({50, 10});
    MouseDriver::move(window, {50, 10});
    // Entering the button sets the form's pointer to 99 and paints the hover colours.
    EXPECT_EQ(form.mousePointer(), 99);
    EXPECT_EQ(pixel(3, 1), rgbOf(0x00FF00));
    EXPECT_EQ(pixel(0, 10), rgbOf(0xA85E33)); // the hover border
    // A poll with the cursor still inside keeps the hover look.
    fake.advance(button->hoverTimer().interval());
    EXPECT_EQ(button->look(), kpMenu::Look::Hover);
    // x 101 is past the 100-pixel width, so the next poll restores the normal look and the pointer
    // and stops the timer.
    cursorAt({101, 10});
    fake.advance(button->hoverTimer().interval());
    EXPECT_EQ(button->look(), kpMenu::Look::Normal);
    EXPECT_EQ(form.mousePointer(), 0);
    EXPECT_FALSE(button->hoverTimer().isRunning());
}

TEST_F(MenuHost, EdgesAndTheirPensPerLook)
{
    testsupport::RecordingLineDevice device;
    // Before a menu is assigned, ShowPopUp shows no popup, so nothing is drawn.
    button->ShowPopUp(); // no menu: nothing changes
    // Lines are recorded while the popup is up, so in the down look.
    fake.onPopup = [&](const testsupport::FakeServices::ShownPopup&) { button->surface()->drawLines(device); };
    ext->putRef(kpMenu::idMenu, menuValue(file));
    button->ShowPopUp();
    ASSERT_EQ(device.lines().size(), 4u);
    // Edges come in the order left, top, bottom, right. Bottom and right sit at 19 and 99, inside
    // the 100 x 20 button, and all four use the down border colour set in SetUp.
    const std::pair<QPoint, QPoint> edges[] = {
        {{0, 0}, {0, 20}}, {{0, 0}, {100, 0}}, {{0, 19}, {100, 19}}, {{99, 0}, {99, 20}}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(device.lines()[i].from, edges[i].first);
        EXPECT_EQ(device.lines()[i].to, edges[i].second);
        EXPECT_EQ(device.lines()[i].pen.color, platform::toQColor(OleColor(0xFF0000)));
    }
}

TEST_F(MenuHost, StoredSettingsRoundTrip)
{
    // SetUp never touched the caption or fore colour, so the fixture's button shows their
    // defaults.
    EXPECT_EQ(button->caption(), "kp Menu");
    EXPECT_EQ(button->foreColor(), OleColor(0xE7D3C7));
    PropertyBag written;
    auto* fresh = new kpMenu;
    form.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(fresh)), QStringLiteral("fresh"));
    static_cast<forms::SitedControl*>(fresh)->runWriteProperties(written);
    // A new instance writes nothing.
    EXPECT_TRUE(written.isEmpty());
    PropertyBag stored;
    // Reading the stored bag fills both the caption property and the caption part.
    stored.writeProperty(QStringLiteral("caption"), Variant(QStringLiteral("Tools")));
    stored.writeProperty(QStringLiteral("backcolorhover"), Variant::fromValue(OleColor(0x123456)));
    form.setStoredSettings(QStringLiteral("read"), -1, stored);
    auto* read = new kpMenu;
    form.siteControl(com::Ref<com::Object>(static_cast<com::Control*>(read)), QStringLiteral("read"));
    EXPECT_EQ(read->caption(), "Tools");
    EXPECT_EQ(read->captionPart().caption(), "Tools");
    EXPECT_EQ(read->colour(kpMenu::Look::Hover, false), OleColor(0x123456));
    // Only the hover back colour was stored, so the hover border keeps its default.
    EXPECT_EQ(read->colour(kpMenu::Look::Hover, true), OleColor(0xA85E33));
}
