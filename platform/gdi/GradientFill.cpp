#include "platform/gdi/DeviceContext.h"

#include <QPainter>
#include <cmath>

namespace platform::gdi {

namespace {

// The 8-bit channel a 16-bit gradient channel stands for.
int channel(quint16 value)
{
    return value >> 8;
}

QColor colorAt(const TriVertex& from, const TriVertex& to, int step, int steps)
{
    auto mix = [&](quint16 a, quint16 b) {
        if (steps <= 1)
            return channel(a);
        return channel(a) + static_cast<int>(std::lround((channel(b) - channel(a)) * double(step) / (steps - 1)));
    };
    return QColor(mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue));
}

} // namespace

// Each rectangle runs from its upper-left vertex's colour at its top (or
// left) edge to the lower-right vertex's colour at its last row (or column);
// the lower-right corner itself lies outside, like every rectangle here.
bool DeviceContext::gradientFill(const std::vector<TriVertex>& vertices, const std::vector<GradientRectIndex>& rects,
                                 GradientMode mode)
{
    for (const GradientRectIndex& index : rects) {
        if (index.upperLeft >= vertices.size() || index.lowerRight >= vertices.size())
            return false;
    }
    for (const GradientRectIndex& index : rects) {
        const TriVertex& a = vertices[index.upperLeft];
        const TriVertex& b = vertices[index.lowerRight];
        const Rect r{qMin(a.x, b.x), qMin(a.y, b.y), qMax(a.x, b.x), qMax(a.y, b.y)};
        if (r.isEmpty())
            continue;
        // A vertex given at the lower-right starts the ramp from the far side.
        const bool vertical = mode == GradientMode::RectVertical;
        const bool reversed = vertical ? a.y > b.y : a.x > b.x;
        const TriVertex& from = reversed ? b : a;
        const TriVertex& to = reversed ? a : b;
        const int steps = vertical ? r.height() : r.width();
        for (int i = 0; i < steps; ++i) {
            const QColor c = colorAt(from, to, i, steps);
            if (vertical)
                fillRect({r.left, r.top + i, r.right, r.top + i + 1}, c);
            else
                fillRect({r.left + i, r.top, r.left + i + 1, r.bottom}, c);
        }
    }
    return true;
}

} // namespace platform::gdi
