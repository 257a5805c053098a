#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ostrel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(RobotStartUp, SetsUpEveryPortBeforeTheFirstInstruction)
{
    RobotSimulator robot;
    robot.loadProgram({2, 10}); // a long wait that touches no port
    robot.runMilliseconds(1);
    EXPECT_EQ(robot.directionRegister('A'), 0x80);
    EXPECT_EQ(robot.directionRegister('B'), 0xFB);
    EXPECT_EQ(robot.directionRegister('C'), 0xEF);
    EXPECT_EQ(robot.directionRegister('D'), 0x32);
    // Only the three switch pull-ups; LEDs, buzzer and motor lines are low.
    EXPECT_EQ(robot.portRegister('A'), 0x00);
    EXPECT_EQ(robot.portRegister('B'), 0x00);
    EXPECT_EQ(robot.portRegister('C'), 0x10);
    EXPECT_EQ(robot.portRegister('D'), 0xC0);
    EXPECT_EQ(robot.dataByte(0x4F), 0xA1); // TCCR1A: 8-bit fast PWM on OC1A and OC1B
    EXPECT_EQ(robot.dataByte(0x4E), 0x0A); // TCCR1B: clock / 8
    EXPECT_EQ(robot.ocr1a(), 0);
    EXPECT_EQ(robot.ocr1b(), 0);
    EXPECT_EQ(robot.dataByte(0x26) & 0xEF, 0x87); // ADCSRA, ignoring the done flag
    EXPECT_TRUE(robot.interruptsEnabled());
    EXPECT_TRUE(robot.beeps().empty());
}

TEST(ProgramEnd, SoundsThreeBeepsAndStops)
{
    RobotSimulator robot;
    robot.loadProgram({3, 0, 3, 4});
    ASSERT_TRUE(robot.runUntilHalted());
    const auto beeps = robot.beeps();
    ASSERT_EQ(beeps.size(), 3u);
    // The whole signal: three 100 ms beeps 100 ms apart, buzzer silent after.
    EXPECT_NEAR(RobotSimulator::millisecondsOf(beeps[2].end - beeps[0].start), 500.0, 1.0);
    EXPECT_FALSE(robot.outputBit('A', 7));
    // LEDs stay as the program left them.
    EXPECT_TRUE(robot.outputBit('C', 5));
    EXPECT_TRUE(robot.outputBit('C', 7));
    const std::size_t writes = robot.portWrites().size();
    robot.runMilliseconds(300);
    EXPECT_EQ(robot.portWrites().size(), writes);
}

TEST(ProgramEnd, OpcodesWithoutHandlerHaltBeforeWhatFollows)
{
    for (std::uint8_t opcode : {14, 19, 24, 100, 254, 255}) {
        SCOPED_TRACE(int(opcode));
        RobotSimulator robot;
        robot.loadProgram({3, 2, opcode, 3, 0, 3, 0});
        ASSERT_TRUE(robot.runUntilHalted());
        EXPECT_EQ(robot.beeps().size(), 3u);
        EXPECT_TRUE(robot.outputBit('C', 6));
        EXPECT_TRUE(robot.bitChanges('C', 5, true).empty());
    }
}

TEST(ProgramMarker, MissingMarkerHaltsAtOnce)
{
    RobotSimulator robot;
    robot.writeFlash(RobotSimulator::kProgramAddress, {0x00, 3, 0, 3, 0, 0xFF, 0xFF});
    ASSERT_TRUE(robot.runUntilHalted());
    EXPECT_EQ(robot.beeps().size(), 3u);
    // The first beep starts right after the set-up (its last port write is
    // the Switch2/Switch3 pull-ups), with no instruction run.
    std::uint64_t setUpEnd = 0;
    for (const PortWrite& write : robot.portWrites()) {
        if (write.port == 'D' && write.value == 0xC0) {
            setUpEnd = write.cycle;
            break;
        }
    }
    ASSERT_GT(setUpEnd, 0u);
    EXPECT_LT(RobotSimulator::millisecondsOf(robot.beeps().front().start - setUpEnd), 0.05);
    EXPECT_TRUE(robot.bitChanges('C', 5, true).empty());
    EXPECT_EQ(robot.directionRegister('C'), 0xEF);
}

TEST(ProgramMarker, ErasedProgramAreaHaltsAtTheFirstOpcode)
{
    RobotSimulator robot; // nothing written at 0x2400: erased flash
    ASSERT_TRUE(robot.runUntilHalted());
    EXPECT_EQ(robot.beeps().size(), 3u);
}

} // namespace
} // namespace ostrel::test
