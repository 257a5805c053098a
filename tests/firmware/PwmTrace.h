#pragma once

#include "tests/support/simulator/RobotSimulator.h"

#include <cstdint>
#include <vector>

namespace ostrel::test {

// The trace ids that a run wrote on the left motor's PWM, in order: test
// programs mark the branches and loop passes they take this way.
inline std::vector<std::uint32_t> traceOf(const RobotSimulator& robot)
{
    std::vector<std::uint32_t> ids;
    for (std::uint32_t value : robot.pwmHistory(0)) {
        if (value != 0)
            ids.push_back(value);
    }
    return ids;
}

} // namespace ostrel::test
