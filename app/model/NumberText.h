#pragma once

#include <QString>

namespace ostrel {

// Numbers in attribute values are text. These two give the model's reading
// and writing of such numbers.

// The number a text begins with, blanks skipped; 0 when it begins with none.
double leadingNumber(const QString& text);
// A number as plain decimal digits with a leading minus sign.
QString numberText(double value);

} // namespace ostrel
