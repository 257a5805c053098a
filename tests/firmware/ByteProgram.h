#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace ostrel::test {

// Byte programs for the robot, written as the compiler lays them out.
using Bytes = std::vector<std::uint8_t>;

inline Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A constant of width bytes, least significant first.
inline Bytes constant(std::int64_t value, int width)
{
    Bytes bytes;
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF));
    return bytes;
}

// Width of a clause's constant for the variable number.
inline int constantWidth(std::uint8_t variable)
{
    if (variable >= 34 && variable <= 65)
        return 2;
    if (variable >= 66 && variable <= 77)
        return 4;
    return 1;
}

inline Bytes clause(std::uint8_t variable, std::uint8_t op, std::int64_t value)
{
    return concat({{variable, op}, constant(value, constantWidth(variable))});
}

// A one-clause condition with its count.
inline Bytes condition(std::uint8_t variable, std::uint8_t op, std::int64_t value)
{
    return concat({{3}, clause(variable, op, value)});
}

inline Bytes ifThen(const Bytes& countedCondition)
{
    return concat({{8, 0xFF}, countedCondition});
}
inline Bytes elsIf(const Bytes& countedCondition)
{
    return concat({{9, 0xFF}, countedCondition});
}
inline const Bytes kEls{10, 0xFF};
inline const Bytes kEndIf{11, 0xFF};

// VARIABLE with a constant in the destination's width.
inline Bytes assign(std::uint8_t variable, std::int64_t value)
{
    return concat({{7, variable}, constant(value, constantWidth(variable))});
}

// Marks a point of the run from outside: the left motor's PWM duty becomes id.
inline Bytes trace(std::uint8_t id)
{
    return {4, 4, id};
}

inline const Bytes kLed1On{3, 0};
inline const Bytes kLed2On{3, 2};
inline const Bytes kLed3On{3, 4};
inline const Bytes kToggleLed1{3, 8};

// Operators and connectives of a condition.
enum : std::uint8_t { kEq = 0, kNe = 1, kLt = 2, kGt = 3, kLe = 4, kGe = 5, kOr = 6, kAnd = 7 };

// Variable numbers.
enum : std::uint8_t {
    kChar1 = 0,
    kLdr = 32,
    kIrInput = 33,
    kInt1 = 34,
    kLong1 = 66,
    kLeftCount = 76,
    kRightCount = 77,
    kSwitch1 = 84,
    kUartInput = 87,
    kCnt1 = 88,
};

} // namespace ostrel::test
