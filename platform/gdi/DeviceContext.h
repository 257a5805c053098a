#pragma once

#include "platform/gdi/DrawingDevice.h"
#include "platform/gdi/GdiTypes.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

namespace platform::gdi {

// A drawing surface with a current pen, brush, font, text colour and pen
// position, drawing pixel-exact and without antialiasing on top of a
// QPainter. Lines leave out their end point and rectangles leave out their
// right column and bottom row, so shapes that share an edge do not overdraw.
class DeviceContext final : public DrawingDevice {
public:
    explicit DeviceContext(QPainter& painter);
    ~DeviceContext() override;

    DeviceContext(const DeviceContext&) = delete;
    DeviceContext& operator=(const DeviceContext&) = delete;

    QPainter& painter() { return m_painter; }

    // Selecting returns what was selected before, so a caller can restore it.
    Pen selectPen(const Pen& pen) override;
    Brush selectBrush(const Brush& brush);
    QFont selectFont(const QFont& font) override;
    QColor setTextColor(const QColor& color) override;
    QColor setBackgroundColor(const QColor& color);
    BackgroundMode setBackgroundMode(BackgroundMode mode) override;

    const Pen& pen() const { return m_pen; }
    const Brush& brush() const { return m_brush; }
    const QFont& font() const { return m_font; }

    QPoint moveTo(int x, int y) override;
    QPoint currentPosition() const { return m_position; }
    // Draws from the current position up to, but not including, (x, y) and
    // makes (x, y) the current position.
    void lineTo(int x, int y) override;

    // Outline in the current pen, inside in the current brush.
    void rectangle(const Rect& r);
    void roundRectangle(const Rect& r, int cornerWidth, int cornerHeight);
    void ellipse(const Rect& r);
    void fillRect(const Rect& r, const QColor& color) override;
    // A one-pixel frame just inside the rectangle.
    void frameRect(const Rect& r, const QColor& color) override;
    // A dotted frame drawn by inverting every other pixel, so drawing it
    // twice removes it.
    void drawFocusRect(const Rect& r) override;
    void setPixel(int x, int y, const QColor& color);

    void drawImage(int x, int y, const QImage& image) override;
    void stretchImage(const Rect& target, const QImage& image);

    // Lays out and draws text in the rectangle by DrawTextFlag; returns the
    // height of the text. With CalcRect nothing is drawn and the rectangle is
    // widened or narrowed to the text.
    int drawText(const QString& text, Rect& r, unsigned flags) override;
    QSize textExtent(const QString& text) const;

    // Frame controls, gradients and themed parts (FrameControls.cpp,
    // GradientFill.cpp, ThemeParts.cpp).
    bool drawFrameControl(const Rect& r, unsigned kind, unsigned state) override;
    bool gradientFill(const std::vector<TriVertex>& vertices, const std::vector<GradientRectIndex>& rects,
                      GradientMode mode) override;
    bool drawThemeBackground(const QString& themeClass, int part, int state, const Rect& r,
                             const Rect& clip) override;

    // Clipping: everything drawn afterwards is cut to the clip region.
    void setClipRect(const Rect& r);
    void intersectClipRect(const Rect& r);
    void excludeClipRect(const Rect& r);
    void selectClipRegion(const QRegion& region) override;
    void clearClip() override;
    bool hasClip() const;
    QRegion clipRegion() const;

private:
    void fillBand(int left, int top, int right, int bottom, const QColor& color);
    void styledLine(int x0, int y0, int x1, int y1, const Pen& pen);
    bool spansKeepPixels() const;
    static bool runsPayOff(int width, int height);
    void fillRuns(int x0, int y0, int x1, int y1, const QColor& color);
    void applyClip();

    QPainter& m_painter;
    Pen m_pen;
    Brush m_brush;
    QFont m_font;
    QColor m_textColor = Qt::black;
    QColor m_backgroundColor = Qt::white;
    BackgroundMode m_backgroundMode = BackgroundMode::Opaque;
    QPoint m_position;
    bool m_clipped = false;
    QRegion m_clip;
    int m_patternPhase = 0;
};

} // namespace platform::gdi
