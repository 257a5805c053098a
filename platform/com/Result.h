#pragma once

#include <cstdint>

namespace platform::com {

// Result codes of the component layer's C entry points and factories. A
// negative value is a failure; the numbers follow the component object
// model's well-known codes so that a host can report them as such.
using Result = std::int32_t;

namespace result {
inline constexpr Result Ok = 0;
inline constexpr Result False = 1;
inline constexpr Result NotImplemented = static_cast<Result>(0x80004001);
inline constexpr Result NoInterface = static_cast<Result>(0x80004002);
inline constexpr Result InvalidPointer = static_cast<Result>(0x80004003);
inline constexpr Result Failed = static_cast<Result>(0x80004005);
inline constexpr Result Unexpected = static_cast<Result>(0x8000FFFF);
inline constexpr Result OutOfMemory = static_cast<Result>(0x8007000E);
inline constexpr Result NoAggregation = static_cast<Result>(0x80040110);
inline constexpr Result ClassNotAvailable = static_cast<Result>(0x80040111);
inline constexpr Result ClassNotRegistered = static_cast<Result>(0x80040154);
inline constexpr Result RegisterTypeLibraryFailed = static_cast<Result>(0x80040200);
inline constexpr Result RegisterClassFailed = static_cast<Result>(0x80040201);
} // namespace result

inline constexpr bool succeeded(Result r)
{
    return r >= 0;
}
inline constexpr bool failed(Result r)
{
    return r < 0;
}

} // namespace platform::com
