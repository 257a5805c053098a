#include "app/model/StoredValueRule.h"

#include "app/model/Catalogue.h"
#include "app/model/ConditionValueCheck.h"
#include "platform/core/TextNumber.h"

namespace ostrel {

namespace {

// Both texts read wholly as one number, and as the same one: the rule wrote
// the number another way ("05" as "5") but did not change it.
bool sameNumber(const QString& stored, const QString& ruled)
{
    return platform::isNumericText(stored) && platform::isNumericText(ruled) &&
           platform::readTextNumber(stored).value == platform::readTextNumber(ruled).value;
}

// What a condition's value stands for when the robot compares: a quoted
// character its code, a number itself, any other text 0.
bool isQuotedCharacter(const QString& value)
{
    return value.size() >= 3 && value.at(0) == QLatin1Char('\'') && value.at(2) == QLatin1Char('\'');
}

double comparedNumber(const QString& value)
{
    if (isQuotedCharacter(value))
        return platform::characterCode(value.mid(1));
    return platform::isNumericText(value) ? platform::readTextNumber(value).value : 0;
}

} // namespace

TypedTarget storedValueTarget(const QString& kind, const QString& attribute,
                              const std::function<QString(const QString&)>& valueOf)
{
    TypedTarget target;
    target.attribute = attribute;
    QString above;
    QString first;
    for (const Catalogue::Row& row : Catalogue::rows()) {
        if (row.type != kind)
            continue;
        if (first.isEmpty())
            first = row.attribute;
        if (row.attribute == attribute) {
            target.attributeAbove = above;
            break;
        }
        above = row.attribute;
    }
    target.row1Value = first.isEmpty() ? QString() : valueOf(first);
    target.timerUnit = valueOf(QStringLiteral("Unit of Measure"));
    return target;
}

std::optional<QString> storedValueUnderRule(const TypedTarget& target, const QString& stored)
{
    const TypedValue ruled = typedValueRule(target, stored);
    if (ruled.outOfRange)
        return std::nullopt;
    if (ruled.value == stored)
        return stored;
    // A limited or rounded number would make the robot run another value
    // than the caption shows; a blank or a word would become a number, and
    // the text after a quoted character would be shown but never sent.
    if (!sameNumber(stored, ruled.value))
        return std::nullopt;
    return ruled.value;
}

std::optional<QString> storedConditionValue(const QString& variable, const QString& stored)
{
    const ConditionValue checked = checkConditionValue(variable, stored);
    if (!checked.message.isEmpty())
        return std::nullopt;
    if (comparedNumber(checked.cell) != comparedNumber(stored))
        return std::nullopt;
    // The dialog keeps no text after a quoted character: the robot never
    // compares it.
    if (isQuotedCharacter(checked.cell) && checked.cell != stored)
        return std::nullopt;
    return platform::isNumericText(stored) ? checked.cell : stored;
}

} // namespace ostrel
