/*
 * Paints the drop-down list's filter button picture with QPainter: a 16 x 16 ARGB image cleared to
 * transparent, drawn antialiased in two colours.
 */
#include "controls/grid/frmDataPickerPictures.h"

#include <QPainter>

namespace kpcontrols {

QImage filterButtonPicture()
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body(0x30, 0x30, 0x38);
    const QColor glass(0x9C, 0xC8, 0xF0);
    // Two barrels joined by a bridge, each ending in a round lens.
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(3, 2, 3.5, 7), 1, 1);
    p.drawRoundedRect(QRectF(9.5, 2, 3.5, 7), 1, 1);
    p.drawRect(QRectF(6, 5, 4, 2.5));
    // The lenses get a 1.2-pixel body-coloured rim over the glass fill; the barrels and bridge
    // above have no outline.
    p.setPen(QPen(body, 1.2));
    p.setBrush(glass);
    p.drawEllipse(QRectF(1.2, 8, 6.2, 6.2));
    p.drawEllipse(QRectF(8.6, 8, 6.2, 6.2));
    return picture;
}

} // namespace kpcontrols
