#include "app/loader/AttributeChoices.h"

namespace ostrel {

namespace {

bool isListed(const std::optional<QStringList>& choices, const QString& value)
{
    return !choices || choices->contains(value);
}

// The IFVAR list follows the names that the project's blocks hold and
// reads empty after a project is opened, until a name is stored; every
// name a block can hold is a valid choice, and those are the names of
// the VARIABLE block's list.
bool followsVariableNames(const QString& kind, QLatin1String attrName)
{
    return kind == QLatin1String("IFVAR") && attrName == QLatin1String("Select Variable");
}

std::optional<QStringList> variableNameChoices(const CompileSource& source)
{
    return source.attributeChoicesOf(QStringLiteral("VARIABLE"), QLatin1String("VARIABLE NAME"));
}

} // namespace

bool isAttributeChoice(const CompileSource& source, const QString& kind, QLatin1String attrName,
                       const QString& value)
{
    return isListed(followsVariableNames(kind, attrName) ? variableNameChoices(source)
                                                         : source.attributeChoicesOf(kind, attrName),
                    value);
}

bool isAttributeChoice(const CompileSource& source, const CompileSource::BlockAttributes& block,
                       const QString& kind, QLatin1String attrName, const QString& value)
{
    return isListed(followsVariableNames(kind, attrName) ? variableNameChoices(source) : block.choices(attrName),
                    value);
}

} // namespace ostrel
