/*
 * Tests IF, ELSIF, ELS and ENDIF chains in byte programs run on RobotSimulator. It covers how a
 * counted condition is read and evaluated, which branch of a chain runs, and how branches that are
 * passed over get skipped one instruction at a time. It also covers the nesting limit and which
 * malformed chains halt. Results are read from the LEDs on port C, from the PWM values that
 * trace() leaves and traceOf reads back, and from beeps, where three beeps go with a halt.
 */
#include "tests/firmware/ByteProgram.h"
#include "tests/firmware/PwmTrace.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <vector>

namespace ostrel::test {
namespace {

struct ConditionCase {
    const char* name;
    Bytes setup;
    Bytes countedCondition;
    bool holds;
};

// The tests use count byte 3 for one clause, 7 for two and 11 for three, whatever the constant
// widths; the INT2 case has count 7 with a two-byte constant (0xD4, 0xFE is 0xFED4 = 65536 - 300 =
// -300). Counts 0 and 2 still read one clause.
const ConditionCase kConditionCases[] = {
    {"CHAR1 == 1", assign(kChar1, 1), condition(kChar1, kEq, 1), true},
    {"CHAR1 != 1", assign(kChar1, 1), condition(kChar1, kNe, 1), false},
    {"CHAR1 < 2", assign(kChar1, 1), condition(kChar1, kLt, 2), true},
    {"CHAR1 > 1", assign(kChar1, 1), condition(kChar1, kGt, 1), false},
    {"CHAR1 <= 1", assign(kChar1, 1), condition(kChar1, kLe, 1), true},
    {"CHAR1 >= 2", assign(kChar1, 1), condition(kChar1, kGe, 2), false},
    {"count 0 reads one clause", assign(kChar1, 1), concat({{0}, clause(kChar1, kEq, 1)}), true},
    {"count 2 reads one clause", assign(kChar1, 1), concat({{2}, clause(kChar1, kEq, 1)}), true},
    {"1-byte constant 200 is never negative", assign(kChar1, 200), condition(kChar1, kEq, 200), true},
    {"INT1 == -5", assign(kInt1, -5), condition(kInt1, kEq, -5), true},
    {"INT1 > -10", assign(kInt1, -5), condition(kInt1, kGt, -10), true},
    {"INT1 < -10", assign(kInt1, -5), condition(kInt1, kLt, -10), false},
    {"LONG1 -1 against FF FF FF FF", assign(kLong1, -1), condition(kLong1, kEq, 0xFFFFFFFF), true},
    {"LONG1 > 100000", assign(kLong1, 100001), condition(kLong1, kGt, 100000), true},
    {"LEFT_MOTOR_COUNT -3 < 0", assign(kLeftCount, -3), condition(kLeftCount, kLt, 0), true},
    {"number 200 takes a 1-byte constant", {}, condition(200, kEq, 0), true},
    {"INT2 >= -300 OR Switch1 == 1, first true",
     assign(35, -300),
     {7, 35, kGe, 0xD4, 0xFE, kOr, kSwitch1, kEq, 1},
     true},
    {"AND of two true clauses", concat({assign(kChar1, 1), assign(kInt1, 1000)}),
     concat({{7}, clause(kChar1, kEq, 1), {kAnd}, clause(kInt1, kEq, 1000)}), true},
    {"AND with a false 4-byte clause", concat({assign(kChar1, 1), assign(kLong1, 7)}),
     concat({{7}, clause(kChar1, kEq, 1), {kAnd}, clause(kLong1, kEq, 8)}), false},
    {"OR of a false and a true clause", assign(kInt1, 2),
     concat({{7}, clause(kChar1, kEq, 1), {kOr}, clause(kInt1, kEq, 2)}), true},
    // (CHAR1 == 1 OR CHAR2 == 2) AND CHAR3 == 3: left to right, no precedence.
    {"A OR B AND C is (A OR B) AND C", assign(kChar1, 1),
     concat({{11}, clause(0, kEq, 1), {kOr}, clause(1, kEq, 2), {kAnd}, clause(2, kEq, 3)}), false},
    {"A AND B OR C is (A AND B) OR C", assign(2, 3),
     concat({{11}, clause(0, kEq, 1), {kAnd}, clause(1, kEq, 2), {kOr}, clause(2, kEq, 3)}), true},
};

TEST(Condition, EvaluatesClausesLeftToRight)
{
    for (const ConditionCase& c : kConditionCases) {
        SCOPED_TRACE(c.name);
        RobotSimulator robot;
        // LED1 shows the result; LED3 shows that the instruction after the
        // chain started right behind the condition's last byte.
        robot.loadProgram(concat({c.setup, ifThen(c.countedCondition), kLed1On, kEndIf, kLed3On, {2, 10}}));
        robot.runMilliseconds(2);
        EXPECT_EQ(robot.outputBit('C', 5), c.holds);
        EXPECT_TRUE(robot.outputBit('C', 7));
        // No beeps means the condition was read without a halt.
        EXPECT_TRUE(robot.beeps().empty());
    }
}

// Three chains nested three deep, with ELSIF and ELS at every level.
Bytes nestedChains()
{
    // The trace ids mark each branch: 10, 11 and 12 are the outer branches, 20 to 22 and 40 to 41
    // the middle ones, 30 to 32 the innermost, and 99 the point after the outer chain.
    return concat({
        ifThen(condition(0, kEq, 1)),
        trace(10),
        ifThen(condition(1, kEq, 1)),
        trace(20),
        ifThen(condition(2, kEq, 1)),
        trace(30),
        elsIf(condition(2, kEq, 2)),
        trace(31),
        kEls,
        trace(32),
        kEndIf,
        elsIf(condition(1, kEq, 2)),
        trace(21),
        kEls,
        trace(22),
        kEndIf,
        elsIf(condition(0, kEq, 2)),
        trace(11),
        ifThen(condition(1, kEq, 1)),
        trace(40),
        kEls,
        trace(41),
        kEndIf,
        kEls,
        trace(12),
        kEndIf,
        trace(99),
    });
}

struct ChainCase {
    std::uint8_t char1, char2, char3;
    std::vector<std::uint32_t> trace;
};

// For example, {2, 1, 1}: CHAR1 = 2 fails the outer IF but matches its ELSIF (11), then CHAR2 = 1
// takes that branch's inner IF (40), then 99 follows; with {3, 1, 1} only the outer ELS runs (12).
const ChainCase kChainCases[] = {
    {1, 1, 1, {10, 20, 30, 99}}, {1, 1, 2, {10, 20, 31, 99}}, {1, 1, 3, {10, 20, 32, 99}},
    {1, 2, 1, {10, 21, 99}},     {1, 3, 1, {10, 22, 99}},     {2, 1, 1, {11, 40, 99}},
    {2, 2, 1, {11, 41, 99}},     {3, 1, 1, {12, 99}},
};

TEST(IfChain, RunsOneBranchPerChainThreeDeep)
{
    for (const ChainCase& c : kChainCases) {
        SCOPED_TRACE(::testing::Message() << int(c.char1) << "," << int(c.char2) << "," << int(c.char3));
        RobotSimulator robot;
        robot.loadProgram(
            concat({assign(0, c.char1), assign(1, c.char2), assign(2, c.char3), nestedChains()}));
        robot.runMilliseconds(3);
        // traceOf must list the PWM values in the order the trace instructions ran.
        EXPECT_EQ(traceOf(robot), c.trace);
    }
}

TEST(IfChain, TakenChainPassesOverALaterTrueElsif)
{
    RobotSimulator robot;
    // CHAR1 is 0, so both conditions hold, but only the IF branch runs; once a branch is taken the
    // ELSIF is passed over.
    robot.loadProgram(concat(
        {ifThen(condition(0, kEq, 0)), trace(1), elsIf(condition(0, kEq, 0)), trace(2), kEndIf, trace(3)}));
    robot.runMilliseconds(2);
    EXPECT_EQ(traceOf(robot), (std::vector<std::uint32_t>{1, 3}));
}

TEST(IfChain, OperandsThatLookLikeMarkersArePassedOver)
{
    // Inside the branch that is passed over: CHAR9 = 255 (7, 8, 255), INT1 =
    // -246 (0x0A 0xFF), CHAR11 = 255 (7, 10, 255) and CHAR12 = 255 (7, 11, 255).
    RobotSimulator robot;
    robot.loadProgram(concat({ifThen(condition(0, kEq, 1)),
                              assign(8, 255),
                              assign(kInt1, -246),
                              assign(10, 255),
                              assign(11, 255),
                              trace(1),
                              kEls,
                              trace(2),
                              kEndIf,
                              trace(3),
                              ifThen(condition(8, kEq, 0)),
                              kLed1On,
                              kEndIf,
                              {2, 10}}));
    robot.runMilliseconds(2);
    EXPECT_EQ(traceOf(robot), (std::vector<std::uint32_t>{2, 3}));
    EXPECT_TRUE(robot.outputBit('C', 5));
    EXPECT_TRUE(robot.beeps().empty());
}

TEST(IfChain, NineteenLevelsNestAndTheTwentiethHalts)
{
    // Builds levels nested IFs that all hold (CHAR1 == 0), puts LED1 in the innermost branch, then
    // closes every IF and lights LED3 after them.
    const auto nested = [](int levels) {
        Bytes program;
        for (int i = 0; i < levels; ++i)
            program = concat({program, ifThen(condition(0, kEq, 0))});
        program = concat({program, kLed1On});
        for (int i = 0; i < levels; ++i)
            program = concat({program, kEndIf});
        return concat({program, kLed3On, {2, 10}});
    };
    RobotSimulator deep;
    deep.loadProgram(nested(19));
    deep.runMilliseconds(3);
    EXPECT_TRUE(deep.outputBit('C', 5));
    // LED1 shows the innermost branch ran; LED3 shows every ENDIF matched its IF.
    EXPECT_TRUE(deep.outputBit('C', 7));
    EXPECT_TRUE(deep.beeps().empty());

    RobotSimulator tooDeep;
    tooDeep.loadProgram(nested(20));
    // At twenty levels the run halts with three beeps before the innermost LED1 is reached.
    ASSERT_TRUE(tooDeep.runUntilHalted());
    EXPECT_EQ(tooDeep.beeps().size(), 3u);
    EXPECT_FALSE(tooDeep.outputBit('C', 5));
}

struct HaltCase {
    const char* name;
    Bytes program;
};

// The IF case has 0x00 where the 0xFF belongs; ENDIF, ELS and ELSIF are used with no chain open;
// one chain never reaches ENDIF; and opcode 14 halts even inside a branch that never runs.
const HaltCase kHaltCases[] = {
    {"IF without its 0xFF", {8, 0x00, 3, 0, 0, 0, 3, 0}},
    {"ENDIF with no chain open", {11, 0xFF, 3, 0}},
    {"ELS with no chain open", {10, 0xFF, 3, 0}},
    {"ELSIF with no chain open", concat({elsIf(condition(0, kEq, 0)), kLed1On})},
    {"chain without ENDIF runs into the program's end", concat({ifThen(condition(0, kEq, 1)), kLed1On})},
    {"unknown opcode in a branch passed over", concat({ifThen(condition(0, kEq, 1)), {14}, kEndIf, kLed1On})},
};

TEST(IfChain, MalformedChainsHalt)
{
    for (const HaltCase& c : kHaltCases) {
        SCOPED_TRACE(c.name);
        RobotSimulator robot;
        robot.loadProgram(c.program);
        ASSERT_TRUE(robot.runUntilHalted());
        EXPECT_EQ(robot.beeps().size(), 3u);
        // LED1 off shows the halt came before the trailing kLed1On could run.
        EXPECT_FALSE(robot.outputBit('C', 5));
    }
}

} // namespace
} // namespace ostrel::test
