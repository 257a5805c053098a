/*
 * Holds pictures of one size under text keys, kept in the order they were first added. Each
 * picture is scaled to the list's size and converted to premultiplied ARGB when it is stored. A
 * position counts from 1 through the key order. drawListPicture paints one picture onto a
 * DrawingDevice in one of the three draw styles.
 */
#include "platform/controls/ImageList.h"

#include "platform/core/OleColor.h"
#include "platform/gdi/DrawingDevice.h"

#include <QPainter>

namespace platform {

void ImageList::add(const QString& key, const QImage& image)
{
    // Scaled without keeping the aspect ratio: a 32×24 picture becomes 16×16.
    const QImage sized = image.size() == m_size
                             ? image
                             : image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Replacing a key keeps its first position; only a new key is appended.
    if (!m_images.contains(key))
        m_order << key;
    m_images.insert(key, sized.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

QImage ImageList::image(int index) const
{
    // Positions run from 1 to count(), so 0 and count() + 1 give a null image.
    if (index < 1 || index > count())
        return {};
    return m_images.value(m_order.at(index - 1));
}

bool ImageList::draw(gdi::DrawingDevice& device, int index, int x, int y, int style) const
{
    const QImage picture = image(index);
    if (picture.isNull())
        return false;
    drawListPicture(device, picture, x, y, style);
    return true;
}

void drawListPicture(gdi::DrawingDevice& device, const QImage& source, int x, int y, int style)
{
    QImage picture = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Transparent and any other style value draw the picture as converted, with its alpha intact.
    if (style == ImageList::Normal) {
        // Without transparency the picture's see-through pixels show the
        // list's background, the window colour.
        QImage opaque(picture.size(), QImage::Format_ARGB32_Premultiplied);
        opaque.fill(toQColor(systemOleColor(SystemColor::Window)));
        QPainter(&opaque).drawImage(0, 0, picture);
        picture = opaque;
    } else if (style == ImageList::Selected) {
        QPainter p(&picture);
        // SourceAtop tints only the pixels the picture covers; fully transparent pixels stay
        // transparent.
        p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        p.setOpacity(0.5);
        p.fillRect(picture.rect(), toQColor(systemOleColor(SystemColor::Highlight)));
    }
    device.drawImage(x, y, picture);
}

} // namespace platform
