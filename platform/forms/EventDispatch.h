#pragma once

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

// Runs an event handler the event loop called. A runtime error the handler
// does not handle itself is shown to the user in a message box, as the
// runtime reports it, instead of unwinding through the event loop.
void runEventHandler(const std::function<void()>& handler);

} // namespace platform::forms
