#pragma once

#include <QtGlobal>

namespace platform::gdi {

class LineDevice;

// A device handed to a late-bound caller as a 32-bit handle, the way a
// picture box hands out its device context: the handle names the device
// while this object lives.
class DeviceHandle {
public:
    explicit DeviceHandle(LineDevice& device);
    ~DeviceHandle();
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    qint32 value() const { return m_value; }

private:
    qint32 m_value;
};

// The device a handle names, or nullptr for a handle that names none
// (0, released, or never handed out).
LineDevice* deviceFromHandle(qint32 handle);

} // namespace platform::gdi
