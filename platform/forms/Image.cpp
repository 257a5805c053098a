/*
 * Keeps a picture and draws it on the part's surface, scaled into the box under Stretch, otherwise
 * at its own size from the box's top-left corner.
 */
#include "platform/forms/Image.h"

#include "platform/gdi/DeviceContext.h"

namespace platform::forms {

Image::Image(const QString& name) : InnerPart(name) {}

void Image::setPicture(const QImage& picture)
{
    m_picture = picture;
    // A null picture leaves the box as it was; under Stretch the box also stays and the picture is
    // scaled to fill it.
    if (!m_stretch && !picture.isNull())
        move(left(), top(), picture.width(), picture.height());
    changed();
}

void Image::setStretch(bool stretch)
{
    m_stretch = stretch;
    if (!m_stretch && !m_picture.isNull())
        move(left(), top(), m_picture.width(), m_picture.height());
    changed();
}

void Image::paint(gdi::DeviceContext& dc) const
{
    if (m_picture.isNull())
        return;
    if (m_stretch)
        dc.stretchImage(gdi::Rect::fromQRect(bounds()), m_picture);
    else
        dc.drawImage(left(), top(), m_picture);
}

} // namespace platform::forms
