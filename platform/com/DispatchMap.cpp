/*
 * Implements the member table. The builders append a MemberInfo together with a parallel Entry of
 * accessors and index both by identifier and by lower-cased name. invoke finds a member by
 * identifier, checks the invocation form against the member's kind and accessors, converts
 * arguments through convertArguments and coerceTo, calls the accessor and, for methods, copies
 * by-reference arguments back into the caller's vector. A plain property is stored as an indexed
 * property with no indexes, so one path serves both. info() and memberId see the members in the
 * order add appended them.
 */
#include "platform/com/DispatchMap.h"

#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"

namespace platform::com {

// Void and Variant pass the value through unchanged; every other case relies on the converter
// raising 13 or 6 when the value does not fit.
Variant coerceTo(const Variant& value, ValueType type)
{
    switch (type) {
    case ValueType::Void:
    case ValueType::Variant:
        return value;
    case ValueType::Boolean:
        return Variant::fromValue(toBoolean(value));
    case ValueType::Integer:
        return Variant::fromValue(toInteger(value));
    case ValueType::Long:
        return Variant::fromValue(toLong(value));
    case ValueType::Single:
        return Variant::fromValue(toSingle(value));
    case ValueType::Double:
        return Variant::fromValue(toDouble(value));
    case ValueType::Date:
        return Variant::fromValue(toDate(value));
    case ValueType::String:
        return Variant::fromValue(toText(value));
    case ValueType::Color:
        return Variant::fromValue(toOleColor(value));
    case ValueType::Font:
        return Variant::fromValue(toFont(value));
    case ValueType::Picture:
        return Variant::fromValue(toPicture(value));
    case ValueType::Object:
        // An Empty value becomes a null ObjectRef, so an object setter always receives an
        // ObjectRef. An ObjectRef passes as it is, and any other value raises 13.
        if (!value.isValid() || value.metaType() == QMetaType::fromType<ObjectRef>())
            return value.isValid() ? value : Variant::fromValue(ObjectRef());
        throw RuntimeError(RuntimeError::TypeMismatch, QStringLiteral("Type mismatch"));
    }
    // Reached only for a value outside the enumerators.
    return value;
}

DispatchMap::DispatchMap(QString interfaceName, Guid interfaceId)
{
    m_info.name = std::move(interfaceName);
    m_info.id = interfaceId;
}

DispatchMap& DispatchMap::add(MemberInfo info, Entry entry)
{
    // A clash is a programming error in the class's table; the first wins so
    // that the declared order stays what hosts see.
    Q_ASSERT(!m_byId.contains(info.id));
    // The new member's position is both its index in members and in m_entries; pushing to both
    // together keeps the two vectors parallel.
    const std::size_t index = m_info.members.size();
    m_byId.insert(info.id, index);
    // The key is lower-cased so that memberId matches regardless of case.
    m_byName.insert(info.name.toLower(), index);
    m_info.members.push_back(std::move(info));
    m_entries.push_back(std::move(entry));
    return *this;
}

DispatchMap& DispatchMap::property(QString name, MemberId id, ValueType type, Getter get, Setter put,
                                   QString description)
{
    // A plain accessor is wrapped to ignore the (always empty) indexes. A missing accessor stays
    // an empty function, so canGet or canPut comes out false and invoke raises the matching error.
    return indexedProperty(std::move(name), id, type, {},
                           get ? IndexedGetter([get](const Arguments&) { return get(); }) : IndexedGetter(),
                           put ? IndexedSetter([put](const Arguments&, const Variant& v) { put(v); })
                               : IndexedSetter(),
                           std::move(description));
}

DispatchMap& DispatchMap::readOnly(QString name, MemberId id, ValueType type, Getter get, QString description)
{
    return property(std::move(name), id, type, std::move(get), {}, std::move(description));
}

DispatchMap& DispatchMap::writeOnly(QString name, MemberId id, ValueType type, Setter put,
                                    QString description)
{
    return property(std::move(name), id, type, {}, std::move(put), std::move(description));
}

DispatchMap& DispatchMap::indexedProperty(QString name, MemberId id, ValueType type,
                                          std::vector<ParameterInfo> indexes, IndexedGetter get,
                                          IndexedSetter put, QString description)
{
    MemberInfo info;
    info.name = std::move(name);
    info.id = id;
    info.kind = MemberKind::Property;
    info.type = type;
    info.canGet = static_cast<bool>(get);
    info.canPut = static_cast<bool>(put);
    info.parameters = std::move(indexes);
    info.description = std::move(description);
    return add(std::move(info), Entry{std::move(get), std::move(put), {}});
}

DispatchMap& DispatchMap::method(QString name, MemberId id, ValueType result,
                                 std::vector<ParameterInfo> parameters, Method body, QString description)
{
    MemberInfo info;
    info.name = std::move(name);
    info.id = id;
    info.kind = MemberKind::Method;
    info.type = result;
    info.parameters = std::move(parameters);
    info.description = std::move(description);
    // A method's entry carries only its body; its get and put stay empty.
    return add(std::move(info), Entry{{}, {}, std::move(body)});
}

DispatchMap& DispatchMap::hidden()
{
    // On an empty table this does nothing.
    if (!m_info.members.empty())
        m_info.members.back().hidden = true;
    return *this;
}

std::optional<MemberId> DispatchMap::memberId(QStringView name) const
{
    // "CAPTION" and "caption" both find a member declared as "Caption".
    const auto it = m_byName.constFind(name.toString().toLower());
    if (it == m_byName.constEnd())
        return std::nullopt;
    return m_info.members[*it].id;
}

Arguments DispatchMap::convertArguments(const MemberInfo& member, const Arguments& args,
                                        std::size_t count) const
{
    const auto& params = member.parameters;
    // Only non-optional parameters count as required. With parameters (A, optional B defaulting to
    // 0), a count of 0 or 3 raises 450, and a count of 1 yields {A converted, 0}.
    std::size_t required = 0;
    for (const auto& p : params)
        if (!p.optional)
            ++required;
    if (count < required || count > params.size())
        raiseWrongArgumentCount(member.name);

    Arguments converted;
    converted.reserve(params.size());
    // The result always has one element per declared parameter, so a body can index every
    // parameter whether or not the caller passed it.
    for (std::size_t i = 0; i < params.size(); ++i) {
        if (i < count)
            converted.push_back(coerceTo(args[i], params[i].type));
        else
            converted.push_back(params[i].defaultValue);
    }
    return converted;
}

Variant DispatchMap::invoke(MemberId id, InvokeKind kind, Arguments& args) const
{
    const auto it = m_byId.constFind(id);
    if (it == m_byId.constEnd())
        raiseMemberNotFound(id);
    const MemberInfo& member = m_info.members[*it];
    const Entry& entry = m_entries[*it];

    if (member.kind == MemberKind::Method) {
        // A method that returns a value may also be read like a property
        // without arguments, as late binding allows.
        if (kind != InvokeKind::Method && !(kind == InvokeKind::Get && member.type != ValueType::Void))
            raiseMemberNotFound(member.name);
        Arguments converted = convertArguments(member, args, args.size());
        Variant result = entry.method(converted);
        // Only the caller's own slots are written back: defaults filled in for omitted optional
        // arguments are not appended, and by-value slots keep their original values. The count
        // check above guarantees that i is within parameters.
        for (std::size_t i = 0; i < args.size(); ++i)
            if (member.parameters[i].byReference)
                args[i] = converted[i];
        return result;
    }

    switch (kind) {
    case InvokeKind::Get:
    // Calling a property as a method reads it, indexes included.
    case InvokeKind::Method: {
        if (!entry.get)
            raiseMemberNotFound(member.name);
        const Arguments indexes = convertArguments(member, args, args.size());
        return entry.get(indexes);
    }
    case InvokeKind::Put:
    case InvokeKind::PutRef: {
        // With no setter: 438 when the member has neither accessor, and 387 when it can be read
        // but not set.
        if (!entry.put) {
            if (!entry.get)
                raiseMemberNotFound(member.name);
            raiseNotSettable(member.name);
        }
        // PutRef is required exactly for object-typed members and Put for every other type; a put
        // by value of a Font property, for example, raises 438.
        if ((kind == InvokeKind::PutRef) != isObjectType(member.type))
            raiseMemberNotFound(member.name);
        // This is checked first because args.size() - 1 would wrap around on an empty vector.
        if (args.empty())
            raiseWrongArgumentCount(member.name);
        // The last element is the value and the rest are indexes: FormCaption(2) = "x" arrives as
        // {2, "x"}, giving indexes {2} and the value "x" converted to String.
        const Arguments indexes = convertArguments(member, args, args.size() - 1);
        entry.put(indexes, coerceTo(args.back(), member.type));
        return {};
    }
    }
    return {};
}

} // namespace platform::com
