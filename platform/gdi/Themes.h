#pragma once

#include "platform/gdi/GdiTypes.h"

#include <QString>
#include <QtGlobal>

class QWidget;

namespace platform::gdi {

class DrawingDevice;

// Theme data of one window class, by a 32-bit handle; 0 names none.
using ThemeHandle = qint32;

// Parts and states of the "Header" class.
namespace HeaderTheme {
constexpr int Item = 1;
constexpr int Normal = 1;
constexpr int Hot = 2;
constexpr int Pressed = 3;
} // namespace HeaderTheme

// The desktop's visual themes are on unless switched off. Switching sends a
// theme-change event to every widget, as the desktop does.
bool themesActive();
void setThemesActive(bool active);

// Opens the theme data of a class for a window: 0 while themes are off, for
// no window, or for a class the theme does not draw ("Header" is drawn).
ThemeHandle openThemeData(QWidget* window, const QString& themeClass);
// False for a handle that names no open theme data.
bool closeThemeData(ThemeHandle theme);
// Draws a part in a state through the theme's class, cut to clip; false for
// a handle that names no open theme data or a part the class lacks.
bool drawThemeBackground(ThemeHandle theme, DrawingDevice& device, int part, int state, const Rect& r,
                         const Rect& clip);

// Switches the themes off (or on) for the life of the object.
class ScopedThemesActive {
public:
    explicit ScopedThemesActive(bool active);
    ~ScopedThemesActive();
    ScopedThemesActive(const ScopedThemesActive&) = delete;
    ScopedThemesActive& operator=(const ScopedThemesActive&) = delete;

private:
    bool m_previous;
};

} // namespace platform::gdi
