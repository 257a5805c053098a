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

struct Coded {
    Bytes bytes;
    bool uartUsed = false;
};

Coded code(const QString& condition)
{
    FakeProject project;
    ProgramBuffers buffers;
    CompileFlags flags;
    CompileState state{project, buffers, flags};
    buffers.clearForPass();
    anlyzeConditon(condition, state);
    return {buffers.code(), flags.uartUsed};
}

TEST(ConditionCoder, WritesTokenCountAndTokenCodes)
{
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
        {"INT1 == 70000", {3, 34, 0, 0xFF, 0xFF}}, // clamped to the two-byte field
        {"CNT1 < 300", {3, 88, 2, 44}},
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

TEST(ConditionCoder, SerialInputMarksTheUartAsUsed)
{
    const Coded uart = code(QStringLiteral("UART_Input == 'A'"));
    EXPECT_EQ(uart.bytes, (Bytes{3, 87, 0, 65}));
    EXPECT_TRUE(uart.uartUsed);
    EXPECT_TRUE(code(QStringLiteral("CHAR1 == UART_Input")).uartUsed);
    EXPECT_FALSE(code(QStringLiteral("CHAR1 == 65")).uartUsed);
}

TEST(ConditionCoder, ComparisonCodesAreSharedWithTheIfBlocks)
{
    const char* operators[] = {"==", "!=", "<", ">", "<=", ">="};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(comparisonCode(QLatin1String(operators[i])), i) << operators[i];
    EXPECT_EQ(comparisonCode(QStringLiteral("=<")), -1);
    EXPECT_EQ(comparisonCode(QString()), -1);
}

} // namespace
} // namespace ostrel::testing
