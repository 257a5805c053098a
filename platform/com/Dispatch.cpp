#include "platform/com/Dispatch.h"

#include "platform/core/RuntimeError.h"

namespace platform::com {

Variant Dispatch::get(MemberId id)
{
    Arguments none;
    return invoke(id, InvokeKind::Get, none);
}

Variant Dispatch::get(MemberId id, Arguments indexes)
{
    return invoke(id, InvokeKind::Get, indexes);
}

void Dispatch::put(MemberId id, const Variant& value)
{
    Arguments args{value};
    invoke(id, InvokeKind::Put, args);
}

void Dispatch::putRef(MemberId id, const Variant& value)
{
    Arguments args{value};
    invoke(id, InvokeKind::PutRef, args);
}

Variant Dispatch::call(MemberId id, Arguments& args)
{
    return invoke(id, InvokeKind::Method, args);
}

MemberId Dispatch::idOfName(QStringView name) const
{
    if (auto id = memberId(name))
        return *id;
    raiseMemberNotFound(name);
}

void raiseMemberNotFound(MemberId id)
{
    throw RuntimeError(RuntimeError::MemberNotSupported,
                       QStringLiteral("Object doesn't support this property or method (member 0x%1)")
                           .arg(static_cast<std::uint32_t>(id), 8, 16, QLatin1Char('0')));
}

void raiseMemberNotFound(QStringView name)
{
    throw RuntimeError(RuntimeError::MemberNotSupported,
                       QStringLiteral("Object doesn't support this property or method (%1)").arg(name));
}

void raiseNotSettable(QStringView name)
{
    throw RuntimeError(RuntimeError::PropertyNotSettable, QStringLiteral("Set not permitted (%1)").arg(name));
}

void raiseWrongArgumentCount(QStringView name)
{
    throw RuntimeError(
        kWrongArgumentCountError,
        QStringLiteral("Wrong number of arguments or invalid property assignment (%1)").arg(name));
}

void raiseInvalidPropertyValue()
{
    throw RuntimeError(RuntimeError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
}

} // namespace platform::com
