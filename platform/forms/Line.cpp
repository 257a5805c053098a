/*
 * A windowless line that keeps two end points, a pen colour, a style and a width. setEnds() stores
 * the ends and resizes the part to their bounding box; the single-coordinate setters all go
 * through it. paint() wraps the device context in a line device and calls drawLines(), so the
 * stroke is drawn by the same code on any line-drawing device.
 */
#include "platform/forms/Line.h"

#include "platform/core/OleColor.h"
#include "platform/core/RuntimeError.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/LineDevice.h"

namespace platform::forms {

Line::Line(const QString& name) : InnerPart(name) {}

void Line::setEnds(int x1, int y1, int x2, int y2)
{
    // Ends (10,5) and (4,9) give a box at (4,5), 7 by 5 pixels.
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    // The bounds only serve repainting; a line is never hit.
    move(qMin(x1, x2), qMin(y1, y2), qAbs(x2 - x1) + 1, qAbs(y2 - y1) + 1);
    changed();
}

void Line::setBorderColor(OleColor color)
{
    m_borderColor = color;
    changed();
}

void Line::setBorderStyle(int style)
{
    // Styles 0 to 6 are accepted.
    if (style < 0 || style > 6)
        throw RuntimeError(RuntimeError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_borderStyle = style;
    changed();
}

void Line::setBorderWidth(int width)
{
    // The width has a lower bound of 1 and no upper bound.
    if (width < 1)
        throw RuntimeError(RuntimeError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_borderWidth = width;
    changed();
}

void Line::paint(gdi::DeviceContext& dc) const
{
    gdi::DeviceContextLines lines(dc);
    drawLines(lines);
}

void Line::drawLines(gdi::LineDevice& device) const
{
    // The pen is built from the current properties at each drawing.
    device.selectPen(gdi::Pen{gdi::penStyleForBorderStyle(m_borderStyle), m_borderWidth, toQColor(m_borderColor)});
    device.moveTo(m_x1, m_y1);
    device.lineTo(m_x2, m_y2);
}

} // namespace platform::forms
