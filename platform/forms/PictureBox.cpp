/*
 * Shows a picture with a persistent drawing over it on a part surface: setPicture and setAutoSize
 * refit the window to the picture, drawPersistent keeps the drawing sized to the window, and
 * paintSurface puts both under the box's parts.
 */
#include "platform/forms/PictureBox.h"

#include "platform/gdi/DeviceContext.h"

#include <QPainter>

namespace platform::forms {

PictureBox::PictureBox(const QString& name, QWidget* parent) : PartSurface(parent), m_name(name) {}

void PictureBox::setPicture(const QImage& picture)
{
    m_picture = picture;
    fitPicture();
    update();
}

void PictureBox::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitPicture();
}

void PictureBox::fitPicture()
{
    // A null picture never resizes the box, so clearing the picture keeps the last size.
    if (m_autoSize && !m_picture.isNull())
        resize(m_picture.size());
}

void PictureBox::drawPersistent(const std::function<void(gdi::DeviceContext&)>& draw)
{
    if (m_persistent.size() != size()) {
        // A zero-sized window still gets a 1x1 image; the old drawing is copied at the origin and
        // is cropped when the window has shrunk.
        QImage grown(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        grown.fill(Qt::transparent);
        QPainter copy(&grown);
        copy.drawImage(0, 0, m_persistent);
        m_persistent = grown;
    }
    {
        QPainter painter(&m_persistent);
        gdi::DeviceContext dc(painter);
        draw(dc);
    }
    update();
}

void PictureBox::cls()
{
    m_persistent = QImage();
    update();
}

QImage PictureBox::image() const
{
    return const_cast<PictureBox*>(this)->grab().toImage();
}

void PictureBox::paintSurface(gdi::DeviceContext& dc)
{
    dc.drawImage(0, 0, m_picture);
    dc.drawImage(0, 0, m_persistent);
}

} // namespace platform::forms
