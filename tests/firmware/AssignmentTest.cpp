/*
 * Checks opcode 7, which stores a little-endian constant sized by the destination's width, and
 * checks that read-only variable numbers take no value byte at all.
 */
#include "tests/firmware/ByteProgram.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

namespace ostrel::test {
namespace {

struct AssignCase {
    const char* name;
    Bytes instruction;
    std::uint8_t variable;
    std::int64_t value;
};

// Value bytes come least significant first: 0x2C, 0x01 is 0x012C = 300, and 0x40, 0xE2, 0x01, 0x00
// is 0x01E240 = 123456.
const AssignCase kAssignCases[] = {
    {"CHAR1 = 'A'", {7, 0, 0x41}, kChar1, 65},
    {"INT1 = 300", {7, 34, 0x2C, 0x01}, kInt1, 300},
    {"INT1 = -1", {7, 34, 0xFF, 0xFF}, kInt1, -1},
    {"LONG1 = 123456", {7, 66, 0x40, 0xE2, 0x01, 0x00}, kLong1, 123456},
    {"LONG10 = -1", {7, 75, 0xFF, 0xFF, 0xFF, 0xFF}, 75, -1},
    {"CNT10 = 5", {7, 97, 5}, 97, 5},
    {"RIGHT_MOTOR_COUNT = -7", {7, 77, 0xF9, 0xFF, 0xFF, 0xFF}, kRightCount, -7},
};

TEST(VariableInstruction, StoresConstantsInTheDestinationWidth)
{
    for (const AssignCase& c : kAssignCases) {
        SCOPED_TRACE(c.name);
        RobotSimulator robot;
        // LED3 right after the value bytes shows the instruction's length.
        robot.loadProgram(concat(
            {c.instruction, kLed3On, ifThen(condition(c.variable, kEq, c.value)), kLed1On, kEndIf, {2, 10}}));
        robot.runMilliseconds(2);
        // C7 lit shows LED3's instruction was decoded right after the value bytes; C5 lit shows
        // the stored value equals the expected one.
        EXPECT_TRUE(robot.outputBit('C', 7));
        EXPECT_TRUE(robot.outputBit('C', 5));
    }
}

TEST(VariableInstruction, ReadOnlyNumbersTakeNoValueByte)
{
    // If any of these numbers consumed a value byte, the first byte of kLed1On would be eaten and
    // LED1 (C5) would stay off.
    for (std::uint8_t number : {32, 78, 80, 86, 98, 200, 255}) {
        SCOPED_TRACE(int(number));
        RobotSimulator robot;
        robot.loadProgram(concat({{7, number}, kLed1On, {2, 10}}));
        robot.runMilliseconds(1);
        EXPECT_TRUE(robot.outputBit('C', 5));
        EXPECT_TRUE(robot.beeps().empty());
    }
}

} // namespace
} // namespace ostrel::test
