#pragma once

#include <QtGlobal>

#include <concepts>
#include <utility>

namespace platform {

// Rounds to the nearest whole number, a half going to the even neighbour
// (7.5 gives 8, 22.5 gives 22, -2.5 gives -2). This is how the runtime turns
// every floating-point value into an integer; it does not depend on the
// process's floating-point rounding mode.
double roundHalfEven(double value);

// The runtime's checked conversions to its 16-bit (Integer) and 32-bit (Long)
// types: round half to even, then raise RuntimeError 6 (overflow) when the
// result does not fit, or when the value is not a finite number.
qint16 toInt16(double value);
qint32 toInt32(double value);

// Checked narrowing of a whole number of any integer type; RuntimeError 6
// when it does not fit.
[[noreturn]] void raiseOverflow();

template <std::integral Int> qint16 toInt16(Int value)
{
    if (!std::in_range<qint16>(value))
        raiseOverflow();
    return static_cast<qint16>(value);
}

template <std::integral Int> qint32 toInt32(Int value)
{
    if (!std::in_range<qint32>(value))
        raiseOverflow();
    return static_cast<qint32>(value);
}

} // namespace platform
