/*
 * Implements a class factory around a stored function. createInstance calls the function,
 * lockServer takes or releases the module lock, and queryInterface answers the factory interface
 * before deferring to Object.
 */
#include "platform/com/ClassFactory.h"

namespace platform::com {

FunctionClassFactory::FunctionClassFactory(Creator creator)
    : Object(Counting::NotCounted), m_creator(std::move(creator))
{
}

Ref<Object> FunctionClassFactory::createInstance()
{
    return m_creator();
}

void FunctionClassFactory::lockServer(bool lock)
{
    if (lock)
        Module::lock();
    else
        Module::unlock();
}

void* FunctionClassFactory::queryInterface(const Guid& iid) noexcept
{
    if (auto* p = interfaceCast<ClassFactory>(this, iid))
        return p;
    return Object::queryInterface(iid);
}

} // namespace platform::com
