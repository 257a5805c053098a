#pragma once

#include "platform/com/Object.h"

#include <functional>

class QWidget;

namespace platform::gdi {

class LineDevice;

// A window that a painter can be handed late-bound (a picture box): its
// window, whose client area and update lock the painter uses, and a device
// context into which it draws. What a picture box's device context draws
// stays in its persistent image.
class PaintTarget : public virtual com::Object {
public:
    static constexpr com::Guid kInterfaceId = com::Guid::literal("{6F1B0201-5C2A-4E0B-9D1E-0A5C0E3B7A01}");

    // The target's window; nullptr when it has none.
    virtual QWidget* paintWindow() = 0;
    // Runs draw with the target's device context and shows the result.
    virtual void paint(const std::function<void(LineDevice&)>& draw) = 0;
};

} // namespace platform::gdi
