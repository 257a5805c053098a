/*
 * Maps the names of the robot program's variables to the one-byte numbers the robot uses. Named
 * inputs come from a fixed table; numbered variables come from their prefix and trailing number.
 * constantWidth then tells how many bytes a constant for that number takes.
 */
#include "app/loader/VariableNumbers.h"

#include "app/loader/CompileFlags.h"
#include "app/loader/ConstantCoder.h"

#include <algorithm>
#include <array>

namespace ostrel {

namespace {

struct FixedName {
    const char* name;
    int number;
};

constexpr std::array<FixedName, 14> kFixedNames{{
    {"BOTTOM_LEFT", 78},
    {"BOTTOM_RIGHT", 80},
    {"BOTTOM_CENTER", 79},
    {"FRONT_LEFT", 81},
    {"FRONT_RIGHT", 83},
    {"FRONT_CENTER", 82},
    {"LEFT_MOTOR_COUNT", 76},
    {"RIGHT_MOTOR_COUNT", 77},
    {"LDR_Value", 32},
    {"IR_Input", 33},
    {"Switch1", 84},
    {"Switch2", 85},
    {"Switch3", 86},
    {"UART_Input", 87},
}};

constexpr int kUartInput = 87;

} // namespace

bool IntlIsAlphaCharacter(const QString& sChar)
{
    if (sChar == QLatin1String(" "))
        return true;
    // In plain ASCII only the letters have two cases; every variable name
    // is ASCII, so the case mappings are left to the rest.
    const bool ascii = std::all_of(sChar.begin(), sChar.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return std::any_of(sChar.begin(), sChar.end(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        });
    return sChar.toLower() != sChar.toUpper();
}

std::optional<int> fixedVariableNumber(const QString& name)
{
    for (const FixedName& fixed : kFixedNames) {
        if (name == QLatin1String(fixed.name))
            return fixed.number;
    }
    return std::nullopt;
}

qint16 getVarNumber(const QString& varname, CompileFlags& flags)
{
    if (const std::optional<int> fixed = fixedVariableNumber(varname)) {
        // Only UART_Input sets the flag; the other fixed names leave flags as they were.
        if (*fixed == kUartInput)
            flags.uartUsed = true;
        return static_cast<qint16>(*fixed);
    }
    // An empty name gives 0, the same number as CHAR1.
    if (varname.isEmpty())
        return 0;
    // The number at the end: one digit when a letter stands before it
    // (CHAR1), two otherwise (CHAR10).
    const QString lastTwo = varname.right(2);
    const QString digits = IntlIsAlphaCharacter(lastTwo) ? varname.right(1) : lastTwo;
    const int t = wholeNumber16(digits);
    if (varname.startsWith(QLatin1String("CHAR")))
        return static_cast<qint16>(t - 1);
    if (varname.startsWith(QLatin1String("INT")))
        return static_cast<qint16>(t + 33);
    if (varname.startsWith(QLatin1String("LONG")))
        return static_cast<qint16>(t + 65);
    if (varname.startsWith(QLatin1String("CNT")))
        return static_cast<qint16>(t + 87);
    // A name that starts with none of the prefixes gives its trailing number unchanged.
    return static_cast<qint16>(t);
}

int constantWidth(int varNumber)
{
    // LEFT_MOTOR_COUNT (76) falls in the second range and takes 4 bytes; UART_Input (87) falls in
    // neither range and takes 1.
    if (varNumber >= 34 && varNumber <= 65)
        return 2;
    if (varNumber >= 66 && varNumber <= 77)
        return 4;
    return 1;
}

} // namespace ostrel
