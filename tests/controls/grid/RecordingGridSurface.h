#pragma once

#include "controls/grid/GridSurface.h"
#include "platform/gdi/DeviceHandles.h"
#include "tests/support/RecordingDevice.h"

namespace gridtest {

// A grid surface that records what is drawn into it and counts how often
// it was shown.
class RecordingGridSurface final : public kpcontrols::GridSurface {
public:
    explicit RecordingGridSurface(testsupport::RecordingDevice& device, int& presents)
        : m_device(device), m_presents(presents)
    {
    }

    void draw(int, int, const std::function<void(platform::gdi::DrawingDevice&, qint32)>& body) override
    {
        const platform::gdi::DeviceHandle handle(m_device);
        body(m_device, handle.value());
    }
    void present() override { ++m_presents; }

private:
    testsupport::RecordingDevice& m_device;
    int& m_presents;
};

} // namespace gridtest
