#pragma once

#include "platform/core/DateValue.h"
#include "platform/core/Variant.h"

#include <QFont>
#include <QImage>
#include <QString>

// Typed reads of a Variant with the runtime's conversion rules. Numbers convert
// among each other (rounded half to even, RuntimeError 6 when they do not fit);
// a boolean is -1 (true) or 0 as a number; a text converts to a number only
// when it is numeric as a whole, and "True"/"False" convert to a boolean; an
// Empty variant reads as 0, false or an empty text. Everything else raises
// RuntimeError 13 (type mismatch).
namespace platform {

enum class VariantKind { Empty, Boolean, Integer, Long, Single, Double, Date, String, Color, Font, Picture, Other };

VariantKind variantKind(const Variant& value);

bool toBoolean(const Variant& value);
qint16 toInteger(const Variant& value);
qint32 toLong(const Variant& value);
float toSingle(const Variant& value);
double toDouble(const Variant& value);
// A date, or a number taken as its day count (RuntimeError 6 outside years 1
// to 9999). A text converts only when it is numeric.
Date toDate(const Variant& value);

// Numbers as the runtime prints them ("1.5", "-3"), booleans as "True" and
// "False", colours as their 32-bit signed value, dates as dateText gives them.
QString toText(const Variant& value);

// A colour, or any whole number from -2^31 to 2^32 - 1 taken as the colour's
// 32 bits (0x8000000F may arrive as -2147483633).
OleColor toOleColor(const Variant& value);

// Only a font or a picture (or Empty, which gives an empty one) converts.
QFont toFont(const Variant& value);
QImage toPicture(const Variant& value);

} // namespace platform
