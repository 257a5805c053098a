#include "app/loader/AttributeChoices.h"

#include "app/loader/CompileSource.h"

namespace ostrel {

bool isAttributeChoice(const CompileSource& source, const QString& kind, QLatin1String attrName,
                       const QString& value)
{
    // The IFVAR list follows the names that the project's blocks hold and
    // reads empty after a project is opened, until a name is stored; every
    // name a block can hold is a valid choice, and those are the names of
    // the VARIABLE block's list.
    const bool ifVarSelection =
        kind == QLatin1String("IFVAR") && attrName == QLatin1String("Select Variable");
    const std::optional<QStringList> choices =
        ifVarSelection ? source.attributeChoicesOf(QStringLiteral("VARIABLE"), QLatin1String("VARIABLE NAME"))
                       : source.attributeChoicesOf(kind, attrName);
    if (!choices)
        return true;
    return choices->contains(value);
}

} // namespace ostrel
