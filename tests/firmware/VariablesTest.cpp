/*
 * Checks what the firmware reads for input pins, the light sensor and stored variables. Each case
 * sets pins, the light level or a stored value on a fresh simulator. It then runs a program that
 * lights LED1 only when the variable equals an expected value, so each read is seen through the IF
 * instruction rather than by inspecting memory.
 */
#include "tests/firmware/ByteProgram.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::test {
namespace {

// Runs setup, then "IF variable == value: LED1 on"; true when LED1 came on.
bool variableEquals(RobotSimulator& robot, const Bytes& setup, std::uint8_t variable, std::int64_t value)
{
    // The trailing {2, 10} is a 10 s wait that keeps the program alive while the 2 ms run lets
    // LED1 (C5) settle.
    robot.loadProgram(concat({setup, ifThen(condition(variable, kEq, value)), kLed1On, kEndIf, {2, 10}}));
    robot.runMilliseconds(2);
    return robot.outputBit('C', 5);
}

struct PinCase {
    const char* name;
    std::uint8_t variable;
    char port;
    int bit;
    bool level;         // the pin's level
    std::int64_t value; // what the variable reads
};

// Line sensors read the pin level as it stands; switches read inverted, 1 when their pin is low.
const PinCase kPinCases[] = {
    {"BOTTOM_LEFT high", 78, 'A', 2, true, 1},
    {"BOTTOM_LEFT low", 78, 'A', 2, false, 0},
    {"BOTTOM_CENTER high", 79, 'A', 1, true, 1},
    {"BOTTOM_RIGHT high", 80, 'A', 0, true, 1},
    {"FRONT_LEFT high", 81, 'A', 3, true, 1},
    {"FRONT_CENTER high", 82, 'A', 4, true, 1},
    {"FRONT_RIGHT high", 83, 'A', 5, true, 1},
    {"FRONT_RIGHT low", 83, 'A', 5, false, 0},
    // Switches pull their line low when pressed.
    {"Switch1 pressed", 84, 'C', 4, false, 1},
    {"Switch1 released", 84, 'C', 4, true, 0},
    {"Switch2 pressed", 85, 'D', 7, false, 1},
    {"Switch2 released", 85, 'D', 7, true, 0},
    {"Switch3 pressed", 86, 'D', 6, false, 1},
    {"Switch3 released", 86, 'D', 6, true, 0},
};

TEST(ReadVariable, InputsReadTheirPins)
{
    for (const PinCase& c : kPinCases) {
        SCOPED_TRACE(c.name);
        RobotSimulator robot;
        robot.setInputPin(c.port, c.bit, c.level);
        EXPECT_TRUE(variableEquals(robot, {}, c.variable, c.value));
        RobotSimulator other;
        other.setInputPin(c.port, c.bit, c.level);
        // A second robot tests the opposite value, so a condition that is always true cannot pass.
        EXPECT_FALSE(variableEquals(other, {}, c.variable, 1 - c.value));
    }
}

TEST(ReadVariable, ReleasedSwitchesReadZeroThroughTheirPullUps)
{
    // With no pin set, each switch line rests high through its pull-up and reads 0.
    for (std::uint8_t variable : {84, 85, 86}) {
        SCOPED_TRACE(int(variable));
        RobotSimulator robot;
        EXPECT_TRUE(variableEquals(robot, {}, variable, 0));
    }
}

TEST(ReadVariable, LightSensorReadsTheConverterShiftedToEightBits)
{
    // The reading is the 10-bit converter value shifted right by two: 1023 >> 2 = 255, 400 >> 2 =
    // 100, 3 >> 2 = 0, 4 >> 2 = 1.
    const std::pair<std::uint16_t, std::int64_t> cases[] = {{1023, 255}, {400, 100}, {3, 0}, {0, 0}, {4, 1}};
    for (const auto& [adc, value] : cases) {
        SCOPED_TRACE(adc);
        RobotSimulator robot;
        robot.setLightLevel(adc);
        EXPECT_TRUE(variableEquals(robot, {}, kLdr, value));
    }
}

struct StoreCase {
    const char* name;
    Bytes setup;
    std::uint8_t variable;
    std::int64_t value;
};

// 0xFFFF in a 16-bit INT reads -1 because it is signed, while 200 in a CHAR stays 200; numbers 98
// and 255 name nothing and read 0.
const StoreCase kStoreCases[] = {
    {"CHAR32 holds 200, never negative", assign(31, 200), 31, 200},
    {"INT1 holding 0xFFFF reads -1", assign(kInt1, 0xFFFF), kInt1, -1},
    {"INT32", assign(65, -300), 65, -300},
    {"LONG1 lowest value", assign(kLong1, -2147483648LL), kLong1, -2147483648LL},
    {"LONG10", assign(75, 123456), 75, 123456},
    {"CNT10 holding 255 reads 255", assign(97, 255), 97, 255},
    {"number 98 reads 0", {}, 98, 0},
    {"number 255 reads 0", {}, 255, 0},
    {"IR_Input before any capture", {}, kIrInput, 0},
    {"UART_Input before any capture", {}, kUartInput, 0},
    {"wheel counts start at 0", {}, kRightCount, 0},
};

TEST(ReadVariable, StoreKindsReadWithTheirWidthAndSign)
{
    for (const StoreCase& c : kStoreCases) {
        SCOPED_TRACE(c.name);
        RobotSimulator robot;
        EXPECT_TRUE(variableEquals(robot, c.setup, c.variable, c.value));
    }
}

} // namespace
} // namespace ostrel::test
