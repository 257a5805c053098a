#pragma once

#include "app/loader/CompileSource.h"

#include <QLatin1String>
#include <QString>

namespace ostrel {

// A list attribute holds one of its catalogue choices; anything else, the
// empty text included unless the list offers it, is a missing attribute.
// An attribute with a literal default accepts every value.
bool isAttributeChoice(const CompileSource& source, const QString& kind, QLatin1String attrName,
                       const QString& value);
// The same for an attribute of a block whose lists `block` reads.
bool isAttributeChoice(const CompileSource& source, const CompileSource::BlockAttributes& block,
                       const QString& kind, QLatin1String attrName, const QString& value);

} // namespace ostrel
