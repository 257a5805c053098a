/*
 * Keeps a process-wide switch for themes and a table of open theme handles. openThemeData issues a
 * new handle for "Header" only while the switch is on. drawThemeBackground looks up the handle and
 * passes its class to the device, and closeThemeData forgets the handle. ScopedThemesActive saves
 * the switch and sets it back on destruction.
 */
#include "platform/gdi/Themes.h"

#include "platform/gdi/DrawingDevice.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

namespace platform::gdi {

namespace {

bool g_themesActive = true;

struct OpenTheme {
    QString themeClass;
};

QHash<ThemeHandle, OpenTheme>& openThemes()
{
    static QHash<ThemeHandle, OpenTheme> themes;
    return themes;
}

ThemeHandle nextHandle()
{
    // Handles are never reused while the process runs, so a stale handle
    // cannot name someone else's theme data.
    static ThemeHandle next = 0x7100;
    return ++next;
}

} // namespace

bool themesActive()
{
    return g_themesActive;
}

void setThemesActive(bool active)
{
    // An unchanged switch sends no events.
    if (active == g_themesActive)
        return;
    g_themesActive = active;
    // Without an application object there are no widgets to notify.
    if (!qApp)
        return;
    for (QWidget* widget : QApplication::allWidgets()) {
        QEvent change(QEvent::ThemeChange);
        QCoreApplication::sendEvent(widget, &change);
    }
}

ThemeHandle openThemeData(QWidget* window, const QString& themeClass)
{
    if (!g_themesActive || !window || themeClass.compare(QLatin1String("Header"), Qt::CaseInsensitive) != 0)
        return 0;
    const ThemeHandle handle = nextHandle();
    // Stores the canonical "Header" whatever case the caller used.
    openThemes().insert(handle, OpenTheme{QStringLiteral("Header")});
    return handle;
}

bool closeThemeData(ThemeHandle theme)
{
    // False for 0 or a handle already closed.
    return openThemes().remove(theme) > 0;
}

bool drawThemeBackground(ThemeHandle theme, DrawingDevice& device, int part, int state, const Rect& r,
                         const Rect& clip)
{
    const auto found = openThemes().constFind(theme);
    if (found == openThemes().constEnd())
        return false;
    // The switch is not checked here, so a handle opened while themes were on still draws.
    return device.drawThemeBackground(found->themeClass, part, state, r, clip);
}

ScopedThemesActive::ScopedThemesActive(bool active) : m_previous(themesActive())
{
    setThemesActive(active);
}

ScopedThemesActive::~ScopedThemesActive()
{
    // Sets back the value read at construction, even if the switch changed in between.
    setThemesActive(m_previous);
}

} // namespace platform::gdi
