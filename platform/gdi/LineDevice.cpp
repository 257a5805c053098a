/*
 * Forwards each line-drawing call of DeviceContextLines unchanged to the wrapped device context
 * and returns that context's result.
 */
#include "platform/gdi/LineDevice.h"

#include "platform/gdi/DeviceContext.h"

namespace platform::gdi {

Pen DeviceContextLines::selectPen(const Pen& pen)
{
    return m_dc.selectPen(pen);
}

QPoint DeviceContextLines::moveTo(int x, int y)
{
    return m_dc.moveTo(x, y);
}

void DeviceContextLines::lineTo(int x, int y)
{
    m_dc.lineTo(x, y);
}

} // namespace platform::gdi
