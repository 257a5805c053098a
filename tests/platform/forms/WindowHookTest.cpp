/*
 * Tests WindowHook, which turns Qt events on a hooked window into numbered window messages and
 * passes each one to a callback before and after the window's own handling. Alongside the
 * callback, the hook takes a filter that decides by message id and phase which calls reach it. The
 * Hooked fixture builds a WindowFrame around a NotingWidget client, hooks the frame and records
 * each message and a log line, with a filter that passes only after calls. Events are sent to the
 * client. The cases show the messages arriving after the widget's handler, and check the rules for
 * leave, wheel, theme changes and before-call results.
 */
#include "platform/forms/WindowFrame.h"
#include "platform/forms/WindowHook.h"
#include "platform/gdi/Themes.h"
#include "tests/support/MouseDriver.h"

#include <QFocusEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <vector>

using namespace platform::forms;
using testsupport::MouseDriver;

namespace {

// A widget that notes its own handling of mouse moves, so a test sees the
// order against the hook.
class NotingWidget : public QWidget {
public:
    // This must be set before any mouse move arrives, since mouseMoveEvent writes through it.
    std::vector<QString>* log = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent*) override { log->push_back(QStringLiteral("widget move")); }
};

// Fields are built in declaration order, so log exists before client, and client exists before
// frame is built around it.
struct Hooked {
    std::vector<QString> log;
    std::vector<WindowMessage> messages;
    NotingWidget* client = new NotingWidget;
    WindowFrame frame{client};
    // The hook is made in the constructor body, after client->log is set, so the log is wired
    // before any message is recorded.
    std::unique_ptr<WindowHook> hook;

    Hooked()
    {
        client->log = &log;
        hook = std::make_unique<WindowHook>(
            &frame,
            [this](bool before, bool&, qint32&, QWidget* window, WindowMessage& m) {
                EXPECT_EQ(window, &frame);
                // Only after calls reach this log, because the filter returns !before; ids are
                // printed in hex.
                log.push_back(QStringLiteral("%1 %2").arg(before ? "before" : "after").arg(m.id, 0, 16));
                messages.push_back(m);
            },
            [](quint32, bool before) { return !before; });
    }
};

} // namespace

TEST(WindowHook, QtEventsArriveAsMessagesAfterTheWidget)
{
    Hooked h;
    struct Case {
        QEvent::Type type;
        quint32 id;
    };
    const Case cases[] = {
        {QEvent::FocusIn, WindowMessageId::SetFocus},
        {QEvent::FocusOut, WindowMessageId::KillFocus},
        {QEvent::ThemeChange, WindowMessageId::ThemeChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        h.messages.clear();
        // ThemeChange is a plain QEvent while the focus types need a QFocusEvent. sendEvent
        // delivers at once, so the event can be deleted right after.
        QEvent* event = c.type == QEvent::ThemeChange ? new QEvent(c.type)
                                                      : new QFocusEvent(c.type, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(h.client, event);
        delete event;
        // Exactly one message per event, since the filter drops the before phase.
        ASSERT_EQ(h.messages.size(), 1u);
        EXPECT_EQ(h.messages[0].id, c.id);
    }

    h.log.clear();
    MouseDriver::move(h.client, {12, 34}, Qt::LeftButton);
    // The widget's own handler runs first and the hook's after call second.
    ASSERT_EQ(h.log.size(), 2u);
    EXPECT_EQ(h.log[0], QStringLiteral("widget move"));
    EXPECT_EQ(h.log[1], QStringLiteral("after 200"));
    // lParam packs the client position with makeLong(12, 34), and wParam carries the held left
    // button as a MouseKeyState bit.
    EXPECT_EQ(h.messages.back().lParam, qint32(makeLong(12, 34)));
    EXPECT_EQ(h.messages.back().wParam & MouseKeyState::LeftButton, MouseKeyState::LeftButton);
}

TEST(WindowHook, LeaveComesOnceAfterItWasAskedFor)
{
    Hooked h;
    QEvent leave(QEvent::Leave);
    // A leave that nobody asked for produces no message.
    QCoreApplication::sendEvent(h.client, &leave);
    EXPECT_TRUE(h.messages.empty());
    // trackMouseLeave asks for one leave message. Of the two leaves that follow, only the first
    // gives a message, so one leave uses up the request.
    EXPECT_TRUE(trackMouseLeave(&h.frame));
    QCoreApplication::sendEvent(h.client, &leave);
    QCoreApplication::sendEvent(h.client, &leave);
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].id, WindowMessageId::MouseLeave);
}

TEST(WindowHook, TheWheelCarriesKeysAndTheSignedTurn)
{
    struct Case {
        int delta;
        Qt::KeyboardModifiers modifiers;
        bool negative;
        bool control;
    };
    const Case cases[] = {
        {-120, Qt::NoModifier, true, false},
        {120, Qt::NoModifier, false, false},
        {-120, Qt::ControlModifier, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        // A fresh Hooked for each case, so messages holds only this wheel.
        Hooked h;
        // The vertical angle delta is 120 or -120, one notch either way.
        QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, c.delta), Qt::NoButton, c.modifiers,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(h.client, &wheel);
        ASSERT_EQ(h.messages.size(), 1u);
        EXPECT_EQ(h.messages[0].id, WindowMessageId::MouseWheel);
        // Read as signed, wParam is negative for a negative turn, so the turn's sign reaches the
        // message. Control shows as a key state bit.
        EXPECT_EQ(qint32(h.messages[0].wParam) < 0, c.negative);
        EXPECT_EQ((h.messages[0].wParam & MouseKeyState::Control) != 0, c.control);
        // The hook leaves the wheel event accepted.
        EXPECT_TRUE(wheel.isAccepted());
    }
}

TEST(WindowHook, BeforeCallsMayKeepAMessageFromTheWindow)
{
    QWidget window;
    std::vector<QString> log;
    bool keep = true;
    // Here the filter passes both phases, and the before call can mark the message handled and
    // give its result.
    WindowHook hook(
        &window,
        [&](bool before, bool& handled, qint32& result, QWidget*, WindowMessage&) {
            log.push_back(before ? QStringLiteral("before") : QStringLiteral("after"));
            if (before) {
                handled = keep;
                result = 5;
            }
        },
        [](quint32, bool) { return true; });
    int ran = 0;
    // dispatch runs the before call, then the window's own function unless the message was
    // handled, then the after call. While keep is true, the before call's 5 is returned and the
    // function does not run.
    EXPECT_EQ(WindowHook::dispatch(&window, {WindowMessageId::SetFocus}, [&] { ++ran; return 9; }), 5);
    EXPECT_EQ(ran, 0);
    keep = false;
    // Unhandled, the window function runs and its 9 is returned.
    EXPECT_EQ(WindowHook::dispatch(&window, {WindowMessageId::SetFocus}, [&] { ++ran; return 9; }), 9);
    EXPECT_EQ(ran, 1);
    // The after call runs in both cases, even when the before call handled the message.
    EXPECT_EQ(log, (std::vector<QString>{"before", "after", "before", "after"}));
}

TEST(WindowHook, AHookGoneHearsNothingAndThemesSwitchSendsTheChange)
{
    // Hooked is heap-held so the hook alone can be reset while the client still exists.
    auto h = std::make_unique<Hooked>();
    {
        platform::gdi::ScopedThemesActive off(false);
    }
    // Switching off and back on: two changes.
    EXPECT_EQ(h->messages.size(), 2u);
    // Once the hook is destroyed, the client's events no longer reach the callback.
    h->hook.reset();
    h->messages.clear();
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(h->client, &in);
    EXPECT_TRUE(h->messages.empty());
}
