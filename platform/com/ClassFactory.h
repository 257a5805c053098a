#pragma once

#include "platform/com/Object.h"

#include <functional>

namespace platform::com {

// Makes instances of one class. A host holds a lock on the factory (and so
// on its library) with lockServer(true) for as long as it wants the library
// kept loaded without holding an instance.
class ClassFactory : public virtual Object {
public:
    static constexpr Guid kInterfaceId = Guid::literal("{6F1B0004-5C2A-4E0B-9D1E-0A5C0E3B7A01}");

    // One new instance per call; raises platform::RuntimeError on failure.
    virtual Ref<Object> createInstance() = 0;
    virtual void lockServer(bool lock) = 0;
};

// A factory that makes instances with a function. The factory itself does
// not count as an instance of its module.
class FunctionClassFactory final : public ClassFactory {
public:
    using Creator = std::function<Ref<Object>()>;

    explicit FunctionClassFactory(Creator creator);

    Ref<Object> createInstance() override;
    void lockServer(bool lock) override;
    void* queryInterface(const Guid& iid) noexcept override;

private:
    Creator m_creator;
};

} // namespace platform::com
