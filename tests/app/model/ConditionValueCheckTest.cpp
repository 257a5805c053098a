#include "app/model/ConditionValueCheck.h"

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

const char* const kRange = "Please Enter Valid Output Value(0-255)";
const char* const kInvalid = "Please Enter Valid Output";

struct ValueCase {
    const char* variable;
    const char* typed;
    const char* cell;
    const char* message;
};

const ValueCase kValueCases[] = {
    // CHAR variables: refused beyond 8 bits, negative gives 0, then rounded
    // as the robot compares; a quoted character stands for its code.
    {"CHAR1", "300", "", kRange},
    {"CHAR1", "-300", "", kRange},
    {"CHAR1", "-5", "0", ""},
    {"CHAR1", "12abc", "12", ""},
    {"CHAR1", "2.5", "2", ""},
    {"CHAR1", "0.5", "0", ""},
    {"CHAR1", "0.4", "0", ""},
    {"CHAR1", "254.6", "255", ""},
    {"CHAR1", "255.4", "", kRange}, // the limit holds before rounding
    {"CHAR1", "'A'", "'A'", ""},
    {"CHAR1", "'A'xyz", "'A'", ""}, // the robot compares the quoted character alone
    {"CHAR1", "1,5", "1", ""},
    {"CHAR1", "1e400", "", kRange},
    // INT variables: limited, then rounded half to even.
    {"INT2", "40000", "32767", ""},
    {"INT2", "-40000", "-32768", ""},
    {"INT2", "2.5", "2", ""},
    {"INT2", "3.5", "4", ""},
    {"INT2", "", "0", ""},
    {"INT2", "1e400", "32767", ""},
    {"INT2", "-1e400", "-32768", ""},
    {"INT2", "5 6", "56", ""}, // the number reading skips blanks
    // LONG variables and the motor counts, by name and by first letters.
    {"LONG1", "3000000000", "2147483647", ""},
    {"LEFT_MOTOR_COUNT", "3000000000", "2147483647", ""},
    {"RIGHT_MOTOR_COUNT", "-2147483647", "-2147483647", ""},
    {"RIGHT_MOTOR_COUNT", "-2147483648", "-2147483648", ""},
    {"LEFT_MOTOR_COUNT", "-3000000000", "-2147483648", ""},
    {"LEFT_MOTOR_COUNT", "7.5", "8", ""},
    // CNT variables are one unsigned byte: limited to 0-255, then rounded.
    {"CNT1", "-5", "0", ""},
    {"CNT1", "-300", "0", ""},
    {"CNT1", "300", "255", ""},
    {"CNT1", "255.5", "255", ""},
    {"CNT1", "4.5", "4", ""},
    // The light and infrared inputs: 0 to 255, a negative reading gives 0.
    {"LDR_Value", "-20", "0", ""},
    {"LDR_Value", "999", "255", ""},
    {"IR_Input", "-300", "0", ""},
    {"IR_Input", "17.5", "18", ""},
    // The serial input: a quoted character or a number from 0 to 255.
    {"UART_Input", "'A'", "'A'", ""},
    {"UART_Input", "'A'bc", "'A'", ""},
    {"UART_Input", "300", "", kRange},
    {"UART_Input", "-3", "0", ""},
    {"UART_Input", "65.5", "66", ""},
    {"UART_Input", "abc", "", kInvalid},
    {"UART_Input", "", "", kInvalid},
    {"UART_Input", "1e400", "", kRange},
    // Values that would break the condition text are refused where the text
    // stands as typed: before a variable is chosen, and in quotes.
    {"", "CHAR2", "", kInvalid},
    {"", "AND", "", kInvalid},
    {"", "OR", "", kInvalid},
    {"", "==", "", kInvalid},
    {"", "Switch1", "", kInvalid},
    {"", "5 6", "", kInvalid},
    {"", "5\t", "", kInvalid},
    {"UART_Input", "' '", "", kInvalid},
    {"CHAR1", "' '", "", kInvalid},
    {"CHAR1", "'\xe2\x82\xac'", "'\xe2\x82\xac'", ""}, // the euro sign is in Windows-1252
    {"CHAR1", "'\xe2\x86\x92'", "", kInvalid},           // an arrow is not
    // Under a CHAR variable such a text is the number it reads as.
    {"CHAR1", "AND", "0", ""},
    {"CHAR1", "5 6", "56", ""},
    {"CHAR1", "", "0", ""},
    // Nothing typed, nothing to refuse: the row stays incomplete.
    {"", "", "", ""},
    {"", "and", "and", ""},
};

TEST(ConditionValueCheck, EachVariableFamilyKeepsLimitsOrRefuses)
{
    for (const ValueCase& c : kValueCases) {
        SCOPED_TRACE(std::string(c.variable) + " \"" + c.typed + "\"");
        const ConditionValue result =
            checkConditionValue(QString::fromLatin1(c.variable), QString::fromUtf8(c.typed));
        EXPECT_EQ(result.cell, QString::fromUtf8(c.cell));
        EXPECT_EQ(result.message, QString::fromLatin1(c.message));
    }
}

} // namespace
} // namespace ostrel::testing
