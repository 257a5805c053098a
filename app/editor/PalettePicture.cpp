/*
 * A palette picture that reports press, release and click through three callbacks, keeping one
 * press open from the first button down until the last button is released.
 */
#include "app/editor/PalettePicture.h"

#include "app/editor/BlockPictures.h"

#include <QMouseEvent>

namespace ostrel {

PalettePicture::PalettePicture(const QString& kind, QWidget* parent) : QLabel(parent)
{
    setObjectName(kind);
    setPixmap(QPixmap::fromImage(BlockPictures::palettePicture(kind)));
    setToolTip(kind);
    setCursor(Qt::SizeAllCursor);
}

void PalettePicture::mousePressEvent(QMouseEvent* event)
{
    // A second button pressed during the first belongs to the same press.
    if (m_pressed) {
        event->accept();
        return;
    }
    m_pressed = true;
    if (onMouseDown)
        onMouseDown();
    event->accept();
}

void PalettePicture::mouseReleaseEvent(QMouseEvent* event)
{
    // buttons() still lists any buttons held after this release, so the press ends only when the
    // last one is let go.
    if (!m_pressed || event->buttons() != Qt::NoButton)
        return;
    m_pressed = false;
    const bool over = rect().contains(event->position().toPoint());
    if (onMouseUp)
        onMouseUp();
    if (over && onClick)
        onClick();
}

} // namespace ostrel
