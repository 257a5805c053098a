#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Object.h"
#include "platform/core/Variant.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::com {

struct InterfaceInfo;

// A member identifier of a dispatch interface: properties 0x6803xxxx and
// methods 0x6003xxxx in the control library, -512 for a standard Font
// property, event numbers 1, 2, 3 ... in an event interface.
using MemberId = std::int32_t;

inline constexpr MemberId kFontMemberId = -512;

// How a member is invoked. A property has one identifier shared by its get,
// put (by value) and put-by-reference forms.
enum class InvokeKind { Get, Put, PutRef, Method };

// Arguments of a call, in declaration order. Every argument is a slot the
// callee may write to: an argument declared by reference hands the callee's
// changes back to the caller in the same vector, one declared by value is
// simply not written. For Put and PutRef the value to assign is the last
// element, after any index arguments.
using Arguments = std::vector<Variant>;

// Late-bound access to an object's default interface. Errors are raised as
// platform::RuntimeError:
//   438 the object has no member of that identifier or name, or the member
//       has no form of that kind (a method called as a property, a get of a
//       write-only property, a put by value of an object property ...);
//   387 a put of a property that cannot be set;
//   450 the wrong number of arguments;
//   13 / 6 a value that cannot be converted to the member's type or does
//       not fit it;
//   380 (raised by the object itself) a value the property refuses.
class Dispatch : public virtual Object {
public:
    static constexpr Guid kInterfaceId = Guid::literal("{6F1B0002-5C2A-4E0B-9D1E-0A5C0E3B7A01}");

    virtual Variant invoke(MemberId id, InvokeKind kind, Arguments& args) = 0;
    // The identifier of a member by name, matched without regard to case.
    virtual std::optional<MemberId> memberId(QStringView name) const = 0;
    // The interface as data (name, identifier, members); nullptr when the
    // object carries no type information.
    virtual const InterfaceInfo* typeInfo() const { return nullptr; }

    // Convenience forms of invoke().
    Variant get(MemberId id);
    Variant get(MemberId id, Arguments indexes);
    void put(MemberId id, const Variant& value);
    void putRef(MemberId id, const Variant& value);
    Variant call(MemberId id, Arguments& args);
    Variant call(MemberId id)
    {
        Arguments none;
        return call(id, none);
    }

    // The same by name; an unknown name raises 438.
    MemberId idOfName(QStringView name) const;
    Variant getByName(QStringView name) { return get(idOfName(name)); }
    void putByName(QStringView name, const Variant& value) { put(idOfName(name), value); }
    void putRefByName(QStringView name, const Variant& value) { putRef(idOfName(name), value); }
    Variant callByName(QStringView name, Arguments& args) { return call(idOfName(name), args); }
};

// The runtime errors of late binding, shared by every dispatch implementation,
// with the runtime's own descriptions (the member is not named in them, as
// hosts show them as they stand). raiseNotSettable is also the error 387 a
// control raises for a put it refuses in a design environment.
[[noreturn]] void raiseMemberNotFound(MemberId id);
[[noreturn]] void raiseMemberNotFound(QStringView name);
[[noreturn]] void raiseNotSettable(QStringView name);
[[noreturn]] void raiseWrongArgumentCount(QStringView name);
[[noreturn]] void raiseInvalidPropertyValue();

inline constexpr int kWrongArgumentCountError = 450;

} // namespace platform::com
