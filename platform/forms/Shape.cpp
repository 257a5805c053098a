/*
 * Stores a shape's kind and its border, back and fill settings, rejecting out-of-range values
 * before storing and calling changed after each accepted one. paint draws on the part's bounds in
 * up to three passes: back colour, fill, then border, each in the outline its kind picks.
 */
#include "platform/forms/Shape.h"

#include "platform/core/OleColor.h"
#include "platform/core/RuntimeError.h"
#include "platform/gdi/DeviceContext.h"

#include <QPainter>

namespace platform::forms {

namespace {

[[noreturn]] void invalidValue()
{
    throw RuntimeError(RuntimeError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
}

Qt::BrushStyle hatchOf(int fillStyle)
{
    switch (fillStyle) {
    case Shape::HorizontalLine: return Qt::HorPattern;
    case Shape::VerticalLine: return Qt::VerPattern;
    case Shape::UpwardDiagonal: return Qt::BDiagPattern;
    case Shape::DownwardDiagonal: return Qt::FDiagPattern;
    case Shape::Cross: return Qt::CrossPattern;
    case Shape::DiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

} // namespace

Shape::Shape(const QString& name) : InnerPart(name) {}

void Shape::setShape(int kind)
{
    // A rejected value throws before anything is stored, so the old kind stays and no change is
    // reported.
    if (kind < Rectangle || kind > RoundedSquare)
        invalidValue();
    m_kind = kind;
    changed();
}

void Shape::setBorderColor(OleColor color)
{
    m_borderColor = color;
    changed();
}

void Shape::setBorderStyle(int style)
{
    if (style < 0 || style > 6)
        invalidValue();
    m_borderStyle = style;
    changed();
}

void Shape::setBorderWidth(int width)
{
    if (width < 1)
        invalidValue();
    m_borderWidth = width;
    changed();
}

void Shape::setBackStyle(int style)
{
    if (style != 0 && style != 1)
        invalidValue();
    m_backStyle = style;
    changed();
}

void Shape::setBackColor(OleColor color)
{
    m_backColor = color;
    changed();
}

void Shape::setFillStyle(int style)
{
    if (style < Solid || style > DiagonalCross)
        invalidValue();
    m_fillStyle = style;
    changed();
}

void Shape::setFillColor(OleColor color)
{
    m_fillColor = color;
    changed();
}

void Shape::paint(gdi::DeviceContext& dc) const
{
    gdi::Rect r = gdi::Rect::fromQRect(bounds());
    if (m_kind == Square || m_kind == Circle || m_kind == RoundedSquare) {
        // The square variants keep the smaller side, centred in the box.
        const int side = qMin(r.width(), r.height());
        // For a 100 by 60 box the side is 60, the left edge moves by 20 and the top by 0.
        r.left += (r.width() - side) / 2;
        r.top += (r.height() - side) / 2;
        r.right = r.left + side;
        r.bottom = r.top + side;
    }
    // Rounded corners take a quarter of the smaller side: 15 for a 60-pixel side.
    const int corner = qMin(r.width(), r.height()) / 4;
    auto draw = [&] {
        switch (m_kind) {
        case Oval:
        case Circle: dc.ellipse(r); break;
        case RoundedRectangle:
        case RoundedSquare: dc.roundRectangle(r, corner, corner); break;
        default: dc.rectangle(r); break;
        }
    };

    // The null pen keeps the back and solid fill passes from drawing an outline; the border pass
    // draws it last.
    dc.selectPen(gdi::Pen{gdi::PenStyle::Null, 1, Qt::black});
    if (m_backStyle == 1) {
        dc.selectBrush(gdi::Brush::solid(toQColor(m_backColor)));
        draw();
    }
    if (m_fillStyle == Solid) {
        dc.selectBrush(gdi::Brush::solid(toQColor(m_fillColor)));
        draw();
    } else if (m_fillStyle != Transparent) {
        QPainter& painter = dc.painter();
        // Hatched fills go straight to the painter, and save and restore keep its pen and brush
        // for the border pass; any kind other than the ovals is hatched as a plain rectangle.
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(toQColor(m_fillColor), hatchOf(m_fillStyle)));
        if (m_kind == Oval || m_kind == Circle)
            painter.drawEllipse(r.toQRect().adjusted(0, 0, -1, -1));
        else
            painter.drawRect(r.toQRect().adjusted(0, 0, -1, -1));
        painter.restore();
    }
    const gdi::PenStyle style = gdi::penStyleForBorderStyle(m_borderStyle);
    dc.selectPen(gdi::Pen{style, m_borderWidth, toQColor(m_borderColor)});
    // An empty brush keeps the border pass from painting over the fills.
    dc.selectBrush(gdi::Brush::none());
    draw();
}

} // namespace platform::forms
