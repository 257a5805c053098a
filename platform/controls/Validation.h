#pragma once

#include <functional>

class QWidget;

namespace platform {

// The forms runtime's Validate before the focus leaves a box: the handler
// may cancel, and the focus then goes straight back to the box. While it goes
// back, the widget that had just received it neither validates nor loses
// the focus as far as the program is concerned, or two boxes that both
// refuse would hand the focus to and fro without end.
class Validation {
public:
    // Runs the handler for `box` losing the focus; true when it cancelled,
    // in which case the focus is back in `box`.
    static bool cancelled(const std::function<void(bool& cancel)>& handler, QWidget& box);
    // True while the focus goes back to a box whose validation cancelled.
    static bool restoringFocus();
};

} // namespace platform
