/*
 * Checks that isRobotVariable accepts only exact names. Numbered families take only their own
 * range and no leading zero or missing number. Case matters. Only the listed inputs, switches up
 * to 3 and the motor counts are known, and an empty name is refused.
 */
#include "app/model/ConditionNames.h"

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(RobotVariable, NamesTheRobotsVariablesAndInputsExactly)
{
    const struct {
        const char* name;
        bool known;
    } kNames[] = {
        {"CHAR1", true},     {"CHAR32", true},  {"CHAR33", false},    {"CHAR0", false},
        {"CHAR01", false},   {"INT32", true},   {"INT33", false},     {"LONG10", true},
        {"LONG11", false},   {"CNT10", true},   {"CNT11", false},     {"char1", false},
        {"CHARX", false},    {"CHAR", false},   {"UART_Input", true}, {"IR_Input", true},
        {"LDR_Value", true}, {"Switch3", true}, {"Switch4", false},   {"RIGHT_MOTOR_COUNT", true},
        {"", false},
    };
    for (const auto& c : kNames) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isRobotVariable(QString::fromLatin1(c.name)), c.known);
    }
}

} // namespace
} // namespace ostrel::testing
