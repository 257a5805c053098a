#include "app/model/StoredValueRule.h"

#include "app/model/Catalogue.h"
#include "app/model/ConditionNames.h"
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

// The value the condition dialog stores for a clause on `variable`: one of
// the 0/1 list's items for an input that is only on or off, otherwise what
// the value check makes of the text; nothing when the dialog refuses it.
std::optional<QString> dialogValue(const QString& variable, const QString& stored)
{
    if (isOnOffInput(variable)) {
        for (const QString& offered : onOffValues()) {
            if (sameNumber(stored, offered))
                return offered;
        }
        return std::nullopt;
    }
    const ConditionValue checked = checkConditionValue(variable, stored);
    if (!checked.message.isEmpty())
        return std::nullopt;
    return checked.cell;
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
    if (sameNumber(stored, ruled.value))
        return ruled.value;
    // Any other change would make the robot run another value than the
    // caption shows: a limited or rounded number, a blank or a word read as
    // a number, a quoted character cut from the text behind it.
    return std::nullopt;
}

std::optional<QString> storedConditionValue(const QString& variable, const QString& stored)
{
    const std::optional<QString> cell = dialogValue(variable, stored);
    if (!cell)
        return std::nullopt;
    if (*cell == stored)
        return stored;
    if (sameNumber(stored, *cell))
        return cell;
    // The robot would compare with what the dialog stores, or with 0 for a
    // word, while the caption shows the stored text.
    return std::nullopt;
}

} // namespace ostrel
