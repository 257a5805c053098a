#pragma once

#include <deque>
#include <functional>

class QObject;
class QWidget;

namespace platform::forms {

// Marks the time the runtime spends inside an event handler. Work that must
// not run under a handler's feet (unloading the handler's own form) is put
// off until the outermost handler has returned.
class DispatchScope {
public:
    DispatchScope();
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

    static bool insideHandler();
    // Runs the work now when no handler is running, otherwise after the
    // outermost one returns.
    static void whenHandlersReturn(std::function<void()> work);
};

// The time a modal window is shown from inside a handler. The handlers that
// run meanwhile are outermost handlers of their own, so a form one of them
// unloads goes when it returns, not after the handler that showed the
// window; the outer handlers' put-off work waits until the scope ends.
class ModalDispatchScope {
public:
    ModalDispatchScope();
    ~ModalDispatchScope();
    ModalDispatchScope(const ModalDispatchScope&) = delete;
    ModalDispatchScope& operator=(const ModalDispatchScope&) = delete;

private:
    int m_outerDepth;
    std::deque<std::function<void()>> m_outerPending;
};

// Runs an event handler the event loop called. A runtime error the handler
// does not handle itself is shown to the user in a message box, as the
// runtime reports it, instead of unwinding through the event loop.
void runEventHandler(const std::function<void()>& handler);
// The same for a handler of a control or of one of its parts: `source` is
// where the event arose (a part's widget, the control's window, the owner
// of a timer). Once the termination of the control it lies in has begun,
// the handler does not run.
void runEventHandler(const QObject* source, const std::function<void()>& handler);

// A control's termination begins: from now on no handler of the control or
// of its constituents runs. The mark is kept on the control's window, so
// that every part inside it (widgets, constituent controls, timers) reaches
// it through its parents, whichever copy of this layer dispatches for it;
// work put off before now finds it there when it comes due.
void beginTermination(QWidget& controlWindow);
// A window the host sited on its form. A container control's termination
// ends at it: the host's controls inside the container keep their handlers.
void markHostSited(QWidget& window);
// Whether `source` lies within a control whose termination has begun.
bool terminationBegun(const QObject* source);

} // namespace platform::forms
