/*
 * Rounds half to even by hand from the floor and the fraction, and builds the checked 16- and
 * 32-bit conversions on it.
 */
#include "platform/core/Rounding.h"

#include "platform/core/RuntimeError.h"

#include <cmath>
#include <limits>

namespace platform {

double roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double lower = std::floor(value);
    const double fraction = value - lower;
    if (fraction < 0.5)
        return lower;
    if (fraction > 0.5)
        return lower + 1.0;
    // An exact half keeps an even floor, whose fmod is 0; for -2.5 the floor -3 gives fmod -1, so
    // the result is -2.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

namespace {

template <typename Int> Int checkedRound(double value)
{
    const double rounded = roundHalfEven(value);
    // Infinity and NaN pass roundHalfEven unchanged and are caught here.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<Int>::min() ||
        rounded > std::numeric_limits<Int>::max())
        raiseOverflow();
    return static_cast<Int>(rounded);
}

} // namespace

qint16 toInt16(double value)
{
    return checkedRound<qint16>(value);
}
qint32 toInt32(double value)
{
    return checkedRound<qint32>(value);
}

void raiseOverflow()
{
    throw RuntimeError(RuntimeError::Overflow);
}

} // namespace platform
