/*
 * Checks UserControl on its own and sited on a Form through an Extender. RecordingControl and
 * KeyControl override the control's callbacks to log the order in which they run. Siting makes a
 * fresh control initialise and a control with stored settings read them; the Form then drives
 * show, resize and unload. Sizes are given in twips at 15 per pixel, so 1005 x 495 becomes 67 x 33
 * pixels. Further cases cover placement and alignment through the extender, containment, mouse
 * pointers, ambient values, key and focus translation, and unloading a form from inside an event
 * handler.
 */
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/UserControl.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace platform;
using namespace platform::forms;
using testsupport::MouseDriver;

namespace {

// Identifies the control's event set. Extenders subscribe to it with onEvent to receive event 1 on
// a click.
constexpr com::Guid kEvents = com::Guid::literal("{0A0B0C0D-1111-2222-3333-444455556666}");

// A control that records its life and raises event 1 on a click.
class RecordingControl : public UserControl {
public:
    RecordingControl() : UserControl(kEvents)
    {
        caption.move(2, 2, 40, 12);
        addPart(&caption);
        // A click on the surface raises event 1 of kEvents to whoever subscribed through the
        // extender.
        surfaceHandlers().click = [this] { raiseEvent(1); };
        // The member id 0x68030000 is what Extender::put uses below. The setter calls
        // propertyChanged so the form lists Caption among its changed properties.
        members().property(QStringLiteral("Caption"), 0x68030000, com::ValueType::String,
                           [this] { return Variant(caption.caption()); },
                           [this](const Variant& v) {
                               caption.setCaption(v.toString());
                               propertyChanged(QStringLiteral("Caption"));
                           });
        // Lets the control hold other controls, as ContainerHoldsHostControls checks.
        setContainer(true);
    }

    std::vector<std::string> log;
    // A one-shot hook, run in the middle of resize().
    std::function<void()> duringResize;
    Label caption{QStringLiteral("lblCaption")};

protected:
    void initProperties() override { log.push_back("InitProperties"); }
    void readProperties(const PropertyBag& bag) override
    {
        log.push_back("ReadProperties " + bag.readString(QStringLiteral("Caption"), {}).toStdString());
        caption.setCaption(bag.readString(QStringLiteral("Caption"), {}));
    }
    void writeProperties(PropertyBag& bag) override
    {
        bag.writeProperty(QStringLiteral("Caption"), caption.caption(), QString());
    }
    void resize() override
    {
        log.push_back("Resize " + std::to_string(scaleWidth()) + "x" + std::to_string(scaleHeight()));
        // std::exchange clears the hook before it runs, so a setExtent inside it starts a nested
        // resize that finds no hook and does not recurse.
        if (duringResize)
            std::exchange(duringResize, nullptr)();
        // Logs the width after the hook, which shows whether a nested resize changed it.
        log.push_back("Resize done " + std::to_string(scaleWidth()));
    }
    void show() override { log.push_back("Show"); }
    void terminate() override { log.push_back("Terminate"); }
};

// Creates a control and puts it into holder as a com::Object reference through its com::Control
// base. It returns the raw pointer so the test can read the control's log.
RecordingControl* newControl(com::Ref<com::Object>& holder)
{
    auto* control = new RecordingControl;
    holder = com::Ref<com::Object>(static_cast<com::Control*>(control));
    return control;
}

} // namespace

TEST(UserControlExtent, SizeSetInsideResizeRunsANestedResizeAtOnce)
{
    RecordingControl control;
    // The nested setExtent(300, 150) gives 20 x 10 pixels and runs to its end before the outer
    // resize goes on, so the outer call also logs the new width 20.
    control.duringResize = [&] { control.setExtent(300, 150); };
    control.setExtent(1005, 495);
    EXPECT_EQ(control.log, (std::vector<std::string>{"Resize 67x33", "Resize 20x10", "Resize done 20",
                                                     "Resize done 20"}));
    EXPECT_EQ(control.extentWidth(), 300);
}

TEST(UserControlExtent, UnchangedSizeRaisesNoResize)
{
    RecordingControl control;
    control.setExtent(1005, 495);
    // The repeated size is ignored. 510 twips is 34 pixels, so the third call resizes.
    control.setExtent(1005, 495);
    control.setExtent(1005, 510);
    EXPECT_EQ(control.log, (std::vector<std::string>{"Resize 67x33", "Resize done 67", "Resize 67x34",
                                                     "Resize done 67"}));
}

TEST(UserControlExtent, SizeBeyondThePixelRangeIsRefusedAndChangesNothing)
{
    RecordingControl control;
    control.setExtent(1005, 495);
    // 15 * 40000 twips would be 40000 pixels wide. The call raises before changing anything, so
    // the extent and scale keep 1005 and 67.
    EXPECT_THROW(control.setExtent(15.0 * 40000, 495), RuntimeError);
    EXPECT_EQ(control.extentWidth(), 1005);
    EXPECT_EQ(control.scaleWidth(), 67);
}

class FormFixture : public ::testing::Test {
protected:
    // Declared before form, so the fake services exist while the form is built and are destroyed
    // after it.
    testsupport::FakeServices fake;
    Form form;
};

TEST_F(FormFixture, NewInstanceInitialisesAndStoredInstanceReads)
{
    PropertyBag stored;
    stored.writeProperty(QStringLiteral("caption"), QStringLiteral("Stored"));
    stored.setExtent(1005, 495);
    // The settings for ctlOld at index 2 use the key caption in lower case, yet the control's read
    // of Caption still finds them.
    form.setStoredSettings(QStringLiteral("ctlOld"), 2, stored);

    com::Ref<com::Object> a, b;
    RecordingControl* fresh = newControl(a);
    RecordingControl* old = newControl(b);
    form.siteControl(a, QStringLiteral("ctlNew"));
    Extender* oldExt = form.siteControl(b, QStringLiteral("ctlOld"), 2);

    // Without stored settings the control only initialises. The control with settings reads them
    // and is resized to the stored extent (67 x 33 pixels), with no InitProperties.
    EXPECT_EQ(fresh->log, std::vector<std::string>{"InitProperties"});
    EXPECT_EQ(old->log, (std::vector<std::string>{"ReadProperties Stored", "Resize 67x33", "Resize done 67"}));
    EXPECT_EQ(oldExt->width(), 1005);

    form.show();
    // Show reaches the control only once the form shows. Unload then terminates both sited
    // controls.
    EXPECT_EQ(fresh->log.back(), "Show");
    form.unload();
    EXPECT_EQ(fresh->log.back(), "Terminate");
    EXPECT_EQ(old->log.back(), "Terminate");
    EXPECT_TRUE(form.isUnloaded());
}

TEST_F(FormFixture, SavedSettingsHoldTheControlsKeysAndExtent)
{
    com::Ref<com::Object> a;
    RecordingControl* control = newControl(a);
    Extender* ext = form.siteControl(a, QStringLiteral("ctl"));
    ext->move(0, 0, 1005, 495);
    // put sets Caption by member id through the extender, which runs the control's setter and so
    // its propertyChanged call.
    ext->put(0x68030000, QStringLiteral("Saved"));
    form.saveSettings();
    // saveSettings ran writeProperties into a bag kept under the control's name, found here in
    // another case, together with the extent from move.
    const PropertyBag* bag = form.storedSettings(QStringLiteral("CTL"));
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->readString(QStringLiteral("Caption"), {}), QStringLiteral("Saved"));
    ASSERT_TRUE(bag->extent().has_value());
    EXPECT_EQ(bag->extent()->width(), 1005);
    EXPECT_EQ(form.changedProperties(), QStringList{QStringLiteral("Caption")});
    EXPECT_EQ(control->caption.caption(), QStringLiteral("Saved"));
}

TEST_F(FormFixture, ExtenderPlacesTheControlInTwips)
{
    com::Ref<com::Object> a;
    newControl(a);
    Extender* ext = form.siteControl(a, QStringLiteral("ctl"), 0);
    ext->move(150, 300, 1005, 495);
    // 150, 300, 1005 and 495 twips divided by 15 give 10, 20, 67 and 33 pixels.
    EXPECT_EQ(ext->window()->geometry(), QRect(10, 20, 67, 33));
    ext->setToolTipText(QStringLiteral("Tip"));
    EXPECT_EQ(ext->window()->toolTip(), QStringLiteral("Tip"));
    ext->setVisible(false);
    EXPECT_TRUE(ext->window()->isHidden());
    EXPECT_EQ(form.control(QStringLiteral("CTL"), 0), ext);
    EXPECT_EQ(form.control(QStringLiteral("ctl")), nullptr); // the array member needs its index
}

TEST_F(FormFixture, AlignedControlsDockToTheFormEdges)
{
    form.resize(300, 200);
    form.show();
    com::Ref<com::Object> a, b;
    newControl(a);
    newControl(b);
    Extender* top = form.siteControl(a, QStringLiteral("top"));
    Extender* left = form.siteControl(b, QStringLiteral("left"));
    top->move(0, 0, 600, 450);
    left->move(0, 0, 750, 600);
    top->setAlign(Extender::AlignTop);
    left->setAlign(Extender::AlignLeft);
    // The form is 300 x 200 pixels. Top keeps its 450-twip height (30 pixels) and spans the width.
    // Left keeps its 750-twip width (50 pixels) and fills the height below top: 200 - 30 = 170.
    EXPECT_EQ(top->window()->geometry(), QRect(0, 0, 300, 30));
    EXPECT_EQ(left->window()->geometry(), QRect(0, 30, 50, 170));
    form.resize(400, 250);
    // After the form grows to 400 x 250, both follow: top is 400 wide and left is 250 - 30 = 220
    // high.
    EXPECT_EQ(top->window()->geometry(), QRect(0, 0, 400, 30));
    EXPECT_EQ(left->window()->geometry(), QRect(0, 30, 50, 220));
    // 5 is not among the accepted alignments, so setAlign raises.
    EXPECT_THROW(top->setAlign(5), RuntimeError);
}

TEST_F(FormFixture, ContainerHoldsHostControls)
{
    com::Ref<com::Object> a;
    RecordingControl* panel = newControl(a);
    Extender* panelExt = form.siteControl(a, QStringLiteral("panel"));
    auto* edit = new QLineEdit;
    // Siting with panelExt as the container reparents the line edit into the panel's window and
    // lists its extender as the panel's only contained one.
    Extender* editExt = form.siteWidget(edit, QStringLiteral("txtInside"), -1, panelExt);
    EXPECT_EQ(edit->parentWidget(), panel->window());
    ASSERT_EQ(panel->contained().size(), 1u);
    EXPECT_EQ(panel->contained().front(), editExt);
    EXPECT_EQ(editExt->container(), panelExt);
}

TEST_F(FormFixture, PointerPropertiesAreReachedByNameAndShowACustomPicture)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    com::Dispatch* host = form.hostObject();
    // The host object resolves property names without regard to case (mouseicon). A picture goes
    // in by reference with putRefByName.
    host->putByName(u"MousePointer", Variant(qint32(99)));
    host->putRefByName(u"mouseicon", Variant(icon));
    EXPECT_EQ(form.mousePointer(), 99);
    // Kind 99 with an icon gives a bitmap cursor whose hot spot is the icon's centre: 16, 16 of a
    // 32 x 32 image.
    EXPECT_EQ(form.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(form.cursor().hotSpot(), QPoint(16, 16));
    host->putByName(u"MousePointer", Variant(qint32(0)));
    EXPECT_EQ(form.mousePointer(), 0);
    EXPECT_EQ(form.cursor().shape(), Qt::ArrowCursor);
    EXPECT_THROW(host->putByName(u"NoSuchProperty", Variant(1)), RuntimeError);
}

TEST_F(FormFixture, AmbientPropertiesReachTheControl)
{
    QFont font(QStringLiteral("DejaVu Serif"), 11);
    form.setAmbientFont(font);
    form.setUserMode(false);
    com::Ref<com::Object> a;
    RecordingControl* control = newControl(a);
    form.siteControl(a, QStringLiteral("ctl"));
    EXPECT_EQ(control->ambientFont(), font);
    // The font and user mode set on the form before siting are what the control sees as ambient
    // values.
    EXPECT_FALSE(control->ambientUserMode());
}

TEST_F(FormFixture, ClickHandlerMayUnloadItsOwnForm)
{
    form.show();
    com::Ref<com::Object> a;
    RecordingControl* control = newControl(a);
    Extender* ext = form.siteControl(a, QStringLiteral("ctl"));
    ext->move(0, 0, 1500, 750);
    std::vector<std::string> seen;
    ext->onEvent(kEvents, [&](com::MemberId number, com::Arguments&) {
        seen.push_back("event " + std::to_string(number));
        form.unload();
        // Still alive here: the control and its window outlive the handler.
        seen.push_back(form.isUnloaded() ? "unloaded inside" : "alive inside");
        seen.push_back(control->log.back() == "Terminate" ? "terminated inside" : "not terminated inside");
    });
    // With the test's reference dropped, the control stays alive through the handler only through
    // the form's hold on it, which the checks inside the handler test.
    a.reset();
    // The control is 1500 x 750 twips, which is 100 x 50 pixels, so 60, 30 falls on its surface
    // and the click raises event 1.
    MouseDriver::click(control->window(), {60, 30});
    // Unload starts while the handler runs, but Terminate and the removal of the controls wait
    // until the handler returns.
    EXPECT_EQ(seen, (std::vector<std::string>{"event 1", "alive inside", "not terminated inside"}));
    EXPECT_TRUE(form.isUnloaded());
    EXPECT_TRUE(form.controls().empty());
}

TEST_F(FormFixture, EnabledSwitchesInputOnly)
{
    com::Ref<com::Object> a;
    RecordingControl* control = newControl(a);
    Extender* ext = form.siteControl(a, QStringLiteral("ctl"));
    ext->move(0, 0, 1500, 750);
    int events = 0;
    ext->onEvent(kEvents, [&](com::MemberId, com::Arguments&) { ++events; });
    const QImage look = control->window()->grab().toImage();
    // Disabling drops the click without changing the control's look: the grabs before and after
    // must match.
    control->setEnabled(false);
    MouseDriver::click(control->window(), {60, 30});
    EXPECT_EQ(events, 0);
    EXPECT_EQ(control->window()->grab().toImage(), look);
    control->setEnabled(true);
    MouseDriver::click(control->window(), {60, 30});
    EXPECT_EQ(events, 1);
}

namespace {

// A control that takes the focus and records its keys and focus changes.
class KeyControl : public UserControl {
public:
    // setCanGetFocus makes the window take focus by tab and click (StrongFocus), so keys reach the
    // overrides below.
    KeyControl() : UserControl(kEvents) { setCanGetFocus(true); }

    std::vector<std::string> log;
    qint16 replaceKeyAsciiWith = -1;

protected:
    // keyCode comes by reference, so an override may change it; this one only logs it.
    void keyDown(qint16& keyCode, qint16 shift) override
    {
        log.push_back("KeyDown " + std::to_string(keyCode) + " " + std::to_string(shift));
    }
    void keyPress(qint16& keyAscii) override { log.push_back("KeyPress " + std::to_string(keyAscii)); }
    void keyUp(qint16& keyCode, qint16 shift) override
    {
        log.push_back("KeyUp " + std::to_string(keyCode) + " " + std::to_string(shift));
    }
    void gotFocus() override { log.push_back("GotFocus"); }
    void lostFocus() override { log.push_back("LostFocus"); }
};

// sendEvent delivers the event straight to the widget's handler, so no shown window or event loop
// is needed.
void sendKey(QWidget* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent event(type, key, modifiers, text);
    QCoreApplication::sendEvent(window, &event);
}

void sendFocus(QWidget* window, QEvent::Type type, Qt::FocusReason reason)
{
    QFocusEvent event(type, reason);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

TEST(UserControlKeys, KeysReachAControlThatTakesTheFocusInTheRuntimesCodes)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::vector<std::string> log;
    };
    // In the shift argument, Shift gives 1 and Ctrl 2. Keys carry the runtime's codes (A 65, Enter
    // 13, Left 37, F2 113). Keys without text raise no KeyPress. A key unknown to Qt gives KeyDown
    // 0, while its euro-sign text still arrives in KeyPress as 128.
    const Case cases[] = {
        {"letter with Shift", Qt::Key_A, Qt::ShiftModifier, "A", {"KeyDown 65 1", "KeyPress 65", "KeyUp 65 1"}},
        {"Enter", Qt::Key_Return, Qt::NoModifier, "\r", {"KeyDown 13 0", "KeyPress 13", "KeyUp 13 0"}},
        {"arrow: no character", Qt::Key_Left, Qt::NoModifier, "", {"KeyDown 37 0", "KeyUp 37 0"}},
        {"F2 with Ctrl", Qt::Key_F2, Qt::ControlModifier, "", {"KeyDown 113 2", "KeyUp 113 2"}},
        {"character in the 8-bit code", Qt::Key_unknown, Qt::NoModifier, QString(QChar(0x20AC)),
         {"KeyDown 0 0", "KeyPress 128", "KeyUp 0 0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyControl control;
        sendKey(control.window(), QEvent::KeyPress, c.key, c.modifiers, c.text);
        sendKey(control.window(), QEvent::KeyRelease, c.key, c.modifiers, c.text);
        EXPECT_EQ(control.log, c.log);
    }
}

TEST(UserControlKeys, FocusComesAndGoesWithinTheFormOnly)
{
    KeyControl control;
    EXPECT_EQ(control.window()->focusPolicy(), Qt::StrongFocus);
    // The tab focus-in logs GotFocus. The popup and active-window changes that follow are not
    // reported, and only the final mouse focus-out logs LostFocus.
    sendFocus(control.window(), QEvent::FocusIn, Qt::TabFocusReason);
    // A popup menu or another active window takes the focus only for a while.
    sendFocus(control.window(), QEvent::FocusOut, Qt::PopupFocusReason);
    sendFocus(control.window(), QEvent::FocusIn, Qt::PopupFocusReason);
    sendFocus(control.window(), QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    sendFocus(control.window(), QEvent::FocusOut, Qt::MouseFocusReason);
    EXPECT_EQ(control.log, (std::vector<std::string>{"GotFocus", "LostFocus"}));

    // Without the focus switch the control is out of the tab order and hears no keys.
    control.setCanGetFocus(false);
    control.log.clear();
    EXPECT_EQ(control.window()->focusPolicy(), Qt::NoFocus);
    // Neither the key nor a tab focus-in reaches a control that cannot take the focus.
    sendKey(control.window(), QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    sendFocus(control.window(), QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_TRUE(control.log.empty());
}

TEST(UserControlPointer, KindsOfTheRuntimeAreTakenOthersRefused)
{
    RecordingControl control;
    // Kinds 0 to 15 and 99 are taken. The values just outside those ranges are refused below and
    // leave the kind at 9.
    for (int kind : {0, 1, 9, 15, 99}) {
        SCOPED_TRACE(kind);
        EXPECT_NO_THROW(control.setMousePointer(kind));
        EXPECT_EQ(control.mousePointer(), kind);
    }
    control.setMousePointer(9);
    // Kind 9 maps to Qt's horizontal resize cursor.
    EXPECT_EQ(control.window()->cursor().shape(), Qt::SizeHorCursor);
    for (int kind : {-1, 16, 98, 100}) {
        SCOPED_TRACE(kind);
        try {
            control.setMousePointer(kind);
            ADD_FAILURE() << "kind taken";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), RuntimeError::InvalidPropertyValue);
        }
        EXPECT_EQ(control.mousePointer(), 9);
    }
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    control.setMouseIcon(icon);
    // With an icon set, kind 99 shows that icon as a bitmap cursor.
    control.setMousePointer(99);
    EXPECT_EQ(control.window()->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(control.mouseIcon(), icon);
}

TEST_F(FormFixture, ControlMayUnloadItsFormOnceItsHandlerHasReturned)
{
    form.show();
    com::Ref<com::Object> a;
    RecordingControl* control = newControl(a);
    Extender* ext = form.siteControl(a, QStringLiteral("ctl"));
    ext->move(0, 0, 1500, 750);
    // The handler asks for the host form to be unloaded from inside the click. The control is
    // still sited when the handler logs, and Terminate comes only after the handler returns.
    control->surfaceHandlers().click = [control] {
        control->unloadHostForm();
        control->log.push_back(control->clientSite() ? "handler ends sited" : "handler ends unsited");
    };
    MouseDriver::click(control->window(), {60, 30});
    EXPECT_TRUE(form.isUnloaded());
    ASSERT_GE(control->log.size(), 2u);
    EXPECT_EQ(control->log[control->log.size() - 2], "handler ends sited");
    EXPECT_EQ(control->log.back(), "Terminate");
}

TEST(UserControlUnload, HostWithoutAFormIsLeftAloneSilently)
{
    class FormlessSite final : public com::ClientSite {
    public:
        // A site with a null host object has no form, so unloadHostForm must do nothing and raise
        // nothing.
        com::Dispatch* hostObject() override { return nullptr; }
        Variant ambientProperty(QStringView) override { return {}; }
    } site;
    RecordingControl control;
    control.setClientSite(&site);
    EXPECT_NO_THROW(control.unloadHostForm());
    control.setClientSite(nullptr);
}
