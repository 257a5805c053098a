#pragma once

#include "platform/forms/Image.h"
#include "platform/forms/UserControl.h"

#include <functional>
#include <optional>

namespace kpcontrols {

// The drag of a side bar's right end by its handle, shared by the side-bar
// panel and the header bar: a press grabs the handle, every move while
// grabbed asks for the width that keeps the grabbed point under the cursor,
// a release lets go. The handle shows the west-east sizing arrow. A width
// below the minimum, or beyond the 16-bit range of twips, is dropped; the
// owner decides what an accepted width does.
class EdgeDrag {
public:
    using MinWidth = std::function<qint16()>;
    using Accept = std::function<void(qint16 newWidthTwips)>;

    EdgeDrag(platform::forms::UserControl& control, platform::forms::Image& handle, MinWidth minWidth,
             Accept accept);

    bool isDragging() const { return m_dragging; }
    // The width in twips a move to x (pixels relative to the handle) asks
    // for, or nothing when the step is dropped.
    std::optional<qint16> widthFor(int x) const;

private:
    void press(const platform::forms::MouseArgs& args);
    void move(const platform::forms::MouseArgs& args);

    platform::forms::UserControl& m_control;
    MinWidth m_minWidth;
    Accept m_accept;
    bool m_dragging = false;
    qint16 m_grabX = 0;
};

} // namespace kpcontrols
