#include "platform/controls/ImageList.h"

namespace platform {

void ImageList::add(const QString& key, const QImage& image)
{
    const QImage sized = image.size() == m_size
                             ? image
                             : image.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (!m_images.contains(key))
        m_order << key;
    m_images.insert(key, sized.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

} // namespace platform
