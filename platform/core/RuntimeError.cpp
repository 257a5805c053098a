/*
 * Builds runtime errors from a number and a description, the description converted to UTF-8 also
 * serving as what(), and supplies the runtime's own description for each known number.
 */
#include "platform/core/RuntimeError.h"

namespace platform {

// The int number and the text are kept as given; nothing ties the number to the enumerated list.
RuntimeError::RuntimeError(int number, const QString& description)
    : std::runtime_error(description.toStdString()), m_number(number), m_description(description)
{
}

// Delegates, so what() and description() both hold the standard text for the number.
RuntimeError::RuntimeError(Number number) : RuntimeError(number, standardDescription(number)) {}

QString RuntimeError::standardDescription(int number)
{
    switch (number) {
    case InvalidProcedureCall:
        return QStringLiteral("Invalid procedure call or argument");
    case Overflow:
        return QStringLiteral("Overflow");
    case OutOfMemory:
        return QStringLiteral("Out of memory");
    case SubscriptOutOfRange:
        return QStringLiteral("Subscript out of range");
    case TypeMismatch:
        return QStringLiteral("Type mismatch");
    case InvalidPropertyValue:
        return QStringLiteral("Invalid property value");
    case PropertyNotSettable:
        return QStringLiteral("Property not settable");
    case MemberNotSupported:
        return QStringLiteral("Object doesn't support this property or method");
    default:
        return {};
    }
}

} // namespace platform
