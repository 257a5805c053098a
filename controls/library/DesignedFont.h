#pragma once

#include <QFont>

namespace kpcontrols {

// The font the library's designs give their captions and inner controls:
// Tahoma 8.25 point, regular.
inline QFont designedFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

} // namespace kpcontrols
