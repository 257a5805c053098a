/*
 * Implements Dispatch's convenience forms, each of which builds an Arguments vector and forwards
 * to the single virtual invoke(). It also holds the shared late-binding error raisers. Put and
 * PutRef pass the value as the only, and so the last, element. Every raiser throws RuntimeError
 * with a fixed description and ignores the name or identifier it is given.
 */
#include "platform/com/Dispatch.h"

#include "platform/core/RuntimeError.h"

namespace platform::com {

Variant Dispatch::get(MemberId id)
{
    Arguments none;
    return invoke(id, InvokeKind::Get, none);
}

// The indexes are taken by value because invoke needs a mutable vector; any write-back lands in
// the copy and leaves the caller's vector untouched.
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
    // raiseMemberNotFound never returns, so the function needs no return after it.
    raiseMemberNotFound(name);
}

// The runtime's own descriptions: hosts may show them to the user as they stand.
const QString kMemberNotFound = QStringLiteral("Object doesn't support this property or method");

void raiseMemberNotFound(MemberId)
{
    throw RuntimeError(RuntimeError::MemberNotSupported, kMemberNotFound);
}

void raiseMemberNotFound(QStringView)
{
    throw RuntimeError(RuntimeError::MemberNotSupported, kMemberNotFound);
}

void raiseNotSettable(QStringView)
{
    throw RuntimeError(RuntimeError::PropertyNotSettable, QStringLiteral("Set not permitted"));
}

void raiseWrongArgumentCount(QStringView)
{
    throw RuntimeError(kWrongArgumentCountError,
                       QStringLiteral("Wrong number of arguments or invalid property assignment"));
}

void raiseInvalidPropertyValue()
{
    throw RuntimeError(RuntimeError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
}

} // namespace platform::com
