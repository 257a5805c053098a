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

} // namespace platform::forms
