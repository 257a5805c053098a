/*
 * Drives the infrared capture instruction against the simulator's signal sources and reads the
 * result back in two ways: the print instruction's decimal text on the serial output, and LED1
 * edges that bracket how long the capture took. 255 is the text every failing case expects,
 * whether the wait timed out, a glitch or a long low broke the frame, or the frame stopped
 * partway.
 */
#include "tests/firmware/ByteProgram.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <string>

namespace ostrel::test {
namespace {

// Opcode 7 captures into kIrInput and opcode 17 then prints that variable, so a test sees the
// capture's result as text.
const Bytes kCaptureIr{7, kIrInput};
const Bytes kPrintIr{17, kIrInput};

std::string textOf(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Length of the capture from LED1 on (just before) to LED1 off (just after).
double captureMilliseconds(const RobotSimulator& robot)
{
    const auto on = robot.bitChanges('C', 5, true);
    const auto off = robot.bitChanges('C', 5, false);
    // -1 when LED1 never switched on or never switched off; otherwise the first of each edge is
    // used.
    if (on.empty() || off.empty())
        return -1;
    return RobotSimulator::millisecondsOf(off.front() - on.front());
}

// The closing wait keeps the program from reaching its end, so no end beeps follow the print.
const Bytes kTimedCapture = concat({kLed1On, kCaptureIr, {3, 1}, kPrintIr, {2, 10}});

TEST(IrCapture, TimesOutAfter119MillisecondsWith255)
{
    RobotSimulator robot;
    robot.loadProgram(kTimedCapture);
    robot.runMilliseconds(125);
    EXPECT_NEAR(captureMilliseconds(robot), 119.4, 0.6);
    EXPECT_EQ(textOf(robot.serialOutput()), "255");
}

struct FrameCase {
    const char* name;
    bool toggle;
    std::uint8_t address;
    std::uint8_t command;
    bool secondStartBit;
    const char* value;
};

// Worked: address 5 is 0b101 and only its lowest bit counts, adding 64 (bit 6) to command 12 for
// 76; address 1 with command 63 gives 127, while 0x1E has that bit clear and adds nothing.
const FrameCase kFrameCases[] = {
    {"address 0, command 12", false, 0, 12, true, "12"},
    {"address 5 sets bit 6", false, 5, 12, true, "76"},
    {"toggle and high address bits do not count", true, 0x1E, 12, true, "12"},
    {"command 63, address 1", false, 1, 63, true, "127"},
    {"command 0", true, 0, 0, true, "0"},
    {"second start bit 0: a whole-bit leader", false, 5, 33, false, "97"},
};

TEST(IrCapture, DecodesRc5Frames)
{
    for (const FrameCase& c : kFrameCases) {
        SCOPED_TRACE(c.name);
        RobotSimulator robot;
        robot.loadProgram(concat({kCaptureIr, kPrintIr, {2, 10}}));
        robot.sendRc5Frame(RobotSimulator::cyclesOf(20), c.toggle, c.address, c.command, c.secondStartBit);
        robot.runMilliseconds(60);
        EXPECT_EQ(textOf(robot.serialOutput()), c.value);
    }
}

TEST(IrCapture, GlitchDuringTheWaitFailsAtOnce)
{
    RobotSimulator robot;
    robot.loadProgram(kTimedCapture);
    // A 0.5 ms low at 10 ms is too short to start a frame, so the capture gives up at once, well
    // before 12 ms instead of at the 119 ms timeout.
    robot.sendIrLow(RobotSimulator::cyclesOf(10), 0.5);
    robot.runMilliseconds(30);
    EXPECT_EQ(textOf(robot.serialOutput()), "255");
    EXPECT_LT(captureMilliseconds(robot), 12.0);
}

TEST(IrCapture, LongLowFailsAfterTwentyFourTicks)
{
    RobotSimulator robot;
    robot.loadProgram(kTimedCapture);
    robot.sendIrLow(RobotSimulator::cyclesOf(10), 9);
    robot.runMilliseconds(30);
    EXPECT_EQ(textOf(robot.serialOutput()), "255");
    // 24 ticks of 114 to 116 us after the pin went low.
    ASSERT_FALSE(robot.bitChanges('C', 5, false).empty());
    const double end = RobotSimulator::millisecondsOf(robot.bitChanges('C', 5, false).front());
    // Worked: 24 × 0.115 ms is 2.76 ms after the low began at 10 ms.
    EXPECT_NEAR(end - 10, 24 * 0.115, 0.15);
}

TEST(IrCapture, FrameCutShortFails)
{
    RobotSimulator robot;
    robot.loadProgram(concat({kCaptureIr, kPrintIr, {2, 10}}));
    // The frame starts at 10 ms; 1.778 ms is one RC5 bit time, so the pin is pinned high eight
    // bits into the frame.
    robot.sendRc5Frame(RobotSimulator::cyclesOf(10), false, 0, 12);
    // A steady high from the middle of the frame on: no transition follows.
    robot.at(RobotSimulator::cyclesOf(10 + 8 * 1.778), [&robot] { robot.setInputPin('B', 2, true); });
    robot.runMilliseconds(60);
    EXPECT_EQ(textOf(robot.serialOutput()), "255");
}

TEST(IrCapture, EachCaptureWaitsAfresh)
{
    RobotSimulator robot;
    robot.loadProgram(concat({kCaptureIr, kLed1On, kCaptureIr, {3, 1}, kPrintIr, {2, 10}}));
    // The only frame arrives at 5 ms, during the first capture; the second capture must time out
    // with 255 instead of reusing it.
    robot.sendRc5Frame(RobotSimulator::cyclesOf(5), false, 0, 12);
    robot.runMilliseconds(160);
    EXPECT_NEAR(captureMilliseconds(robot), 119.4, 0.6);
    EXPECT_EQ(textOf(robot.serialOutput()), "255");
}

} // namespace
} // namespace ostrel::test
