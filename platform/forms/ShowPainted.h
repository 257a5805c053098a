#pragma once

class QWidget;

namespace platform::forms {

// Shows `window` and returns once its first paint has reached the display,
// so a window shown just before long work on the user-interface thread is
// on screen during that work. Meanwhile only the window system's own events
// (exposure, paints) and timers are handled: keys and clicks wait in the
// queue until the caller returns to the event loop. Gives up after
// `maxWaitMs` on a display that never exposes the window; returns whether
// the window was painted.
bool showPainted(QWidget& window, int maxWaitMs);

} // namespace platform::forms
