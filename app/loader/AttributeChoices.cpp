#include "app/loader/AttributeChoices.h"

#include "app/loader/CompileSource.h"

namespace ostrel {

bool isAttributeChoice(const CompileSource& source, const QString& kind, const QString& attrName,
                       const QString& value)
{
    // The IFVAR list follows the names that the project's blocks hold and
    // reads empty after a project is opened, until a name is stored; every
    // name a block can hold is a valid choice, and those are the names of
    // the VARIABLE block's list.
    const bool ifVarSelection =
        kind == QLatin1String("IFVAR") && attrName == QLatin1String("Select Variable");
    const std::optional<QStringList> choices =
        ifVarSelection ? source.attributeChoices(QStringLiteral("VARIABLE"), QStringLiteral("VARIABLE NAME"))
                       : source.attributeChoices(kind, attrName);
    if (!choices)
        return true;
    return choices->contains(value);
}

} // namespace ostrel
