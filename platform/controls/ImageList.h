#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace platform::gdi {
class DrawingDevice;
}

namespace platform {

// Pictures of one size under text keys, as a tree view shows them for its
// nodes. Images of another size are scaled to the list's size when added.
class ImageList {
public:
    explicit ImageList(QSize imageSize = QSize(16, 16)) : m_size(imageSize) {}

    QSize imageSize() const { return m_size; }
    int imageWidth() const { return m_size.width(); }
    int imageHeight() const { return m_size.height(); }

    // Adds or replaces the picture under `key`.
    void add(const QString& key, const QImage& image);
    bool contains(const QString& key) const { return m_images.contains(key); }
    // The picture under `key`; a null image when there is none.
    QImage image(const QString& key) const { return m_images.value(key); }
    QStringList keys() const { return m_order; }
    int count() const { return static_cast<int>(m_order.size()); }
    // The picture at a position counted from 1; a null image outside.
    QImage image(int index) const;

    // How draw shows a picture: as it is, with its transparent pixels left
    // out, or blended half with the highlight colour as a selected item.
    enum DrawStyle { Normal = 0, Transparent = 1, Selected = 2 };
    // Draws the picture at a position counted from 1 with its top-left
    // corner at (x, y) pixels; false for a position that names no picture.
    bool draw(gdi::DrawingDevice& device, int index, int x, int y, int style) const;

private:
    QSize m_size;
    QHash<QString, QImage> m_images;
    QStringList m_order;
};

// Draws one picture of an image list at (x, y) pixels in an ImageList::DrawStyle.
void drawListPicture(gdi::DrawingDevice& device, const QImage& picture, int x, int y, int style);

} // namespace platform
