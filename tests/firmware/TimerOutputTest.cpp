#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ostrel::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Cycles from LED1 going on to LED1 going off around the given instructions.
std::uint64_t cyclesBetweenLedWrites(const Bytes& middle)
{
    Bytes program{3, 0};
    program.insert(program.end(), middle.begin(), middle.end());
    program.insert(program.end(), {3, 1});
    RobotSimulator robot;
    robot.loadProgram(program);
    const bool done = robot.runUntil([&] { return !robot.bitChanges('C', 5, false).empty(); },
                                     RobotSimulator::cyclesOf(1100));
    EXPECT_TRUE(done);
    if (!done)
        return 0;
    return robot.bitChanges('C', 5, false).front() - robot.bitChanges('C', 5, true).front();
}

// A wait's length: the span with the wait minus the span with an instruction
// of the same dispatch cost (an output bit on another line) in its place.
double waitMilliseconds(const Bytes& timerInstruction)
{
    static const std::uint64_t baseline = cyclesBetweenLedWrites({3, 2});
    return RobotSimulator::millisecondsOf(cyclesBetweenLedWrites(timerInstruction)) -
           RobotSimulator::millisecondsOf(baseline);
}

struct WaitCase {
    const char* name;
    Bytes instruction;
    double milliseconds; // the robot's timing table
};

const WaitCase kWaitCases[] = {
    {"microseconds 0", {0, 0, 0}, 0.082},
    {"microseconds 1", {0, 1, 0}, 0.117},
    {"microseconds 50", {0, 50, 0}, 0.158},
    {"microseconds 99", {0, 99, 0}, 0.206},
    {"microseconds 100", {0, 100, 0}, 0.182},
    {"microseconds 1000", {0, 0xE8, 0x03}, 1.087},
    {"microseconds 10000", {0, 0x10, 0x27}, 10.13},
    {"microseconds 65535", {0, 0xFF, 0xFF}, 65.98},
    {"milliseconds 0", {1, 0, 0}, 0.082},
    {"milliseconds 1", {1, 1, 0}, 1.114},
    {"milliseconds 10", {1, 10, 0}, 10.083},
    {"milliseconds 100", {1, 100, 0}, 100.09},
    // The 1-second block that every longer wait repeats.
    {"milliseconds 1000", {1, 0xE8, 0x03}, 1000.16},
    {"seconds 1", {2, 1}, 1000.17},
};

TEST(TimerInstruction, WaitsAsLongAsTheTimingTable)
{
    for (const WaitCase& c : kWaitCases) {
        SCOPED_TRACE(c.name);
        const double tolerance = std::max(c.milliseconds * 0.005, 0.010);
        EXPECT_NEAR(waitMilliseconds(c.instruction), c.milliseconds, tolerance);
    }
}

Bytes timerInstruction(std::uint8_t opcode, int value)
{
    if (opcode == 2)
        return {opcode, std::uint8_t(value)};
    return {opcode, std::uint8_t(value & 0xFF), std::uint8_t(value >> 8)};
}

// Every remainder below one block waits its own time plus the instruction's
// fixed cost, which lies between 0.085 and 0.12 ms for every remainder.
TEST(TimerInstruction, EveryRemainderWaitsItsTimeAndTheFixedCost)
{
    struct UnitCase {
        const char* name;
        std::uint8_t opcode;
        int remainders; // the values below one block
        double unitMs;
    };
    const UnitCase kUnits[] = {
        {"microseconds", 0, 100, 0.001},
        {"milliseconds", 1, 10, 1.0},
    };
    for (const UnitCase& unit : kUnits) {
        for (int n = 0; n < unit.remainders; ++n) {
            SCOPED_TRACE(std::string(unit.name) + " " + std::to_string(n));
            const double waited = waitMilliseconds(timerInstruction(unit.opcode, n));
            EXPECT_GE(waited, n * unit.unitMs + 0.085);
            EXPECT_LE(waited, n * unit.unitMs + 0.12);
        }
    }
}

// A wait one block longer lasts exactly one block more, whatever the
// remainder and however many blocks come before: 100 us are 741 cycles,
// 10 ms 73,734 and a second 7,373,937.
TEST(TimerInstruction, EachFurtherBlockAddsItsExactCycles)
{
    struct BlockCase {
        std::uint8_t opcode;
        int value;
        int block;
        std::uint64_t cycles;
    };
    const BlockCase kCases[] = {
        {0, 0, 100, 741},       {0, 1, 100, 741},       {0, 99, 100, 741},
        {0, 100, 100, 741},     {0, 157, 100, 741},     {0, 65399, 100, 741},
        {0, 65435, 100, 741},   {1, 0, 10, 73734},      {1, 1, 10, 73734},
        {1, 9, 10, 73734},      {1, 17, 10, 73734},     {2, 0, 1, 7373937},
    };
    for (const BlockCase& c : kCases) {
        SCOPED_TRACE("opcode " + std::to_string(c.opcode) + ", " + std::to_string(c.value));
        const std::uint64_t shorter = cyclesBetweenLedWrites(timerInstruction(c.opcode, c.value));
        const std::uint64_t longer = cyclesBetweenLedWrites(timerInstruction(c.opcode, c.value + c.block));
        EXPECT_EQ(longer - shorter, c.cycles);
    }
}

TEST(TimerInstruction, ZeroSecondsReturnsAtOnce)
{
    // Only the dispatch of the two bytes remains: far below the shortest wait.
    EXPECT_NEAR(waitMilliseconds({2, 0}), 0.0, 0.01);
}

TEST(TimerInstruction, NextInstructionFollowsTheOperand)
{
    // 1, 0x03, 0x00 is a 3 ms wait; were the operand mis-read, 3, 0 would run early.
    RobotSimulator robot;
    robot.loadProgram({1, 3, 0, 3, 0, 2, 0, 3, 4});
    robot.runMilliseconds(4);
    EXPECT_TRUE(robot.outputBit('C', 5));
    EXPECT_TRUE(robot.outputBit('C', 7));
    EXPECT_GT(RobotSimulator::millisecondsOf(robot.bitChanges('C', 5, true).front()), 3.0);
}

struct OutputStep {
    std::uint8_t subCode;
    char port;
    int bit;
    bool level;
};

TEST(OutputBitInstruction, SwitchesLedsAndBuzzerInProgramOrder)
{
    const OutputStep steps[] = {
        {0, 'C', 5, true},  {2, 'C', 6, true},  {4, 'C', 7, true},   {6, 'A', 7, true},
        {1, 'C', 5, false}, {3, 'C', 6, false}, {5, 'C', 7, false},  {7, 'A', 7, false},
        {8, 'C', 5, true},  {9, 'C', 6, true},  {10, 'C', 7, true},  {11, 'A', 7, true},
        {8, 'C', 5, false}, {9, 'C', 6, false}, {10, 'C', 7, false}, {11, 'A', 7, false},
    };
    Bytes program;
    for (const OutputStep& step : steps)
        program.insert(program.end(), {3, step.subCode});
    RobotSimulator robot;
    robot.loadProgram(program);
    robot.runMilliseconds(1);

    // Writes to the output lines in order, each changing exactly its own bit.
    std::vector<PortWrite> writes;
    for (const PortWrite& write : robot.portWrites()) {
        if (write.cycle > 0 && (write.port == 'A' || write.port == 'C'))
            writes.push_back(write);
    }
    // Set-up writes the switch pull-up on port C first.
    std::uint8_t portA = 0;
    std::uint8_t portC = 0;
    std::size_t next = 0;
    for (const PortWrite& write : writes) {
        std::uint8_t& shadow = write.port == 'A' ? portA : portC;
        const std::uint8_t changed = shadow ^ write.value;
        shadow = write.value;
        if (write.port == 'C' && changed == 0x10)
            continue;
        if (next == std::size(steps))
            break; // the stop signal after the program's end
        const OutputStep& step = steps[next++];
        SCOPED_TRACE("sub-code " + std::to_string(step.subCode));
        EXPECT_EQ(write.port, step.port);
        EXPECT_EQ(changed, 1u << step.bit);
        EXPECT_EQ(((write.value >> step.bit) & 1) != 0, step.level);
    }
    EXPECT_EQ(next, std::size(steps));
}

TEST(OutputBitInstruction, LeavesTheOtherLinesOfThePort)
{
    RobotSimulator robot;
    robot.loadProgram({3, 0, 3, 4, 3, 2});
    robot.runMilliseconds(1);
    // LED1, LED2, LED3 and the Switch1 pull-up; motor lines stay low.
    EXPECT_EQ(robot.portRegister('C'), 0xF0);
}

TEST(OutputBitInstruction, SubCodeAboveElevenHalts)
{
    for (std::uint8_t subCode : {12, 13, 255}) {
        SCOPED_TRACE(int(subCode));
        RobotSimulator robot;
        robot.loadProgram({3, subCode, 3, 0});
        ASSERT_TRUE(robot.runUntilHalted());
        EXPECT_EQ(robot.beeps().size(), 3u);
        EXPECT_FALSE(robot.outputBit('C', 5));
    }
}

} // namespace
} // namespace ostrel::test
