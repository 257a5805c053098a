#include "platform/gdi/DeviceHandles.h"

#include <QHash>

#include <limits>

namespace platform::gdi {

namespace {

struct HandleTable {
    QHash<qint32, LineDevice*> devices;
    // Handles are not reused, so a stale handle never names a newer device.
    qint32 last = 0;
};

HandleTable& table()
{
    static HandleTable t;
    return t;
}

} // namespace

DeviceHandle::DeviceHandle(LineDevice& device)
{
    HandleTable& t = table();
    do {
        t.last = t.last == std::numeric_limits<qint32>::max() ? 1 : t.last + 1;
    } while (t.devices.contains(t.last));
    m_value = t.last;
    t.devices.insert(m_value, &device);
}

DeviceHandle::~DeviceHandle()
{
    table().devices.remove(m_value);
}

LineDevice* deviceFromHandle(qint32 handle)
{
    return table().devices.value(handle, nullptr);
}

} // namespace platform::gdi
