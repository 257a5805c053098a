#include "app/model/StoredValueRule.h"

#include "app/model/Catalogue.h"
#include "platform/core/TextNumber.h"

namespace ostrel {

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
    if (ruled.value != stored && !platform::isNumericText(stored) && platform::isNumericText(ruled.value))
        return std::nullopt;
    return ruled.value;
}

} // namespace ostrel
