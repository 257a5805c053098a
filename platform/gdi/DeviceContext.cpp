#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/TextLayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cstdlib>
#include <vector>

namespace platform::gdi {

PenStyle penStyleForBorderStyle(int borderStyle)
{
    switch (borderStyle) {
    case 0: return PenStyle::Null;
    case 1: return PenStyle::Solid;
    case 2: return PenStyle::Dash;
    case 3: return PenStyle::Dot;
    case 4: return PenStyle::DashDot;
    case 5: return PenStyle::DashDotDot;
    case 6: return PenStyle::InsideFrame;
    default: return PenStyle::Solid;
    }
}

namespace {

// On/off run lengths of the one-pixel styled pens.
std::vector<int> patternOf(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {3, 3};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

bool isOn(const std::vector<int>& pattern, int step)
{
    if (pattern.empty())
        return true;
    int period = 0;
    for (int n : pattern)
        period += n;
    int at = step % period;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (at < pattern[i])
            return i % 2 == 0;
        at -= pattern[i];
    }
    return true;
}

} // namespace

DeviceContext::DeviceContext(QPainter& painter) : m_painter(painter)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    // Text is drawn without smoothing, so that every text pixel has the text
    // colour exactly, as the controls' designs expect.
    m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    m_font = m_painter.font();
}

DeviceContext::~DeviceContext()
{
    m_painter.restore();
}

Pen DeviceContext::selectPen(const Pen& pen)
{
    Pen old = m_pen;
    m_pen = pen;
    return old;
}

Brush DeviceContext::selectBrush(const Brush& brush)
{
    Brush old = m_brush;
    m_brush = brush;
    return old;
}

QFont DeviceContext::selectFont(const QFont& font)
{
    QFont old = m_font;
    m_font = font;
    return old;
}

QColor DeviceContext::setTextColor(const QColor& color)
{
    QColor old = m_textColor;
    m_textColor = color;
    return old;
}

QColor DeviceContext::setBackgroundColor(const QColor& color)
{
    QColor old = m_backgroundColor;
    m_backgroundColor = color;
    return old;
}

BackgroundMode DeviceContext::setBackgroundMode(BackgroundMode mode)
{
    BackgroundMode old = m_backgroundMode;
    m_backgroundMode = mode;
    return old;
}

QPoint DeviceContext::moveTo(int x, int y)
{
    QPoint old = m_position;
    m_position = QPoint(x, y);
    m_patternPhase = 0;
    return old;
}

void DeviceContext::lineTo(int x, int y)
{
    styledLine(m_position.x(), m_position.y(), x, y, m_pen);
    m_position = QPoint(x, y);
}

void DeviceContext::fillBand(int left, int top, int right, int bottom, const QColor& color)
{
    if (right > left && bottom > top)
        m_painter.fillRect(QRect(left, top, right - left, bottom - top), color);
}

// One-pixel pens are rasterised here so that the end point is left out and
// the dash pattern runs on across the segments of a polyline. Wider pens
// draw solid, as the styled patterns exist only for one-pixel pens.
void DeviceContext::styledLine(int x0, int y0, int x1, int y1, const Pen& pen)
{
    if (pen.style == PenStyle::Null || (x0 == x1 && y0 == y1))
        return;
    if (pen.width > 1) {
        QPen qpen(pen.color, pen.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        m_painter.setPen(qpen);
        m_painter.drawLine(x0, y0, x1, y1);
        return;
    }
    const std::vector<int> pattern = patternOf(pen.style);
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    if (pattern.empty() && (dx == 0 || dy == 0) && spansKeepPixels()) {
        // A row or a column: one span, from the start up to the end point.
        m_patternPhase += std::max(dx, -dy);
        const int xEnd = x1 - (dx == 0 ? 0 : sx);
        const int yEnd = y1 - (dy == 0 ? 0 : sy);
        m_painter.fillRect(QRect(QPoint(std::min(x0, xEnd), std::min(y0, yEnd)),
                                 QPoint(std::max(x0, xEnd), std::max(y0, yEnd))),
                           pen.color);
        return;
    }
    if (pattern.empty() && runsPayOff(dx, -dy) && spansKeepPixels()) {
        m_patternPhase += std::max(dx, -dy);
        fillRuns(x0, y0, x1, y1, pen.color);
        return;
    }
    int err = dx + dy;
    int x = x0;
    int y = y0;
    std::vector<QPoint> points;
    points.reserve(static_cast<std::size_t>(std::max(dx, -dy)));
    while (x != x1 || y != y1) {
        if (pattern.empty() || isOn(pattern, m_patternPhase))
            points.emplace_back(x, y);
        ++m_patternPhase;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    m_painter.setPen(QPen(pen.color, 0));
    m_painter.drawPoints(points.data(), static_cast<int>(points.size()));
}

// Filled spans cover the same pixels as points only on an unscaled device
// without smoothing.
bool DeviceContext::spansKeepPixels() const
{
    return !m_painter.testRenderHint(QPainter::Antialiasing) && m_painter.transform().type() <= QTransform::TxTranslate;
}

// A line that steps sideways at most once in four pixels has runs long
// enough that one fill per run costs less than one point per pixel.
bool DeviceContext::runsPayOff(int width, int height)
{
    const int along = std::max(width, height);
    const int across = std::min(width, height);
    return (across + 1) * 4 <= along;
}

// The same walk as the points take, filled as one span per run of pixels
// along the line's longer axis; the pixels are the same. A run ends where the
// walk steps sideways, and with only steps along the axis the walk's error
// term changes by a fixed amount per step, so the length of each run is
// worked out at once instead of pixel by pixel.
void DeviceContext::fillRuns(int x0, int y0, int x1, int y1, const QColor& color)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    const bool alongRows = dx > -dy;
    // The smallest k >= 0 with from + k * by reaching 0 (by > 0).
    const auto stepsUntil = [](int from, int by) { return from <= 0 ? 0 : (from + by - 1) / by; };
    int err = dx + dy;
    int x = x0;
    int y = y0;
    for (int left = std::max(dx, -dy); left > 0;) {
        // Steps along the axis before the walk also steps sideways.
        const int straight = alongRows ? stepsUntil(2 * err - dx, -2 * dy) : stepsUntil(dy - 2 * err, 2 * dx);
        const int pixels = std::min(straight + 1, left);
        const int xEnd = alongRows ? x + sx * (pixels - 1) : x;
        const int yEnd = alongRows ? y : y + sy * (pixels - 1);
        m_painter.fillRect(
            QRect(QPoint(std::min(x, xEnd), std::min(y, yEnd)), QPoint(std::max(x, xEnd), std::max(y, yEnd))),
            color);
        left -= pixels;
        // Past the run: its straight steps, then one step along both axes.
        err += straight * (alongRows ? dy : dx) + dx + dy;
        x = xEnd + sx;
        y = yEnd + sy;
    }
}

void DeviceContext::rectangle(const Rect& r)
{
    if (r.isEmpty())
        return;
    const bool noPen = m_pen.style == PenStyle::Null;
    if (!m_brush.hollow) {
        // Without a pen the filled area is one pixel smaller on the right and
        // bottom, as the outline would have covered that column and row.
        fillBand(r.left, r.top, noPen ? r.right - 1 : r.right, noPen ? r.bottom - 1 : r.bottom, m_brush.color);
    }
    if (noPen)
        return;
    const int w = qMax(1, m_pen.width);
    const QColor c = m_pen.color;
    if (w == 1 && m_pen.style != PenStyle::Solid && m_pen.style != PenStyle::InsideFrame) {
        Pen p = m_pen;
        m_patternPhase = 0;
        styledLine(r.left, r.top, r.right - 1, r.top, p);
        styledLine(r.right - 1, r.top, r.right - 1, r.bottom - 1, p);
        styledLine(r.right - 1, r.bottom - 1, r.left, r.bottom - 1, p);
        styledLine(r.left, r.bottom - 1, r.left, r.top, p);
        return;
    }
    // The outline's centre runs along the outermost pixels, except for an
    // inside frame, which keeps the whole width within the rectangle.
    int outerL, outerT, outerR, outerB;
    if (m_pen.style == PenStyle::InsideFrame) {
        outerL = r.left;
        outerT = r.top;
        outerR = r.right;
        outerB = r.bottom;
    } else {
        const int before = (w - 1) / 2;
        const int after = w - 1 - before;
        outerL = r.left - before;
        outerT = r.top - before;
        outerR = r.right + after;
        outerB = r.bottom + after;
    }
    fillBand(outerL, outerT, outerR, outerT + w, c);
    fillBand(outerL, outerB - w, outerR, outerB, c);
    fillBand(outerL, outerT + w, outerL + w, outerB - w, c);
    fillBand(outerR - w, outerT + w, outerR, outerB - w, c);
}

void DeviceContext::roundRectangle(const Rect& r, int cornerWidth, int cornerHeight)
{
    if (r.isEmpty())
        return;
    QPainterPath path;
    path.addRoundedRect(QRectF(r.left, r.top, r.width() - 1, r.height() - 1), cornerWidth / 2.0,
                        cornerHeight / 2.0);
    if (!m_brush.hollow)
        m_painter.fillPath(path, m_brush.color);
    if (m_pen.style != PenStyle::Null)
        m_painter.strokePath(path, QPen(m_pen.color, m_pen.width > 1 ? m_pen.width : 0));
}

void DeviceContext::ellipse(const Rect& r)
{
    if (r.isEmpty())
        return;
    m_painter.setPen(m_pen.style == PenStyle::Null ? QPen(Qt::NoPen)
                                                   : QPen(m_pen.color, m_pen.width > 1 ? m_pen.width : 0));
    m_painter.setBrush(m_brush.hollow ? QBrush(Qt::NoBrush) : QBrush(m_brush.color));
    m_painter.drawEllipse(QRect(r.left, r.top, r.width() - 1, r.height() - 1));
    m_painter.setBrush(Qt::NoBrush);
}

void DeviceContext::fillRect(const Rect& r, const QColor& color)
{
    fillBand(r.left, r.top, r.right, r.bottom, color);
}

void DeviceContext::frameRect(const Rect& r, const QColor& color)
{
    if (r.isEmpty())
        return;
    fillBand(r.left, r.top, r.right, r.top + 1, color);
    fillBand(r.left, r.bottom - 1, r.right, r.bottom, color);
    fillBand(r.left, r.top + 1, r.left + 1, r.bottom - 1, color);
    fillBand(r.right - 1, r.top + 1, r.right, r.bottom - 1, color);
}

void DeviceContext::drawFocusRect(const Rect& r)
{
    if (r.isEmpty())
        return;
    QPolygon points;
    auto add = [&](int x, int y) {
        if ((x + y) % 2 == 0)
            points << QPoint(x, y);
    };
    for (int x = r.left; x < r.right; ++x) {
        add(x, r.top);
        if (r.bottom - 1 > r.top)
            add(x, r.bottom - 1);
    }
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        add(r.left, y);
        if (r.right - 1 > r.left)
            add(r.right - 1, y);
    }
    const auto mode = m_painter.compositionMode();
    m_painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    m_painter.setPen(QPen(Qt::white, 0));
    m_painter.drawPoints(points);
    m_painter.setCompositionMode(mode);
}

void DeviceContext::setPixel(int x, int y, const QColor& color)
{
    m_painter.fillRect(QRect(x, y, 1, 1), color);
}

void DeviceContext::drawImage(int x, int y, const QImage& image)
{
    if (!image.isNull())
        m_painter.drawImage(QPoint(x, y), image);
}

void DeviceContext::stretchImage(const Rect& target, const QImage& image)
{
    if (!image.isNull() && !target.isEmpty())
        m_painter.drawImage(target.toQRect(), image);
}

int DeviceContext::drawText(const QString& text, Rect& r, unsigned flags)
{
    const TextLayout layout = layoutText(m_font, text, flags, r.width());
    const int height = layout.height();
    if (flags & DrawTextFlag::CalcRect) {
        if (!(flags & DrawTextFlag::WordBreak) || layout.width > r.width())
            r.right = r.left + layout.width;
        r.bottom = r.top + height;
        return height;
    }

    int y = r.top;
    if (flags & DrawTextFlag::SingleLine) {
        if (flags & DrawTextFlag::VCenter)
            y = r.top + (r.height() - height) / 2;
        else if (flags & DrawTextFlag::Bottom)
            y = r.bottom - height;
    }

    m_painter.save();
    if (!(flags & DrawTextFlag::NoClip))
        m_painter.setClipRect(r.toQRect(), m_clipped ? Qt::IntersectClip : Qt::ReplaceClip);
    const QFont font = drawnFont(m_font);
    m_painter.setFont(font);
    const QFontMetrics metrics(font);
    for (const TextLine& line : layout.lines) {
        QString shown = line.text;
        if ((flags & (DrawTextFlag::EndEllipsis | DrawTextFlag::WordEllipsis)) && line.width > r.width())
            shown = metrics.elidedText(shown, Qt::ElideRight, r.width());
        const int width = metrics.horizontalAdvance(shown);
        int x = r.left;
        if (flags & DrawTextFlag::Center)
            x = r.left + (r.width() - width) / 2;
        else if (flags & DrawTextFlag::Right)
            x = r.right - width;
        if (m_backgroundMode == BackgroundMode::Opaque)
            m_painter.fillRect(QRect(x, y, width, layout.lineHeight), m_backgroundColor);
        m_painter.setPen(m_textColor);
        m_painter.drawText(QPoint(x, y + layout.ascent), shown);
        if (line.accessKey >= 0 && line.accessKey < shown.size()) {
            const int keyLeft = x + metrics.horizontalAdvance(shown.left(line.accessKey));
            const int keyWidth = metrics.horizontalAdvance(shown.at(line.accessKey));
            const int underline = y + layout.ascent + qMax(1, metrics.underlinePos());
            m_painter.fillRect(QRect(keyLeft, underline, keyWidth, qMax(1, metrics.lineWidth())), m_textColor);
        }
        y += layout.lineHeight;
    }
    m_painter.restore();
    return height;
}

QSize DeviceContext::textExtent(const QString& text) const
{
    const QFontMetrics metrics(drawnFont(m_font));
    return QSize(metrics.horizontalAdvance(text), metrics.height());
}

void DeviceContext::applyClip()
{
    if (m_clipped)
        m_painter.setClipRegion(m_clip);
    else
        m_painter.setClipping(false);
}

void DeviceContext::setClipRect(const Rect& r)
{
    selectClipRegion(QRegion(r.toQRect()));
}

void DeviceContext::intersectClipRect(const Rect& r)
{
    if (!m_clipped)
        selectClipRegion(QRegion(r.toQRect()));
    else
        selectClipRegion(m_clip.intersected(r.toQRect()));
}

void DeviceContext::excludeClipRect(const Rect& r)
{
    const QRegion base = m_clipped ? m_clip : QRegion(m_painter.viewport());
    selectClipRegion(base.subtracted(r.toQRect()));
}

void DeviceContext::selectClipRegion(const QRegion& region)
{
    m_clip = region;
    m_clipped = true;
    applyClip();
}

void DeviceContext::clearClip()
{
    m_clipped = false;
    m_clip = QRegion();
    applyClip();
}

bool DeviceContext::hasClip() const
{
    return m_clipped;
}

QRegion DeviceContext::clipRegion() const
{
    return m_clip;
}

} // namespace platform::gdi
