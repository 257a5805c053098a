#pragma once

#include "platform/forms/PartSurface.h"

#include <QImage>
#include <QPointer>
#include <QtGlobal>

#include <functional>

namespace platform::gdi {
class DrawingDevice;
}

namespace kpcontrols {

// The grid's persistent drawing surface: frames and header states are drawn
// into it, and it is shown in the window only when presented. Whenever the
// window repaints for other reasons it shows the surface as it stands.
class GridSurface {
public:
    virtual ~GridSurface() = default;

    // Runs body with the surface's device, the surface sized to the client
    // area first; hDC names the device (for an image list's drawing call)
    // while body runs.
    virtual void draw(int width, int height,
                      const std::function<void(platform::gdi::DrawingDevice& device, qint32 hDC)>& body) = 0;
    // Shows what the surface holds in the window now.
    virtual void present() = 0;
};

// The surface as an image shown on the control's client area.
class ImageGridSurface final : public GridSurface {
public:
    explicit ImageGridSurface(platform::forms::PartSurface* window);
    ~ImageGridSurface() override;

    void draw(int width, int height,
              const std::function<void(platform::gdi::DrawingDevice& device, qint32 hDC)>& body) override;
    void present() override;
    const QImage& image() const { return m_image; }

private:
    class ShowPart;
    QPointer<platform::forms::PartSurface> m_window;
    ShowPart* m_part;
    QImage m_image;
};

} // namespace kpcontrols
