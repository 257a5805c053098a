/*
 * Keeps the grid's drawing in an off-screen RGB image that persists between frames. draw sizes the
 * image and runs the body with a device context on a painter over it. present spreads the ShowPart
 * over the image's size and refreshes the window, which paints the part from the image.
 */
#include "controls/grid/GridSurface.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DeviceHandles.h"
#include "platform/forms/InnerPart.h"
#include "platform/forms/PartSurface.h"

#include <QPainter>

namespace kpcontrols {

// Shows the surface image over the whole client area; it takes no mouse, so
// the grid's own mouse handling sees every press.
class ImageGridSurface::ShowPart final : public platform::forms::InnerPart {
public:
    explicit ShowPart(const QImage& image) : InnerPart(QStringLiteral("surface")), m_image(image) {}
    bool hitTest(const QPoint&) const override { return false; }
    void paint(platform::gdi::DeviceContext& dc) const override { dc.drawImage(0, 0, m_image); }

private:
    const QImage& m_image;
};

ImageGridSurface::ImageGridSurface(platform::forms::PartSurface* window)
    : m_window(window), m_part(new ShowPart(m_image))
{
    if (m_window)
        m_window->addPart(m_part);
}

ImageGridSurface::~ImageGridSurface()
{
    // The window is held by a QPointer, so the part is removed only from a window that still
    // exists, and then deleted.
    if (m_window)
        m_window->removePart(m_part);
    delete m_part;
}

void ImageGridSurface::draw(int width, int height,
                            const std::function<void(platform::gdi::DrawingDevice&, qint32)>& body)
{
    // Each side is at least one pixel, so a zero or negative client size still gives a drawable
    // image.
    const QSize size(qMax(1, width), qMax(1, height));
    // Only a size change makes a new, white image; otherwise the body draws over the previous
    // frame.
    if (m_image.size() != size) {
        m_image = QImage(size, QImage::Format_RGB32);
        m_image.fill(Qt::white);
    }
    QPainter painter(&m_image);
    platform::gdi::DeviceContext dc(painter);
    const platform::gdi::DeviceHandle handle(dc);
    // The handle is taken from a device that lives only for this call, so hDC is valid only while
    // body runs.
    body(dc, handle.value());
}

void ImageGridSurface::present()
{
    if (m_window) {
        m_part->move(0, 0, m_image.width(), m_image.height());
        m_window->refresh();
    }
}

} // namespace kpcontrols
