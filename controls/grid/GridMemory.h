#pragma once

#include "platform/core/RuntimeError.h"

#include <new>
#include <stdexcept>

namespace kpcontrols {

// Runs a step that allocates; running out of memory becomes the runtime's
// error 7, raised before the caller has changed anything.
template <class Step> decltype(auto) allocating(Step&& step)
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        throw platform::RuntimeError(platform::RuntimeError::OutOfMemory);
    } catch (const std::length_error&) {
        throw platform::RuntimeError(platform::RuntimeError::OutOfMemory);
    }
}

} // namespace kpcontrols
