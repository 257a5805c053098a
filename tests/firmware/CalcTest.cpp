// The firmware's arithmetic, compiled for the host.
#include "firmware/calc.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// Edge values where addition, subtraction, multiplication and division wrap around.
constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();

struct CalcCase {
    std::uint8_t op;
    std::int32_t first;
    std::int32_t second;
    std::int32_t result;
};

// For example, kHighest + 1 wraps to kLowest, and kLowest / -1 would be 2147483648, one past
// kHighest, so it wraps back to kLowest.
const CalcCase kCalcCases[] = {
    {CALC_ADD, 2, 3, 5},
    {CALC_ADD, kHighest, 1, kLowest},
    {CALC_SUBTRACT, kLowest, 1, kHighest},
    {CALC_SUBTRACT, 0, 255, -255},
    {CALC_MULTIPLY, 100000, 100000, 1410065408},
    {CALC_MULTIPLY, kLowest, -1, kLowest},
    {CALC_MULTIPLY, -3, 7, -21},
    {CALC_DIVIDE, -7, 2, -3},
    {CALC_DIVIDE, 7, -2, -3},
    {CALC_DIVIDE, -7, -2, 3},
    {CALC_DIVIDE, kLowest, -1, kLowest},
    {CALC_DIVIDE, kLowest, 1, kLowest},
    {CALC_DIVIDE, kHighest, -1, -kHighest},
};

TEST(Calculate, WrapsAtThirtyTwoBitsAndTruncatesTowardZero)
{
    for (const CalcCase& c : kCalcCases) {
        SCOPED_TRACE(::testing::Message() << int(c.op) << ": " << c.first << ", " << c.second);
        std::int32_t result = 0;
        // A return of 1 means success, with the result written through the pointer.
        ASSERT_EQ(calculate(c.op, c.first, c.second, &result), 1);
        EXPECT_EQ(result, c.result);
    }
}

TEST(Calculate, RefusesUnknownOperatorsAndDivisionByZero)
{
    for (std::uint8_t op : {0, 5, 6, 255}) {
        // result starts at 42, so the test can tell that a refused call leaves the output
        // untouched.
        std::int32_t result = 42;
        EXPECT_EQ(calculate(op, 1, 1, &result), 0) << int(op);
        EXPECT_EQ(result, 42);
    }
    std::int32_t result = 42;
    // Division by zero is refused even with the extreme dividend kLowest.
    EXPECT_EQ(calculate(CALC_DIVIDE, kLowest, 0, &result), 0);
    EXPECT_EQ(result, 42);
}

} // namespace
