/*
 * Passes a hooked window's messages through its hook procedures, before and after the widget's own
 * handling. There is one HookChain per hooked window, kept in a global map keyed by that window.
 * It filters the events of the window's message target, which for a framed control is the client
 * area, turns the events it knows into WindowMessage values and hands them to dispatch, which
 * wraps the widget's normal event handling as the step between the before and after calls. Hooks
 * join their window's chain when built and leave it when destroyed. A chain is released when its
 * last hook goes or when its window is destroyed.
 */
#include "platform/forms/WindowHook.h"

#include "platform/forms/WindowFrame.h"

#include <QEvent>
#include <QHash>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <vector>

namespace platform::forms {

// The one event filter of a hooked window's message target, shared by every
// hook on that window, so that the widget handles each event once.
class HookChain final : public QObject {
public:
    HookChain(QWidget* window, QWidget* target) : m_window(window), m_target(target)
    {
        target->installEventFilter(this);
    }
    ~HookChain() override
    {
        if (m_target)
            m_target->removeEventFilter(this);
    }

    static HookChain* of(QWidget* window, bool create);
    static void release(QWidget* window);

    // Hooks in the order they were built; dispatch calls the before procedures from the back.
    std::vector<WindowHook*> hooks;
    // Set by trackMouseLeave and cleared by the single Leave event it turns into a message.
    bool trackLeave = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_target;
    // True only while the widget itself handles a theme change passed on by this filter.
    bool m_themeChanging = false;
};

namespace {

QHash<QWidget*, HookChain*>& chains()
{
    static QHash<QWidget*, HookChain*> all;
    return all;
}

quint32 keyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    quint32 state = 0;
    if (buttons & Qt::LeftButton)
        state |= MouseKeyState::LeftButton;
    if (buttons & Qt::RightButton)
        state |= MouseKeyState::RightButton;
    if (buttons & Qt::MiddleButton)
        state |= MouseKeyState::MiddleButton;
    if (modifiers & Qt::ShiftModifier)
        state |= MouseKeyState::Shift;
    if (modifiers & Qt::ControlModifier)
        state |= MouseKeyState::Control;
    return state;
}

} // namespace

HookChain* HookChain::of(QWidget* window, bool create)
{
    if (!window)
        return nullptr;
    if (HookChain* chain = chains().value(window))
        return chain;
    if (!create)
        return nullptr;
    // The filter goes on the message target, while the map and the destroyed connection use the
    // window itself; the chain is the connection's context, so the connection ends if the chain is
    // deleted first.
    auto* chain = new HookChain(window, messageTarget(window));
    chains().insert(window, chain);
    QObject::connect(window, &QObject::destroyed, chain, [window] { release(window); });
    return chain;
}

void HookChain::release(QWidget* window)
{
    if (HookChain* chain = chains().take(window)) {
        // Hooks that outlive the chain see a null window, so their destructors find no chain to
        // touch.
        for (WindowHook* hook : chain->hooks)
            hook->m_window = nullptr;
        // Deleted later rather than now, because release can run from a hook's destructor inside
        // this chain's own eventFilter.
        chain->deleteLater();
    }
}

bool HookChain::eventFilter(QObject* watched, QEvent* event)
{
    // Events of other objects, or events after the window is gone, pass through untouched.
    if (watched != m_target || !m_window)
        return false;
    WindowMessage message;
    switch (event->type()) {
    case QEvent::FocusIn:
        message.id = WindowMessageId::SetFocus;
        break;
    case QEvent::FocusOut:
        message.id = WindowMessageId::KillFocus;
        break;
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        const QPoint p = move->position().toPoint();
        // lParam packs the position in the target's coordinates as two 16-bit words; a point at
        // (-3, 40) becomes 0x0028FFFD.
        message = {WindowMessageId::MouseMove, keyState(move->buttons(), move->modifiers()), qint32(makeLong(p.x(), p.y()))};
        break;
    }
    case QEvent::Leave:
        if (!trackLeave)
            return false;
        trackLeave = false;
        message.id = WindowMessageId::MouseLeave;
        break;
    case QEvent::Wheel: {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        // A wheel that moves only sideways reports its x delta; wParam carries the key state in
        // its low word and this delta in its high word, and lParam carries the screen position.
        const int notch = delta.y() != 0 ? delta.y() : delta.x();
        const QPoint at = wheel->globalPosition().toPoint();
        message = {WindowMessageId::MouseWheel, makeLong(int(keyState(wheel->buttons(), wheel->modifiers())), notch),
                   qint32(makeLong(at.x(), at.y()))};
        break;
    }
    case QEvent::ThemeChange:
    case QEvent::StyleChange:
        // A widget's handling of a theme change may change its style too;
        // that is the same change.
        if (m_themeChanging)
            return false;
        message.id = WindowMessageId::ThemeChanged;
        break;
    default:
        return false;
    }
    // Guarded, because a before procedure may destroy the target before the widget's own handling
    // runs.
    QPointer<QObject> target = watched;
    const bool themeChange = message.id == WindowMessageId::ThemeChanged;
    // The widget's own handling is delivered from here rather than by Qt, so the filter returns
    // true below and the widget gets the event once; a before hook that sets handled keeps the
    // event from the widget altogether.
    WindowHook::dispatch(m_window, message, [&]() -> qint32 {
        m_themeChanging = themeChange;
        if (target)
            target->event(event);
        m_themeChanging = false;
        return 0;
    });
    // Marked accepted whatever the widget did, so Qt does not pass the wheel event on to a parent.
    if (event->type() == QEvent::Wheel)
        event->accept();
    return true;
}

WindowHook::WindowHook(QWidget* window, Procedure procedure, Wants wants)
    : m_window(window), m_procedure(std::move(procedure)), m_wants(std::move(wants))
{
    // A null window gets no chain, and such a hook never sees a message.
    if (HookChain* chain = HookChain::of(window, true))
        chain->hooks.push_back(this);
}

WindowHook::~WindowHook()
{
    HookChain* chain = HookChain::of(m_window, false);
    if (!chain)
        return;
    auto& hooks = chain->hooks;
    hooks.erase(std::remove(hooks.begin(), hooks.end(), this), hooks.end());
    // Removing the last hook removes the chain and its filter too, ending any pending leave
    // tracking.
    if (hooks.empty())
        HookChain::release(m_window);
}

QWidget* WindowHook::window() const
{
    return m_window;
}

qint32 WindowHook::dispatch(QWidget* window, WindowMessage message, const std::function<qint32()>& run)
{
    HookChain* chain = HookChain::of(window, false);
    // With no chain, only the window's own handling runs, or 0 is returned when there is none.
    if (!chain)
        return run ? run() : 0;
    // A procedure may remove hooks (its own among them) while it runs; only
    // hooks still on the window are called.
    const std::vector<WindowHook*> hooks = chain->hooks;
    auto live = [&](WindowHook* hook) {
        HookChain* now = HookChain::of(window, false);
        return now && std::find(now->hooks.begin(), now->hooks.end(), hook) != now->hooks.end();
    };
    qint32 result = 0;
    bool handled = false;
    // The before calls share handled and none of them stops the loop, so a hook that comes after
    // the one that set handled still runs and may clear it again.
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it) {
        if (live(*it) && (*it)->m_wants(message.id, true))
            (*it)->m_procedure(true, handled, result, window, message);
    }
    // With no run step (sendWindowMessage), or once the message is handled, result stays whatever
    // the before calls left.
    if (!handled && run)
        result = run();
    // The after calls see the final handled flag and result and may still change the result that
    // is returned.
    for (WindowHook* hook : hooks) {
        if (live(hook) && hook->m_wants(message.id, false))
            hook->m_procedure(false, handled, result, window, message);
    }
    return result;
}

qint32 sendWindowMessage(QWidget* window, const WindowMessage& message)
{
    return WindowHook::dispatch(window, message, nullptr);
}

bool trackMouseLeave(QWidget* window)
{
    if (!window)
        return false;
    // Creates the chain if the window has no hook yet, so the request still holds for hooks added
    // later.
    HookChain::of(window, true)->trackLeave = true;
    return true;
}

QWidget* messageTarget(QWidget* window)
{
    // A framed control's events arrive at its client area, not at the frame.
    if (auto* frame = qobject_cast<WindowFrame*>(window))
        return frame->client();
    return window;
}

} // namespace platform::forms
