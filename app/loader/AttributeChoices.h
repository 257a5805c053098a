#pragma once

#include <QLatin1String>
#include <QString>

namespace ostrel {

class CompileSource;

// A list attribute holds one of its catalogue choices; anything else, the
// empty text included unless the list offers it, is a missing attribute.
// An attribute with a literal default accepts every value.
bool isAttributeChoice(const CompileSource& source, const QString& kind, QLatin1String attrName,
                       const QString& value);

} // namespace ostrel
