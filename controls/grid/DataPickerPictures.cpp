/*
 * Paints the look-up field's two button pictures with QPainter on 16 x 16 transparent images: a
 * white sheet with four bulleted entry lines, and a red antialiased cross.
 */
#include "controls/grid/DataPickerPictures.h"

#include <QPainter>

namespace kpcontrols {

namespace {

QImage transparentPicture()
{
    // An alpha format, so the transparent fill leaves a see-through ground.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QImage dataPickerListPicture()
{
    QImage picture = transparentPicture();
    QPainter p(&picture);
    // The sheet, then four lines of entries, each with its bullet.
    p.setPen(QColor(0x47, 0x67, 0x92));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 11, 13);
    for (int row = 0; row < 4; ++row) {
        // Rows fall at y = 4, 7, 10 and 13, the last touching the sheet's bottom edge at 14.
        const int y = 4 + row * 3;
        p.fillRect(4, y, 2, 2, QColor(0x47, 0x67, 0x92));
        p.fillRect(7, y, 5, 1, QColor(0x80, 0x80, 0x80));
    }
    return picture;
}

QImage dataPickerClearPicture()
{
    QImage picture = transparentPicture();
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xC0, 0x30, 0x30), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    return picture;
}

} // namespace kpcontrols
