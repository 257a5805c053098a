#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Themes.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace platform::gdi {

// The themed parts are drawn by the application's style: the "Header" item
// as the style's header section, hot as under the mouse, pressed as sunken.
bool DeviceContext::drawThemeBackground(const QString& themeClass, int part, int state, const Rect& r,
                                        const Rect& clip)
{
    if (themeClass.compare(QLatin1String("Header"), Qt::CaseInsensitive) != 0 || part != HeaderTheme::Item ||
        state < HeaderTheme::Normal || state > HeaderTheme::Pressed)
        return false;
    if (r.isEmpty())
        return true;
    QStyleOptionHeader option;
    option.rect = r.toQRect();
    option.state = QStyle::State_Enabled | QStyle::State_Horizontal | QStyle::State_Raised;
    if (state == HeaderTheme::Hot)
        option.state |= QStyle::State_MouseOver;
    if (state == HeaderTheme::Pressed)
        option.state = (option.state & ~QStyle::State_Raised) | QStyle::State_Sunken;
    option.position = QStyleOptionHeader::Middle;
    option.orientation = Qt::Horizontal;

    QPainter& p = painter();
    p.save();
    p.setClipRect(clip.toQRect(), hasClip() ? Qt::IntersectClip : Qt::ReplaceClip);
    QApplication::style()->drawControl(QStyle::CE_HeaderSection, &option, &p);
    p.restore();
    return true;
}

} // namespace platform::gdi
