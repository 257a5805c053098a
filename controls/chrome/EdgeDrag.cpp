/*
 * Turns a handle's mouse events into a width drag: mouseDown records the grab point, mouseMove
 * while dragging converts the pointer position into a width in twips and passes it to the owner's
 * accept callback, and mouseUp ends the drag.
 */
#include "controls/chrome/EdgeDrag.h"

#include "platform/core/Rounding.h"
#include "platform/core/Units.h"

#include <utility>

namespace kpcontrols {

EdgeDrag::EdgeDrag(platform::forms::UserControl& control, platform::forms::Image& handle, MinWidth minWidth,
                   Accept accept)
    : m_control(control), m_minWidth(std::move(minWidth)), m_accept(std::move(accept))
{
    handle.setMousePointer(platform::forms::PointerKind::SizeWE);
    handle.handlers().mouseDown = [this](const platform::forms::MouseArgs& a) { press(a); };
    handle.handlers().mouseMove = [this](const platform::forms::MouseArgs& a) { move(a); };
    handle.handlers().mouseUp = [this](const platform::forms::MouseArgs&) { m_dragging = false; };
}

void EdgeDrag::press(const platform::forms::MouseArgs& args)
{
    m_dragging = true;
    m_grabX = static_cast<qint16>(args.x);
}

void EdgeDrag::move(const platform::forms::MouseArgs& args)
{
    if (!m_dragging)
        return;
    if (const auto width = widthFor(args.x))
        m_accept(*width);
}

std::optional<qint16> EdgeDrag::widthFor(int x) const
{
    const double tppX = platform::TwipsPerPixel::x();
    // Extent plus pointer travel in twips, e.g. 3000 + (30 - 10) * 15 = 3300 for a grab at 10, a
    // move to 30 and 15 twips per pixel.
    const double wanted = platform::roundHalfEven(m_control.extentWidth() + (x - m_grabX) * tppX);
    // A width beyond the 16-bit range cannot be given to the host.
    if (!std::in_range<qint16>(static_cast<long long>(wanted)))
        return std::nullopt;
    const auto newWidth = static_cast<qint16>(wanted);
    // The minimum callback's value is scaled by twips per pixel before it is compared.
    if (static_cast<float>(m_minWidth() * tppX) > newWidth)
        return std::nullopt;
    return newWidth;
}

} // namespace kpcontrols
