#include "platform/controls/TextBox.h"
#include "platform/forms/Constituent.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/Timer.h"
#include "platform/forms/UserControl.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>

using namespace platform;
using namespace platform::forms;
using testsupport::MouseDriver;

namespace {

using Log = std::vector<std::string>;

constexpr com::Guid kEvents = com::Guid::literal("{3D5E7A10-24C6-4B8E-9F01-6A2C4E8B0D13}");
constexpr com::Guid kInnerEvents = com::Guid::literal("{3D5E7A10-24C6-4B8E-9F01-6A2C4E8B0D14}");

// A control sited inside another, with a box of its own; it raises event 1
// when poked.
class InnerControl : public UserControl {
public:
    explicit InnerControl(std::shared_ptr<Log> log)
        : UserControl(kInnerEvents), m_log(std::move(log)), box(new TextBox(surface()))
    {
        box->setGeometry(0, 0, 30, 20);
        box->LostFocus = [this] { m_log->push_back("inner box_LostFocus"); };
    }
    void poke() { raiseEvent(1); }

private:
    std::shared_ptr<Log> m_log;

public:
    TextBox* box;
};

// A control with a part of every kind the layer dispatches for: a text box,
// an inner part on its surface, a timer, keys on its own window, and a
// constituent control whose events it hears. Each handler logs its run and
// raises event 1 to the host; Terminate raises event 2.
class PartsControl : public UserControl {
    std::shared_ptr<Log> m_log; // first: the parts' handlers use it

public:
    explicit PartsControl(std::shared_ptr<Log> log)
        : UserControl(kEvents), m_log(std::move(log)), box(new TextBox(surface())),
          inner(std::make_unique<Constituent>(*this,
                                              ConstituentClass{[log = m_log] {
                                                                   return com::Ref<com::Object>(
                                                                       static_cast<com::Control*>(
                                                                           new InnerControl(log)));
                                                               },
                                                               kInnerEvents},
                                              QStringLiteral("inner"), -1, nullptr,
                                              [this](com::MemberId, com::Arguments&) { ran("inner_Event"); }))
    {
        setCanGetFocus(true);
        box->setGeometry(0, 0, 60, 20);
        box->Change = [this] { ran("box_Change"); };
        box->Validate = [this](bool&) { ran("box_Validate"); };
        box->LostFocus = [this] { ran("box_LostFocus"); };
        caption.move(0, 30, 60, 20);
        addPart(&caption);
        caption.handlers().click = [this] { ran("caption_Click"); };
        timer.setInterval(10);
        timer.onTimer = [this] { ran("timer_Timer"); };
        inner->move(70, 0, 30, 20);
        inner->setVisible(true);
    }

    InnerControl& innerControl() { return *dynamic_cast<InnerControl*>(inner->object().get()); }

    TextBox* box;
    Label caption{QStringLiteral("lblCaption")};
    Timer timer{QStringLiteral("tmrPoll"), surface()};
    std::unique_ptr<Constituent> inner;

protected:
    void keyDown(qint16&, qint16) override { ran("KeyDown"); }
    void terminate() override
    {
        m_log->push_back("Terminate");
        raiseEvent(2);
    }

private:
    void ran(const std::string& handler)
    {
        m_log->push_back(handler);
        raiseEvent(1);
    }
};

// The control on a shown form beside a box of the host's, events heard by a
// sink of the host's that stays connected when the form lets go of it.
class TerminationFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(300, 200);
        object = com::Ref<com::Object>(static_cast<com::Control*>(control = new PartsControl(log)));
        ext = form.siteControl(object, QStringLiteral("ctl"));
        ext->move(0, 0, 1500, 900);
        object.query<com::ConnectionPoints>()->connectEvents(
            kEvents,
            [log = log](com::MemberId n, com::Arguments&) { log->push_back("raised " + std::to_string(n)); });
        other = new QLineEdit;
        other->setGeometry(0, 150, 60, 20);
        form.siteWidget(other, QStringLiteral("txtOther"));
        form.show();
        QApplication::setActiveWindow(&form);
    }

    Log take() { return std::exchange(*log, Log{}); }

    testsupport::FakeServices fake;
    std::shared_ptr<Log> log = std::make_shared<Log>();
    Form form;
    com::Ref<com::Object> object;
    PartsControl* control = nullptr;
    Extender* ext = nullptr;
    QLineEdit* other = nullptr;
};

void sendKey(QWidget* window, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

TEST_F(TerminationFixture, NoHandlerOfTheControlOrItsPartsRunsOnceTerminateHasBegun)
{
    struct Stimulus {
        const char* what;
        std::function<void()> act;
        Log handlers;
    };
    const Stimulus stimuli[] = {
        {"a part's text changes", [&] { control->box->setText(control->box->text() + "x"); }, {"box_Change"}},
        {"the focus leaves a part",
         [&] {
             control->box->setFocus(Qt::TabFocusReason);
             other->setFocus(Qt::TabFocusReason);
         },
         {"box_Validate", "box_LostFocus"}},
        {"a click on an inner part",
         [&] {
             MouseDriver::click(control->surface(), {10, 40});
         },
         {"caption_Click"}},
        {"the control's timer ticks", [&] { fake.advance(10); }, {"timer_Timer"}},
        {"a key on the control's window", [&] { sendKey(control->surface(), Qt::Key_A); }, {"KeyDown"}},
        {"a constituent raises an event", [&] { control->innerControl().poke(); }, {"inner_Event"}},
    };
    // Each stimulus reaches its handler while the control lives. Time moves
    // on between them, so that two clicks make no double click.
    for (const Stimulus& s : stimuli) {
        SCOPED_TRACE(s.what);
        fake.advance(1000);
        take();
        s.act();
        Log expected;
        for (const auto& h : s.handlers) {
            expected.push_back(h);
            expected.push_back("raised 1");
        }
        EXPECT_EQ(take(), expected);
    }
    control->runTerminate();
    EXPECT_EQ(take(), (Log{"Terminate", "raised 2"})); // Terminate itself still raises
    for (const Stimulus& s : stimuli) {
        SCOPED_TRACE(std::string(s.what) + " after Terminate");
        fake.advance(1000);
        s.act();
        EXPECT_EQ(take(), Log{});
    }
}

TEST_F(TerminationFixture, AHandlerRunningWhenTerminateBeginsFinishesButRaisesNothingMore)
{
    control->box->Change = [&] {
        log->push_back("box_Change begins");
        control->runTerminate();
        control->raiseEvent(1);
        log->push_back("box_Change ends");
    };
    control->box->setText(QStringLiteral("typed"));
    EXPECT_EQ(take(), (Log{"box_Change begins", "Terminate", "raised 2", "box_Change ends"}));
}

// LostFocus comes once the handler that moved the focus has returned; by
// then the control it belongs to may be gone, its window still waiting for
// the event loop to delete it.
TEST_F(TerminationFixture, PutOffWorkQueuedBeforeAControlWentRunsNoHandlerOfIt)
{
    const QPointer<TextBox> innerBox(control->innerControl().box);
    innerBox->setFocus(Qt::TabFocusReason);
    take();
    runEventHandler([&] {
        other->setFocus(Qt::TabFocusReason);
        control->inner.reset();
    });
    EXPECT_EQ(take(), Log{});
    EXPECT_TRUE(innerBox);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(innerBox);
}

// The host's controls inside a container are the host's, not the
// container's parts.
TEST_F(TerminationFixture, HostControlsInAContainerKeepTheirHandlers)
{
    class Container : public UserControl {
    public:
        Container() { setContainer(true); }
    };
    com::Ref<com::Object> containerObject(static_cast<com::Control*>(new Container));
    Extender* container = form.siteControl(containerObject, QStringLiteral("ctlFrame"));
    auto* hostBox = new TextBox;
    hostBox->Change = [&] { log->push_back("txtHost_Change"); };
    form.siteWidget(hostBox, QStringLiteral("txtHost"), -1, container);
    take();
    container->sited()->runTerminate();
    hostBox->setText(QStringLiteral("typed"));
    EXPECT_EQ(take(), Log{"txtHost_Change"});
}
