#include "platform/com/Object.h"

namespace platform::com {

namespace {
std::atomic<long> g_instances{0};
std::atomic<long> g_locks{0};
} // namespace

Object::Object(Counting counting) : m_counted(counting == Counting::Counted)
{
    if (m_counted)
        Module::instanceCreated();
}

Object::~Object()
{
    if (m_counted)
        Module::instanceDestroyed();
}

void Object::release() noexcept
{
    if (m_references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void* Object::queryInterface(const Guid& iid) noexcept
{
    return iid == kInterfaceId ? static_cast<void*>(this) : nullptr;
}

long Module::instanceCount()
{
    return g_instances.load();
}

long Module::lockCount()
{
    return g_locks.load();
}

void Module::lock()
{
    ++g_locks;
}

void Module::unlock()
{
    // An unbalanced unlock must not make the count negative and report the
    // module free while a correct caller still holds its lock.
    long current = g_locks.load();
    while (current > 0 && !g_locks.compare_exchange_weak(current, current - 1)) {
    }
}

void Module::instanceCreated()
{
    ++g_instances;
}

void Module::instanceDestroyed()
{
    --g_instances;
}

} // namespace platform::com
