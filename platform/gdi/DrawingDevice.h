#pragma once

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/LineDevice.h"

#include <QFont>
#include <QImage>
#include <QRegion>
#include <QString>

#include <vector>

namespace platform::gdi {

// The drawing calls an owner-drawn control makes on its surface, beyond
// lines: fills, frames, text, clipping, images, frame controls, gradients and
// themed parts. DeviceContext serves them on a real surface; a test hands a
// recording device instead and compares the calls.
class DrawingDevice : public LineDevice {
public:
    virtual void fillRect(const Rect& r, const QColor& color) = 0;
    // A one-pixel frame just inside the rectangle.
    virtual void frameRect(const Rect& r, const QColor& color) = 0;
    // The dotted frame drawn by inverting pixels.
    virtual void drawFocusRect(const Rect& r) = 0;

    virtual QFont selectFont(const QFont& font) = 0;
    virtual QColor setTextColor(const QColor& color) = 0;
    virtual BackgroundMode setBackgroundMode(BackgroundMode mode) = 0;
    // Draws text by DrawTextFlag and returns its height; the rectangle is
    // changed only with CalcRect.
    virtual int drawText(const QString& text, Rect& r, unsigned flags) = 0;

    // Everything drawn afterwards is cut to the region, until clearClip.
    virtual void selectClipRegion(const QRegion& region) = 0;
    virtual void clearClip() = 0;

    virtual void drawImage(int x, int y, const QImage& image) = 0;

    // A button or check box by FrameControl kind and state bits; false for a
    // kind the device cannot draw.
    virtual bool drawFrameControl(const Rect& r, unsigned kind, unsigned state) = 0;
    // Rectangles shaded from their upper-left vertex's colour to their
    // lower-right vertex's colour; false when an index names no vertex.
    virtual bool gradientFill(const std::vector<TriVertex>& vertices, const std::vector<GradientRectIndex>& rects,
                              GradientMode mode) = 0;
    // One part of a theme class in a state, cut to clip; false when the
    // class or part is not drawn by the theme.
    virtual bool drawThemeBackground(const QString& themeClass, int part, int state, const Rect& r,
                                     const Rect& clip) = 0;
};

} // namespace platform::gdi
