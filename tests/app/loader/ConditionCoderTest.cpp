/*
 * Calls the condition coder directly on a fresh compile state and checks the bytes it writes and
 * the three outcomes it signals. It can mark the UART used, refuse a value by clearing compileOk,
 * or mark the whole condition unreadable by filling the state's unreadableCondition text. The
 * bytes start with a token count. For each clause follow a variable number, a comparison code and
 * a value in the variable's width, low byte first, with a connective byte between clauses. The
 * tests also set out which values each kind of variable accepts, and the comparison codes shared
 * with the IF blocks.
 */
#include "CompilerFixture.h"

#include "app/loader/CompileState.h"
#include "app/loader/ConditionCoder.h"

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

struct ConditionCase {
    const char* condition;
    Bytes bytes;
};

// What one coder call leaves behind, read from the buffers, the flags and the state.
struct Coded {
    Bytes bytes;
    bool uartUsed = false;
    bool valueRefused = false; // the compile fails for a value
    bool unreadable = false;   // the compile fails for the whole condition
};

// clearForPass empties the code before the call. compileOk is set true so that a false afterwards
// can only come from the coder refusing a value.
Coded code(const QString& condition)
{
    FakeProject project;
    ProgramBuffers buffers;
    CompileFlags flags;
    CompileState state{project, buffers, flags};
    buffers.clearForPass();
    flags.compileOk = true;
    anlyzeConditon(condition, state);
    return {buffers.code(), flags.uartUsed, !flags.compileOk, !state.unreadableCondition.isEmpty()};
}

TEST(ConditionCoder, WritesTokenCountAndTokenCodes)
{
    // The count is 3 per clause plus 1 per connective: one clause gives 3, two give 7 and three
    // give 11. -1 in INT1 is written 0xFF, 0xFF, and 70000 in four bytes as 0x70, 0x11, 0x01,
    // 0x00.
    const ConditionCase cases[] = {
        {"CHAR1 == 5", {3, 0, 0, 5}},
        {"CHAR1 != 5", {3, 0, 1, 5}},
        {"CHAR1 < 5", {3, 0, 2, 5}},
        {"CHAR1 > 5", {3, 0, 3, 5}},
        {"CHAR1 <= 5", {3, 0, 4, 5}},
        {"CHAR1 >= 5", {3, 0, 5, 5}},
        {"INT1 > -1 AND LEFT_MOTOR_COUNT < 100", {7, 34, 3, 0xFF, 0xFF, 7, 76, 2, 100, 0, 0, 0}},
        {"INT2 >= -300 OR Switch1 == 1", {7, 35, 5, 0xD4, 0xFE, 6, 84, 0, 1}},
        {"CHAR1 == 1 OR CHAR2 != 0 AND Switch1 == 1", {11, 0, 0, 1, 6, 1, 1, 0, 7, 84, 0, 1}},
        {"CHAR1  == 5", {3, 0, 0, 5}}, // a doubled blank is an empty token
        {" CHAR1 == 5 ", {3, 0, 0, 5}},
        {"CHAR1 == 1 and CHAR2 == 2", {3, 0, 0, 1, 0, 1, 0, 2}}, // lower case connectives are not counted
        {"RIGHT_MOTOR_COUNT > 70000", {3, 77, 3, 0x70, 0x11, 0x01, 0x00}},
        {"LONG10 == -1", {3, 75, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"INT1 == 32767", {3, 34, 0, 0xFF, 0x7F}},
        {"CNT1 < 255", {3, 88, 2, 255}},
        {"LDR_Value > 100 AND IR_Input == 7", {7, 32, 3, 100, 7, 33, 0, 7}},
        {"BOTTOM_LEFT == 1 AND BOTTOM_CENTER == 0 AND BOTTOM_RIGHT == 1",
         {11, 78, 0, 1, 7, 79, 0, 0, 7, 80, 0, 1}},
        {"FRONT_LEFT == 1 OR FRONT_CENTER == 1 OR FRONT_RIGHT == 1",
         {11, 81, 0, 1, 6, 82, 0, 1, 6, 83, 0, 1}},
        {"Switch2 == 1 AND Switch3 == 0", {7, 85, 0, 1, 7, 86, 0, 0}},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(code(QLatin1String(c.condition)).bytes, c.bytes);
    }
}

TEST(ConditionCoder, WritesEveryValueInTheWidthOfItsClauseVariable)
{
    // A character literal gives its code, 65 for 'A'. A variable name gives its number, and any
    // other word gives 0. Each value is padded to the width of the clause's variable: 1, 2 or 4
    // bytes.
    const ConditionCase cases[] = {
        {"CHAR1 == 'A'", {3, 0, 0, 65}},
        {"INT1 == 'A'", {3, 34, 0, 65, 0}},
        {"LONG1 == 'A'", {3, 66, 0, 65, 0, 0, 0}},
        {"CHAR1 == CHAR2", {3, 0, 0, 1}}, // a variable as a value: its number
        {"INT1 == CHAR2", {3, 34, 0, 1, 0}},
        {"LONG1 == Switch1", {3, 66, 0, 84, 0, 0, 0}},
        {"CHAR1 == abc", {3, 0, 0, 0}}, // anything else is a 0
        {"LONG2 == abc", {3, 67, 0, 0, 0, 0, 0}},
        {"INT1 == abc AND CHAR1 == 2", {7, 34, 0, 0, 0, 7, 0, 0, 2}},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.condition);
        EXPECT_EQ(code(QLatin1String(c.condition)).bytes, c.bytes);
    }
}

// A value the condition dialog would not store as it stands fails the
// compile; a number it only writes another way is sent.
TEST(ConditionCoder, ValuesFollowTheRuleOfTheConditionDialog)
{
    // These cases give the accepted values: 0 to 255 for CHAR, counters, LDR, IR and UART_Input;
    // -32768 to 32767 for INT; down to -2147483648 for LONG; 0 or 1 for switches and line sensors.
    // Only whole numbers pass, 1.0 and 05 included. Character literals pass only where a case
    // shows them, and one refused clause refuses the whole condition.
    const struct {
        const char* condition;
        Bytes bytes; // empty when the value is refused
    } cases[] = {
        {"INT1 < 40000", {}}, // the dialog stores 32767
        {"INT1 == 70000", {}},
        {"CNT1 < 300", {}},
        {"INT1 > -40000", {}},
        {"INT1 == 32767", {3, 34, 0, 0xFF, 0x7F}},
        {"INT1 > -32768", {3, 34, 3, 0x00, 0x80}},
        {"INT1 == 05", {3, 34, 0, 5, 0}}, // the dialog writes 5: the same number
        {"INT1 == 'A'", {}},              // the dialog stores 0; the robot would compare 65
        {"CHAR1 == 300", {}},
        {"CHAR1 == -300", {}},
        {"CHAR1 == 255", {3, 0, 0, 255}},
        {"CHAR1 > 0", {3, 0, 3, 0}},
        {"CHAR1 > -1", {}},
        {"CHAR1 < 0.5", {}},
        {"CHAR1 == abc", {}}, // the robot compares with 0, and the dialog stores 0
        {"CNT1 == abc", {}},
        {"LDR_Value > abc", {}},
        {"CHAR1 == 12abc", {}},
        {"CNT1 > -5", {}},
        {"CNT1 > 0", {3, 88, 3, 0}},
        {"LONG1 < -3000000000", {}},
        {"LONG1 < -2147483648", {3, 66, 2, 0, 0, 0, 0x80}},
        {"LEFT_MOTOR_COUNT >= 4294967296", {}},
        {"LEFT_MOTOR_COUNT >= 2147483647", {3, 76, 5, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"LDR_Value > -20", {}},
        {"LDR_Value > 0", {3, 32, 3, 0}},
        {"IR_Input < 999", {}},
        {"IR_Input < 255", {3, 33, 2, 255}},
        {"UART_Input == 300", {}},
        {"UART_Input == abc", {}},
        {"UART_Input == -3", {}},
        {"UART_Input == 0", {3, 87, 0, 0}},
        {"UART_Input == 'A'", {3, 87, 0, 65}},
        // The dialog offers 0 and 1 for the switches and the line sensors.
        {"Switch1 == 1", {3, 84, 0, 1}},
        {"Switch1 == 0", {3, 84, 0, 0}},
        {"BOTTOM_LEFT != 1.0", {3, 78, 1, 1}},
        {"Switch1 == 256", {}},
        {"Switch1 >= -15", {}},
        {"FRONT_LEFT >= 12.5", {}},
        {"Switch3 == 'A'", {}},
        {"CHAR1 == 5 OR Switch2 == 2", {}},
        {"CHAR1 == 5 OR INT1 < 40000", {}},
        {"CHAR1 == 5 OR INT1 < 32767", {7, 0, 0, 5, 6, 34, 2, 0xFF, 0x7F}},
        {"CHAR1 == 5 AND CHAR2 == 300", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const Coded coded = code(QLatin1String(c.condition));
        // A refused value leaves the condition readable, so the two outcomes are kept apart.
        EXPECT_EQ(coded.valueRefused, c.bytes.empty());
        EXPECT_FALSE(coded.unreadable);
        if (!c.bytes.empty())
            EXPECT_EQ(coded.bytes, c.bytes);
    }
}

// The count byte holds at most 255 tokens: 64 clauses and their 63 connectives.
TEST(ConditionCoder, AConditionLongerThanItsCountByteIsUnreadable)
{
    // Each clause is 3 tokens, so 64 clauses and 63 ORs make 255 and fill the count byte; 65
    // clauses would need 259. Values stay below 200, so only the length can fail.
    for (const int clauses : {64, 65, 70}) {
        SCOPED_TRACE(clauses);
        QStringList parts;
        for (int i = 0; i < clauses; ++i)
            parts << QStringLiteral("CNT1 == %1").arg(i % 200);
        const QString condition = parts.join(QStringLiteral(" OR "));
        const Coded coded = code(condition);
        EXPECT_EQ(coded.unreadable, clauses > 64);
        EXPECT_EQ(isReadableCondition(condition), clauses <= 64);
        if (clauses == 64) {
            ASSERT_FALSE(coded.bytes.empty());
            EXPECT_EQ(coded.bytes.front(), 255);
        }
    }
}

// A condition the robot cannot read fails as a whole, not for its values.
TEST(ConditionCoder, UnreadableConditionsAreNotCheckedValueByValue)
{
    // CHAR1 == 300 AND also holds an out-of-range value, yet only the unreadable outcome is
    // raised.
    for (const char* condition : {"CHAR1 == CHAR2", "FOO > bar", "CHAR1 == 300 AND"}) {
        SCOPED_TRACE(condition);
        const Coded coded = code(QLatin1String(condition));
        EXPECT_TRUE(coded.unreadable);
        EXPECT_FALSE(coded.valueRefused);
    }
}

TEST(ConditionCoder, SerialInputMarksTheUartAsUsed)
{
    const Coded uart = code(QStringLiteral("UART_Input == 'A'"));
    EXPECT_EQ(uart.bytes, (Bytes{3, 87, 0, 65}));
    EXPECT_TRUE(uart.uartUsed);
    // UART_Input marks the UART used whether it stands as the variable or as the value.
    EXPECT_TRUE(code(QStringLiteral("CHAR1 == UART_Input")).uartUsed);
    EXPECT_FALSE(code(QStringLiteral("CHAR1 == 65")).uartUsed);
}

TEST(ConditionCoder, ComparisonCodesAreSharedWithTheIfBlocks)
{
    const char* operators[] = {"==", "!=", "<", ">", "<=", ">="};
    // The six operators map to 0 to 5 in this order. A reversed operator and an empty string give
    // -1.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(comparisonCode(QLatin1String(operators[i])), i) << operators[i];
    EXPECT_EQ(comparisonCode(QStringLiteral("=<")), -1);
    EXPECT_EQ(comparisonCode(QString()), -1);
}

} // namespace
} // namespace ostrel::testing
