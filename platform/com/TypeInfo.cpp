/*
 * Looks up members, classes and types by a linear scan of their vectors, returning a pointer to
 * the element or nullptr; name look-ups ignore case, and among duplicates the first match wins.
 */
#include "platform/com/TypeInfo.h"

namespace platform::com {

const MemberInfo* InterfaceInfo::member(MemberId memberId) const
{
    for (const auto& m : members)
        if (m.id == memberId)
            return &m;
    return nullptr;
}

const MemberInfo* InterfaceInfo::member(QStringView memberName) const
{
    for (const auto& m : members)
        if (m.name.compare(memberName, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

const ClassInfo* TypeLibrary::findClass(const Guid& classId) const
{
    for (const auto& c : classes)
        if (c.classId == classId)
            return &c;
    return nullptr;
}

const ClassInfo* TypeLibrary::findClass(QStringView className) const
{
    for (const auto& c : classes)
        if (c.name.compare(className, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const TypeDeclaration* TypeLibrary::findType(QStringView typeName) const
{
    for (const auto& t : types)
        if (t.name.compare(typeName, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString TypeLibrary::versionText() const
{
    // The minor part is not padded: 1 and 0 give 1.0, 1 and 10 give 1.10.
    return QStringLiteral("%1.%2").arg(majorVersion).arg(minorVersion);
}

} // namespace platform::com
