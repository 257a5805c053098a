#pragma once

#include <deque>
#include <functional>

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

} // namespace platform::forms
