#include "app/model/ConditionValueCheck.h"

#include "app/model/ConditionNames.h"
#include "app/model/QuotedCharacter.h"
#include "platform/core/Rounding.h"
#include "platform/core/TextNumber.h"
#include "platform/core/Windows1252.h"

#include <algorithm>
#include <cmath>

namespace ostrel {

const QString kConditionValueOutOfRange = QStringLiteral("Please Enter Valid Output Value(0-255)");
const QString kConditionValueInvalid = QStringLiteral("Please Enter Valid Output");

namespace {

constexpr double kLongMin = -2147483648.0;
constexpr double kLongMax = 2147483647.0;

// The number the text begins with; "1e400" is no error but the largest
// number of its sign.
double numberOf(const QString& t)
{
    // A number beyond every range stands at the end of the range of its
    // sign, past every limit a rule tests.
    return platform::readTextNumber(t).value;
}

QString numberText(double whole)
{
    return QString::number(static_cast<qint64>(whole));
}

QString rounded(double v)
{
    return numberText(platform::roundHalfEven(v));
}

QString limitedThenRounded(double v, double low, double high)
{
    return rounded(std::clamp(v, low, high));
}

ConditionValue refused(const QString& message)
{
    return {QString(), message};
}

ConditionValue uartInputRule(const QString& t, double v)
{
    // The robot compares with the code of a quoted character and nothing
    // after it, so the cell keeps only what is compared.
    if (isQuotedCharacter(t))
        return {quotedCharacter(t)};
    if (std::fabs(v) > 255)
        return refused(kConditionValueOutOfRange);
    if (v < 0)
        return {QStringLiteral("0")};
    if (platform::isNumericText(t))
        return {rounded(v)};
    return refused(kConditionValueInvalid);
}

// The rule of a variable by its first three characters; the typed text
// stands where no rule changes it.
ConditionValue numberedVariableRule(const QString& variable, const QString& t, double v)
{
    const QString prefix = variable.left(3);
    if (prefix == QLatin1String("CHA")) {
        if (std::fabs(v) > 255)
            return refused(kConditionValueOutOfRange);
        if (v < 0)
            return {QStringLiteral("0")};
        // The robot compares whole numbers; a quoted character is sent as
        // its code.
        return {isQuotedCharacter(t) ? quotedCharacter(t) : rounded(v)};
    }
    if (prefix == QLatin1String("INT"))
        return {limitedThenRounded(v, -32768, 32767)};
    if (prefix == QLatin1String("LON") || prefix == QLatin1String("LEF") || prefix == QLatin1String("RIG"))
        return {limitedThenRounded(v, kLongMin, kLongMax)};
    // A counter is one unsigned byte on the robot.
    if (prefix == QLatin1String("CNT"))
        return {limitedThenRounded(v, 0, 255)};
    return {t};
}

ConditionValue ruleOf(const QString& variable, const QString& t)
{
    const double v = numberOf(t);
    if (variable == QLatin1String("UART_Input"))
        return uartInputRule(t, v);
    if (variable == QLatin1String("RIGHT_MOTOR_COUNT") || variable == QLatin1String("LEFT_MOTOR_COUNT"))
        return {limitedThenRounded(v, kLongMin, kLongMax)};
    // A negative reading is 0, as for the IF blocks of these inputs.
    if (variable == QLatin1String("IR_Input") || variable == QLatin1String("LDR_Value"))
        return {limitedThenRounded(v, 0, 255)};
    return numberedVariableRule(variable, t, v);
}

// The robot splits a condition at blanks and the dialog reads it back by
// what each token looks like; a project file cannot hold every character.
bool breaksTheConditionText(const QString& value)
{
    for (const QChar ch : value) {
        if (ch == QLatin1Char(' ') || ch == QLatin1Char('\t') || ch == QLatin1Char('\r') ||
            ch == QLatin1Char('\n') || ch == QChar(0))
            return true;
    }
    return !platform::windows1252::isRepresentable(value) || isWholeVariableName(value) ||
           beginsLikeNumberedVariable(value) || isComparisonOperator(value) || isLogicalOperator(value);
}

} // namespace

ConditionValue checkConditionValue(const QString& variable, const QString& typed)
{
    const ConditionValue kept = ruleOf(variable, typed);
    if (!kept.message.isEmpty() || kept.cell.isEmpty())
        return kept;
    if (breaksTheConditionText(kept.cell))
        return refused(kConditionValueInvalid);
    return kept;
}

} // namespace ostrel
