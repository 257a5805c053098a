#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/TypeInfo.h"

#include <QHash>

#include <functional>
#include <vector>

namespace platform::com {

// A component object carried inside a Variant (object-typed properties and
// arguments, e.g. a host's menu object).
using ObjectRef = Ref<Object>;

// Converts a value to a member's type with the runtime's rules (see
// platform/core/VariantConvert.h): raises 13 or 6 when it cannot. Variant
// passes anything; Object accepts an ObjectRef or Empty (nothing).
Variant coerceTo(const Variant& value, ValueType type);

// The member table behind a default interface: a class declares each
// property and method once, with its identifier, name and type, and the
// table does the late binding: identifier and name look-up, the checks of
// invocation form and argument count, the conversion of arguments to the
// declared types, and the hand-back of by-reference arguments.
//
// Typical use inside a control's constructor:
//
//   m_members.property(u"Caption", 0x68030011, ValueType::String,
//                      [this] { return Variant(caption()); },
//                      [this](const Variant& v) { setCaption(v.toString()); });
//   m_members.readOnly(u"hWnd", 0x68030020, ValueType::Long, [this] { ... });
//
// and its Dispatch::invoke / memberId forward to the table. The table does
// not notify property changes: the control's own setter does that after it
// has applied the value (so puts from C++ and through dispatch behave alike).
// Properties of Font, Picture and Object type are put by reference; every
// other property by value.
class DispatchMap {
public:
    using Getter = std::function<Variant()>;
    using Setter = std::function<void(const Variant& value)>;
    using IndexedGetter = std::function<Variant(const Arguments& indexes)>;
    using IndexedSetter = std::function<void(const Arguments& indexes, const Variant& value)>;
    // Receives the arguments converted to their declared types, optional
    // ones filled with their defaults; what it writes into a by-reference
    // argument reaches the caller.
    using Method = std::function<Variant(Arguments& args)>;

    DispatchMap(QString interfaceName = {}, Guid interfaceId = {});

    DispatchMap& property(QString name, MemberId id, ValueType type, Getter get, Setter put,
                          QString description = {});
    DispatchMap& readOnly(QString name, MemberId id, ValueType type, Getter get, QString description = {});
    DispatchMap& writeOnly(QString name, MemberId id, ValueType type, Setter put, QString description = {});
    // A property with index arguments (`FormCaption(Index)`); either accessor may be empty.
    DispatchMap& indexedProperty(QString name, MemberId id, ValueType type,
                                 std::vector<ParameterInfo> indexes, IndexedGetter get, IndexedSetter put,
                                 QString description = {});
    DispatchMap& method(QString name, MemberId id, ValueType result, std::vector<ParameterInfo> parameters,
                        Method body, QString description = {});
    // Marks the last declared member hidden from property browsers.
    DispatchMap& hidden();

    Variant invoke(MemberId id, InvokeKind kind, Arguments& args) const;
    std::optional<MemberId> memberId(QStringView name) const;
    const InterfaceInfo& info() const { return m_info; }

private:
    struct Entry {
        IndexedGetter get;
        IndexedSetter put;
        Method method;
    };

    DispatchMap& add(MemberInfo info, Entry entry);
    Arguments convertArguments(const MemberInfo& member, const Arguments& args, std::size_t count) const;

    InterfaceInfo m_info;
    std::vector<Entry> m_entries; // parallel to m_info.members
    QHash<MemberId, std::size_t> m_byId;
    QHash<QString, std::size_t> m_byName; // lower-case names
};

} // namespace platform::com

Q_DECLARE_METATYPE(platform::com::ObjectRef)
