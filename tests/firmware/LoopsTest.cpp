/*
 * Checks the two loop instructions, the loop stack they share and the counter instruction that
 * steps loop variables. whileCount builds opcode 6 followed by a condition, closed by
 * kEndWhileCount, while kWhile1 and kEndWhile1 open and close the endless loop under opcode 5.
 * Results are read from LED1 toggle counts, LED3, trace marks and the end beeps, which show that a
 * halt happened. A false loop must be passed over instruction by instruction, keeping nested loops
 * and IF chains balanced, and the stack holds twenty open loops at most.
 */
#include "tests/firmware/ByteProgram.h"
#include "tests/firmware/PwmTrace.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostrel::test {
namespace {

Bytes whileCount(const Bytes& countedCondition)
{
    return concat({{6}, countedCondition});
}
const Bytes kEndWhileCount{6, 0xFF};
const Bytes kWhile1{5, 0};
const Bytes kEndWhile1{5, 1};

std::size_t led1Toggles(const RobotSimulator& robot)
{
    // Counts both switch-on and switch-off edges, so each pass of a body that toggles LED1 adds
    // one.
    return robot.bitChanges('C', 5, true).size() + robot.bitChanges('C', 5, false).size();
}

TEST(ConditionalLoop, RunsWhileTheConditionHolds)
{
    RobotSimulator robot;
    // Worked: CNT1 goes 0, 1, 2 through three passes and stops at 3, so LED1 toggles three times
    // and the IF after the loop lights LED3.
    robot.loadProgram(concat({whileCount(condition(kCnt1, kLt, 3)),
                              {22, kCnt1, 1},
                              kToggleLed1,
                              kEndWhileCount,
                              ifThen(condition(kCnt1, kEq, 3)),
                              kLed3On,
                              kEndIf}));
    robot.runMilliseconds(2);
    EXPECT_EQ(led1Toggles(robot), 3u);
    EXPECT_TRUE(robot.outputBit('C', 7));
}

TEST(ConditionalLoop, FalseOnArrivalPassesOverTheWholeBodyWithItsInnerLoop)
{
    RobotSimulator robot;
    // CNT1 is not 1 on arrival, so the skip must pair the inner loop's end with the inner opening
    // and resume after the outer end; only the 99 mark may appear, and no beeps means no halt from
    // a mismatched end.
    robot.loadProgram(concat({whileCount(condition(kCnt1, kEq, 1)),
                              trace(10),
                              whileCount(condition(89, kEq, 0)),
                              {22, 89, 1},
                              trace(11),
                              kEndWhileCount,
                              trace(12),
                              kEndWhileCount,
                              trace(99),
                              {2, 10}}));
    robot.runMilliseconds(2);
    EXPECT_EQ(traceOf(robot), std::vector<std::uint32_t>{99});
    EXPECT_TRUE(robot.beeps().empty());
}

TEST(ConditionalLoop, InnerLoopRunsOutBeforeTheOuterOne)
{
    // Outer: CNT1 < 2; inner: CNT2 < 2 (CNT2 reset each pass).
    RobotSimulator robot;
    // Variable 89 is reset to 0 on each outer pass, so 2 outer passes × 2 inner passes give 4
    // toggles.
    robot.loadProgram(concat({whileCount(condition(kCnt1, kLt, 2)),
                              assign(89, 0),
                              whileCount(condition(89, kLt, 2)),
                              {22, 89, 1},
                              kToggleLed1,
                              kEndWhileCount,
                              {22, kCnt1, 1},
                              kEndWhileCount,
                              kLed3On}));
    robot.runMilliseconds(2);
    EXPECT_EQ(led1Toggles(robot), 4u);
    EXPECT_TRUE(robot.outputBit('C', 7));
}

TEST(ConditionalLoop, OperandsThatLookLikeLoopEndsArePassedOver)
{
    // 4, 6, 255: right motor forward at full speed; 7, 6, 255: CHAR7 = 255.
    const Bytes body = concat({{4, 6, 255}, {7, 6, 255}, {22, kCnt1, 1}, kToggleLed1});
    // The body holds the byte pair 6, 255 as operands, so a skip that searched for it instead of
    // stepping over whole instructions would stop inside the body; the untouched OCR1B shows the
    // motor instruction never ran.
    RobotSimulator skipped;
    skipped.loadProgram(concat({whileCount(condition(kCnt1, kEq, 5)), body, kEndWhileCount, trace(99)}));
    skipped.runMilliseconds(2);
    EXPECT_EQ(traceOf(skipped), std::vector<std::uint32_t>{99});
    EXPECT_EQ(skipped.ocr1b(), 0);
    EXPECT_EQ(led1Toggles(skipped), 0u);

    RobotSimulator looping;
    looping.loadProgram(concat({whileCount(condition(kCnt1, kLt, 3)),
                                body,
                                kEndWhileCount,
                                trace(99),
                                ifThen(condition(6, kEq, 255)),
                                kLed3On,
                                kEndIf,
                                {2, 10}}));
    looping.runMilliseconds(2);
    EXPECT_EQ(led1Toggles(looping), 3u);
    EXPECT_EQ(traceOf(looping), std::vector<std::uint32_t>{99});
    EXPECT_EQ(looping.ocr1b(), 255);
    EXPECT_TRUE(looping.outputBit('C', 7));
    EXPECT_TRUE(looping.beeps().empty());
}

TEST(ConditionalLoop, FalseLoopPassesOverAnIfChainAndKeepsItsState)
{
    // The chain after the loop still needs a correct IF depth to end cleanly.
    RobotSimulator robot;
    // Only the 20 mark may appear: the 10 and 11 marks lie in the skipped body, and the final
    // ENDIF must halt the run.
    robot.loadProgram(
        concat({whileCount(condition(kCnt1, kEq, 1)), ifThen(condition(0, kEq, 0)), trace(10), kEls,
                trace(11), kEndIf, kEndWhileCount, ifThen(condition(0, kEq, 0)), trace(20), kEndIf, kEndIf}));
    ASSERT_TRUE(robot.runUntilHalted());
    // The stray ENDIF at the end finds no chain open: the depth was restored.
    EXPECT_EQ(traceOf(robot), std::vector<std::uint32_t>{20});
}

TEST(EndlessLoop, RepeatsItsBodyAndNeverHalts)
{
    RobotSimulator robot;
    // {1, 1, 0} waits about a millisecond per pass, so 20 ms yields at least 15 toggles, and LED3
    // after the loop end must never light.
    robot.loadProgram(concat({kWhile1, kToggleLed1, {1, 1, 0}, kEndWhile1, kLed3On}));
    robot.runMilliseconds(20);
    EXPECT_GE(led1Toggles(robot), 15u);
    EXPECT_FALSE(robot.outputBit('C', 7));
    EXPECT_TRUE(robot.beeps().empty());
}

TEST(EndlessLoop, OtherSubCodesDoNothing)
{
    RobotSimulator robot;
    // Sub-code 7 neither opens nor closes a loop, so LED1 lighting shows the next instruction ran.
    robot.loadProgram(concat({{5, 7}, kLed1On, {2, 10}}));
    robot.runMilliseconds(1);
    EXPECT_TRUE(robot.outputBit('C', 5));
}

TEST(LoopStack, TwentyNestedLoopsFitAndTheTwentyFirstHalts)
{
    const auto nested = [](int levels) {
        Bytes program;
        for (int i = 0; i < levels; ++i)
            program = concat({program, kWhile1});
        // Only the innermost loop has an end; it repeats forever, so the outer loops never need
        // one.
        return concat({program, kToggleLed1, {1, 1, 0}, kEndWhile1});
    };
    RobotSimulator twenty;
    twenty.loadProgram(nested(20));
    twenty.runMilliseconds(10);
    EXPECT_GE(led1Toggles(twenty), 5u);
    EXPECT_TRUE(twenty.beeps().empty());

    RobotSimulator overflow;
    // Twenty-one openings overflow the stack before the body runs, so there is no toggle and the
    // three end beeps sound.
    overflow.loadProgram(nested(21));
    ASSERT_TRUE(overflow.runUntilHalted());
    EXPECT_EQ(overflow.beeps().size(), 3u);
    EXPECT_EQ(led1Toggles(overflow), 0u);
}

TEST(LoopStack, ConditionalLoopBeyondTheStackHalts)
{
    Bytes program;
    for (int i = 0; i < 20; ++i)
        program = concat({program, kWhile1});
    RobotSimulator robot;
    // The conditional loop is the twenty-first entry and halts the run although its condition is
    // false, so LED1 after it stays off.
    robot.loadProgram(concat({program, whileCount(condition(kCnt1, kEq, 1)), kEndWhileCount, kLed1On}));
    ASSERT_TRUE(robot.runUntilHalted());
    EXPECT_FALSE(robot.outputBit('C', 5));
}

TEST(LoopStack, LoopEndWithoutAnOpenLoopHalts)
{
    for (const Bytes& end : {kEndWhile1, kEndWhileCount}) {
        RobotSimulator robot;
        // An end with nothing open halts the run before LED1 can light.
        robot.loadProgram(concat({end, kLed1On}));
        ASSERT_TRUE(robot.runUntilHalted());
        EXPECT_EQ(robot.beeps().size(), 3u);
        EXPECT_FALSE(robot.outputBit('C', 5));
    }
}

struct CounterCase {
    const char* name;
    Bytes setup;
    Bytes counter;
    std::uint8_t variable;
    std::int64_t value;
};

// Counters are one byte: 0 − 1 gives 255 and 255 + 1 gives 0. Operation 1 increments, 2 decrements
// and 3 does nothing, and variable 49 lies outside the counters, so stepping it changes nothing.
const CounterCase kCounterCases[] = {
    {"decrement wraps below 0", {}, {22, kCnt1, 2}, kCnt1, 255},
    {"increment wraps above 255", assign(97, 255), {22, 97, 1}, 97, 0},
    {"increment", assign(90, 41), {22, 90, 1}, 90, 42},
    {"other operation changes nothing", assign(90, 41), {22, 90, 3}, 90, 41},
    {"number outside the counters changes nothing", assign(49, 5), {22, 49, 1}, 49, 5},
};

TEST(CounterInstruction, StepsOnlyCounters)
{
    for (const CounterCase& c : kCounterCases) {
        SCOPED_TRACE(c.name);
        RobotSimulator robot;
        // LED1 lights only when the variable holds the expected value after the step, so one
        // output check covers every case.
        robot.loadProgram(concat(
            {c.setup, c.counter, ifThen(condition(c.variable, kEq, c.value)), kLed1On, kEndIf, {2, 10}}));
        robot.runMilliseconds(2);
        EXPECT_TRUE(robot.outputBit('C', 5));
    }
}

} // namespace
} // namespace ostrel::test
