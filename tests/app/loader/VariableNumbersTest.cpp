/*
 * Checks how getVarNumber maps variable names to numbers and which names set
 * CompileFlags::uartUsed. Also checks how many bytes constantWidth gives each number and which
 * short texts IntlIsAlphaCharacter accepts.
 */
#include "app/loader/VariableNumbers.h"
#include "app/loader/CompileFlags.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

struct NumberedKind {
    const char* stem;
    int count;
    int first;
};

TEST(VariableNumbers, NumbersEveryNumberedVariable)
{
    // Each numbered name counts from its kind's first number: INT5 is 34 + 5 - 1 = 38, and CHAR32
    // is 31, leaving 32 and 33 to the inputs below.
    const NumberedKind kinds[] = {{"CHAR", 32, 0}, {"INT", 32, 34}, {"LONG", 10, 66}, {"CNT", 10, 88}};
    for (const NumberedKind& kind : kinds) {
        for (int i = 1; i <= kind.count; ++i) {
            const QString name = QLatin1String(kind.stem) + QString::number(i);
            CompileFlags flags;
            EXPECT_EQ(getVarNumber(name, flags), kind.first + i - 1) << name.toStdString();
            EXPECT_FALSE(flags.uartUsed);
        }
    }
}

TEST(VariableNumbers, NumbersTheRobotsInputs)
{
    const std::pair<const char*, int> inputs[] = {
        {"LDR_Value", 32},
        {"IR_Input", 33},
        {"LEFT_MOTOR_COUNT", 76},
        {"RIGHT_MOTOR_COUNT", 77},
        {"BOTTOM_LEFT", 78},
        {"BOTTOM_CENTER", 79},
        {"BOTTOM_RIGHT", 80},
        {"FRONT_LEFT", 81},
        {"FRONT_CENTER", 82},
        {"FRONT_RIGHT", 83},
        {"Switch1", 84},
        {"Switch2", 85},
        {"Switch3", 86},
        {"UART_Input", 87},
        {"", 0},
        {"switch2", 2}, // names compare with their case; this is only a trailing number
    };
    for (const auto& [name, number] : inputs) {
        CompileFlags flags;
        EXPECT_EQ(getVarNumber(QLatin1String(name), flags), number) << name;
        // Only UART_Input, number 87, sets uartUsed.
        EXPECT_EQ(flags.uartUsed, number == 87) << name;
    }
}

TEST(VariableNumbers, ConstantWidthFollowsTheRobotsVariableKinds)
{
    // By range: CHAR and the inputs 32 and 33 take one byte, INT (34 to 65) two, LONG and the two
    // motor counts (66 to 77) four, and numbers 78 to 97 one.
    const std::pair<int, int> widths[] = {{0, 1},  {31, 1}, {32, 1}, {33, 1}, {34, 2}, {65, 2}, {66, 4},
                                          {75, 4}, {76, 4}, {77, 4}, {78, 1}, {87, 1}, {88, 1}, {97, 1}};
    for (const auto& [number, width] : widths)
        EXPECT_EQ(constantWidth(number), width) << number;
}

TEST(VariableNumbers, AlphaTestSeesBlanksAndLetters)
{
    // A blank passes but two blanks do not, and "R1" passes though "10" does not.
    const std::pair<const char*, bool> cases[] = {{" ", true},  {"a", true},   {"R1", true},  {"10", false},
                                                  {"1", false}, {"  ", false}, {"_1", false}, {"", false}};
    for (const auto& [text, alpha] : cases)
        EXPECT_EQ(IntlIsAlphaCharacter(QLatin1String(text)), alpha) << '"' << text << '"';
    // A non-ASCII letter also counts.
    EXPECT_TRUE(IntlIsAlphaCharacter(QString::fromUtf8("\xC3\xA9")));
}

} // namespace
} // namespace ostrel
