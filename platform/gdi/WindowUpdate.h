#pragma once

#include "platform/gdi/GdiTypes.h"

#include <optional>

class QWidget;

namespace platform::gdi {

// Holds back the repaints of one window while something draws into it; the
// lock serves one window at a time, as the system's does. Locking a window
// while another one is locked fails (false) and changes nothing. Passing
// nullptr releases the lock, which repaints the window that held it;
// releasing when nothing is locked does nothing.
bool lockWindowUpdate(QWidget* window);

// The window that holds the lock, or nullptr.
QWidget* lockedWindow();

// The window's client area in its own pixels: left and top 0, right and
// bottom its width and height. Nothing for a null window.
std::optional<Rect> clientRect(const QWidget* window);

} // namespace platform::gdi
