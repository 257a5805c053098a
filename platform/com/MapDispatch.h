#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/DispatchMap.h"

namespace platform::com {

// A late-bound object served wholly by its member table: the class declares
// its members in m_members from its constructor.
class MapDispatch : public Dispatch {
public:
    Variant invoke(MemberId id, InvokeKind kind, Arguments& args) override
    {
        return m_members.invoke(id, kind, args);
    }
    std::optional<MemberId> memberId(QStringView name) const override { return m_members.memberId(name); }
    const InterfaceInfo* typeInfo() const override { return &m_members.info(); }
    void* queryInterface(const Guid& iid) noexcept override
    {
        if (auto* p = interfaceCast<Dispatch>(this, iid))
            return p;
        return Object::queryInterface(iid);
    }

protected:
    explicit MapDispatch(const QString& interfaceName) : m_members(interfaceName) {}

    DispatchMap m_members;
};

} // namespace platform::com
