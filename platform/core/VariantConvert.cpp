/*
 * Converts runtime Variants to typed values under the runtime's rules. variantKind sorts a
 * QVariant by its meta type into a VariantKind. The numeric conversions go through numericValue,
 * which reads Empty as 0, a boolean as -1 or 0, a colour as its signed 32-bit value, a date as its
 * day count and a numeric text as its number, and raises a type mismatch for anything else. toDate
 * and toOleColor return their own kind unchanged before falling back on that number, while toText,
 * toFont and toPicture switch on the kind directly.
 */
#include "platform/core/VariantConvert.h"

#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/TextNumber.h"

#include <QLocale>
#include <charconv>
#include <cmath>

namespace platform {

namespace {

[[noreturn]] void raiseTypeMismatch()
{
    throw RuntimeError(RuntimeError::TypeMismatch);
}

bool isTrueText(const QString& text)
{
    // Trimmed and case-insensitive, so " TRUE " also matches.
    return text.trimmed().compare(u"True", Qt::CaseInsensitive) == 0;
}
bool isFalseText(const QString& text)
{
    return text.trimmed().compare(u"False", Qt::CaseInsensitive) == 0;
}

// The value of any numeric, boolean, colour or numeric-text variant.
double numericValue(const Variant& value)
{
    switch (variantKind(value)) {
    case VariantKind::Empty:
        return 0.0;
    case VariantKind::Boolean:
        // True reads as -1, so toLong of true gives -1.
        return value.toBool() ? -1.0 : 0.0;
    case VariantKind::Integer:
    case VariantKind::Long:
    case VariantKind::Single:
    case VariantKind::Double:
        return value.toDouble();
    case VariantKind::Color:
        // Read as signed, so the system colour 0x8000000F gives -2147483633.
        return static_cast<qint32>(value.value<OleColor>().value);
    case VariantKind::Date:
        return value.value<Date>().days;
    case VariantKind::String: {
        const QString text = value.toString();
        // A partly numeric text such as "12abc" raises a type mismatch instead of reading as 12.
        if (!isNumericText(text))
            raiseTypeMismatch();
        return numberOfText(text);
    }
    case VariantKind::Font:
    case VariantKind::Picture:
    case VariantKind::Other:
        break;
    }
    raiseTypeMismatch();
}

// The fewest digits that read back as the same single-precision number, so
// that 0.1f prints as "0.1" and not as its double widening.
QString shortestSingle(float number)
{
    char buffer[32];
    // to_chars with no precision gives the shortest text that reads back as the same float. It
    // writes no terminating null, so the length comes from result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

} // namespace

VariantKind variantKind(const Variant& value)
{
    if (!value.isValid())
        return VariantKind::Empty;
    const int type = value.metaType().id();
    // Custom types are compared here, before the switch on the built-in type ids.
    if (type == qMetaTypeId<OleColor>())
        return VariantKind::Color;
    if (type == qMetaTypeId<Date>())
        return VariantKind::Date;
    switch (type) {
    case QMetaType::Bool:
        return VariantKind::Boolean;
    // Char types count as Integer, and unsigned types as their signed kind of the same family.
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return VariantKind::Integer;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return VariantKind::Long;
    case QMetaType::Float:
        return VariantKind::Single;
    case QMetaType::Double:
        return VariantKind::Double;
    case QMetaType::QString:
        return VariantKind::String;
    case QMetaType::QFont:
        return VariantKind::Font;
    case QMetaType::QImage:
        return VariantKind::Picture;
    default:
        return VariantKind::Other;
    }
}

bool toBoolean(const Variant& value)
{
    // Only texts are checked for "True" and "False". "1" then reads as true, and "yes" raises a
    // type mismatch in numericValue.
    if (variantKind(value) == VariantKind::String) {
        const QString text = value.toString();
        if (isTrueText(text))
            return true;
        if (isFalseText(text))
            return false;
    }
    return numericValue(value) != 0.0;
}

qint16 toInteger(const Variant& value)
{
    return toInt16(numericValue(value));
}

qint32 toLong(const Variant& value)
{
    return toInt32(numericValue(value));
}

float toSingle(const Variant& value)
{
    const double number = numericValue(value);
    // Infinities and NaN pass unchanged; only a finite value past the largest float raises
    // Overflow. For example, 1e39 raises, but infinity becomes a float infinity.
    if (std::isfinite(number) && std::fabs(number) > 3.4028234663852886e38)
        throw RuntimeError(RuntimeError::Overflow);
    return static_cast<float>(number);
}

double toDouble(const Variant& value)
{
    return numericValue(value);
}

QString toText(const Variant& value)
{
    const QLocale c = QLocale::c();
    switch (variantKind(value)) {
    case VariantKind::Empty:
        return {};
    case VariantKind::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case VariantKind::Integer:
    case VariantKind::Long:
        return QString::number(value.toLongLong());
    case VariantKind::Single:
        return shortestSingle(value.toFloat());
    case VariantKind::Double:
        // The C locale keeps "." as the decimal point with no grouping. FloatingPointShortest
        // gives the fewest digits that read back, so 0.1 prints as "0.1".
        return c.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case VariantKind::String:
        return value.toString();
    case VariantKind::Color:
        return QString::number(static_cast<qint32>(value.value<OleColor>().value));
    case VariantKind::Date:
        return dateText(value.value<Date>());
    default:
        raiseTypeMismatch();
    }
}

Date toDate(const Variant& value)
{
    // A stored date returns as it is, with no range check.
    if (variantKind(value) == VariantKind::Date)
        return value.value<Date>();
    const double days = numericValue(value);
    if (!isValidDate(days))
        throw RuntimeError(RuntimeError::Overflow);
    return Date(days);
}

OleColor toOleColor(const Variant& value)
{
    if (variantKind(value) == VariantKind::Color)
        return value.value<OleColor>();
    // Rounding comes before the range test, so 4294967295.4 becomes 4294967295 and passes.
    const double number = roundHalfEven(numericValue(value));
    // Written as a negated test so that NaN also fails and raises Overflow.
    if (!(number >= -2147483648.0 && number <= 4294967295.0))
        throw RuntimeError(RuntimeError::Overflow);
    // The cast through qint64 lets a negative value wrap into the 32 bits, so -1 gives 0xFFFFFFFF.
    return OleColor(static_cast<std::uint32_t>(static_cast<qint64>(number)));
}

QFont toFont(const Variant& value)
{
    switch (variantKind(value)) {
    case VariantKind::Empty:
        // Empty gives a default-constructed font.
        return {};
    case VariantKind::Font:
        return value.value<QFont>();
    default:
        raiseTypeMismatch();
    }
}

QImage toPicture(const Variant& value)
{
    switch (variantKind(value)) {
    case VariantKind::Empty:
        return {};
    case VariantKind::Picture:
        return value.value<QImage>();
    default:
        raiseTypeMismatch();
    }
}

} // namespace platform
