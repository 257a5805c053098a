#include "tests/firmware/ByteProgram.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::test {
namespace {

struct MotorCase {
    std::uint8_t subCode;
    std::uint8_t directionLines; // PORTC bits 0 to 3 afterwards
    std::uint8_t left;           // OCR1A afterwards
    std::uint8_t right;          // OCR1B afterwards
};

// From a start of left backward at 200 and right forward at 150 (lines 0b0101),
// each sub-code with the speed 77; "unchanged" columns keep the start values.
const MotorCase kMotorCases[] = {
    {0, 0b0110, 77, 77},  // move forward
    {1, 0b1001, 77, 77},  // move backward
    {2, 0b0101, 77, 77},  // turn left: left backward, right forward
    {3, 0b1010, 77, 77},  // turn right
    {4, 0b0110, 77, 150}, // left forward, right as it was
    {5, 0b0101, 77, 150}, // left backward
    {6, 0b0101, 200, 77}, // right forward
    {7, 0b1001, 200, 77}, // right backward
    {8, 0b0000, 0, 0},    // stop
    {9, 0b0100, 0, 150},  // left stop
    {10, 0b0001, 200, 0}, // right stop
};

TEST(MotorInstruction, SetsDirectionLinesAndPwm)
{
    for (const MotorCase& c : kMotorCases) {
        SCOPED_TRACE("sub-code " + std::to_string(c.subCode));
        const bool hasSpeed = c.subCode < 8;
        Bytes motor{4, c.subCode};
        if (hasSpeed)
            motor.push_back(77);
        RobotSimulator robot;
        // LED1 after the instruction shows where the next instruction began.
        robot.loadProgram(concat({{4, 5, 200, 4, 6, 150}, motor, kLed1On, {2, 10}}));
        robot.runMilliseconds(1);
        EXPECT_EQ(robot.portRegister('C') & 0x0F, c.directionLines);
        EXPECT_EQ(robot.ocr1a(), c.left);
        EXPECT_EQ(robot.ocr1b(), c.right);
        EXPECT_EQ(robot.pwmOutput(0), c.left);
        EXPECT_EQ(robot.pwmOutput(1), c.right);
        EXPECT_TRUE(robot.outputBit('C', 5));
        EXPECT_TRUE(robot.outputBit('C', 4)); // the Switch1 pull-up is untouched
    }
}

TEST(MotorInstruction, UnknownSubCodeHaltsWithMotorsRunning)
{
    RobotSimulator robot;
    robot.loadProgram({4, 3, 255, 4, 11, 9, 3, 0});
    ASSERT_TRUE(robot.runUntilHalted());
    EXPECT_EQ(robot.beeps().size(), 3u);
    EXPECT_EQ(robot.portRegister('C') & 0x0F, 0b1010);
    EXPECT_EQ(robot.ocr1a(), 255);
    EXPECT_FALSE(robot.outputBit('C', 5));
}

// Toggles a wheel sensor line at the given times (ms).
void wheelEdges(RobotSimulator& robot, int bit, std::initializer_list<double> milliseconds,
                bool startHigh = false)
{
    bool level = startHigh;
    for (double ms : milliseconds) {
        level = !level;
        robot.at(RobotSimulator::cyclesOf(ms), [&robot, bit, level] { robot.setInputPin('D', bit, level); });
    }
}

TEST(WheelCounters, CountUpWhileForwardAndDownOtherwise)
{
    // Both forward for 10 ms, then stopped for 10 ms; LED1 and LED2 show the
    // two counts checked against their expected values.
    RobotSimulator robot;
    robot.loadProgram(concat({{4, 0, 100},
                              {1, 10, 0},
                              {4, 8},
                              {1, 10, 0},
                              ifThen(condition(kLeftCount, kEq, 1)),
                              kLed1On,
                              kEndIf,
                              ifThen(condition(kRightCount, kEq, -1)),
                              kLed2On,
                              kEndIf,
                              {2, 10}}));
    wheelEdges(robot, 2, {2, 4, 6, 12, 14});  // 3 up, 2 down
    wheelEdges(robot, 3, {3, 5, 13, 15, 17}); // 2 up, 3 down
    robot.runMilliseconds(22);
    EXPECT_TRUE(robot.outputBit('C', 5));
    EXPECT_TRUE(robot.outputBit('C', 6));
}

TEST(WheelCounters, BackwardCountsDown)
{
    RobotSimulator robot;
    robot.loadProgram(concat({{4, 1, 100},
                              {1, 10, 0},
                              ifThen(condition(kLeftCount, kEq, -4)),
                              kLed1On,
                              kEndIf,
                              ifThen(condition(kRightCount, kEq, -2)),
                              kLed2On,
                              kEndIf,
                              {2, 10}}));
    wheelEdges(robot, 2, {1, 2, 3, 4});
    wheelEdges(robot, 3, {1, 2});
    robot.runMilliseconds(11);
    EXPECT_TRUE(robot.outputBit('C', 5));
    EXPECT_TRUE(robot.outputBit('C', 6));
}

TEST(WheelCounters, LineHighAtStartUpCountsFromItsFirstFallingEdge)
{
    RobotSimulator robot;
    robot.setInputPin('D', 2, true);
    robot.loadProgram(
        concat({{4, 4, 100}, {1, 10, 0}, ifThen(condition(kLeftCount, kEq, 3)), kLed1On, kEndIf, {2, 10}}));
    wheelEdges(robot, 2, {2, 4, 6}, /*startHigh=*/true);
    robot.runMilliseconds(11);
    EXPECT_TRUE(robot.outputBit('C', 5));
}

TEST(WheelCounters, WrapAtTheEndOfTheRange)
{
    RobotSimulator robot;
    robot.loadProgram(concat({{4, 4, 100},
                              assign(kLeftCount, 2147483647),
                              {1, 5, 0},
                              ifThen(condition(kLeftCount, kEq, -2147483648LL)),
                              kLed1On,
                              kEndIf,
                              ifThen(condition(kLeftCount, kLt, 0)),
                              kLed2On,
                              kEndIf,
                              {2, 10}}));
    wheelEdges(robot, 2, {2});
    robot.runMilliseconds(6);
    EXPECT_TRUE(robot.outputBit('C', 5));
    EXPECT_TRUE(robot.outputBit('C', 6));
}

TEST(WheelCounters, AssignmentRestartsOneCount)
{
    RobotSimulator robot;
    robot.loadProgram(concat({{4, 0, 100},
                              {1, 5, 0},
                              assign(kLeftCount, 0),
                              {1, 5, 0},
                              ifThen(condition(kLeftCount, kEq, 1)),
                              kLed1On,
                              kEndIf,
                              ifThen(condition(kRightCount, kEq, 3)),
                              kLed2On,
                              kEndIf,
                              {2, 10}}));
    wheelEdges(robot, 2, {1, 2, 7});
    wheelEdges(robot, 3, {1, 2, 7});
    robot.runMilliseconds(12);
    EXPECT_TRUE(robot.outputBit('C', 5));
    EXPECT_TRUE(robot.outputBit('C', 6));
}

} // namespace
} // namespace ostrel::test
