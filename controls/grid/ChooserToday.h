#pragma once

#include "platform/services/Services.h"

namespace kpcontrols {

// Today's month (1 to 12) and year as the choosers read them from the
// platform's clock.
inline int currentMonth()
{
    return platform::monthOf(platform::now());
}

inline int currentYear()
{
    return platform::yearOf(platform::now());
}

} // namespace kpcontrols
