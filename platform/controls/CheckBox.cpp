/*
 * Paints a checkable button in the forms runtime's system colours instead of Qt's style. The
 * painting is layered in order: a face, a dithered overlay while ticked, a two-pixel 3D edge, the
 * centred caption, then a focus frame. The button looks sunk, with its caption nudged one pixel
 * down and right, while it is ticked or held down.
 */
#include "platform/controls/CheckBox.h"

#include "platform/core/OleColor.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace platform {

namespace {

// Maps one of the runtime's system colour indexes to a QColor by way of its OLE colour value.
QColor system(SystemColor index)
{
    return toQColor(systemOleColor(index));
}

// Two-pixel 3D edge: raised puts the light edges top left, sunken bottom right.
void drawEdge(QPainter& p, QRect r, bool sunken)
{
    const QColor highlight = system(SystemColor::ButtonHighlight);
    const QColor light = system(SystemColor::Light3D);
    const QColor shadow = system(SystemColor::ButtonShadow);
    const QColor darkShadow = system(SystemColor::DarkShadow3D);
    const QColor outerTopLeft = sunken ? darkShadow : highlight;
    const QColor outerBottomRight = sunken ? highlight : darkShadow;
    const QColor innerTopLeft = sunken ? shadow : light;
    const QColor innerBottomRight = sunken ? light : shadow;
    // Each pass draws one ring and then shrinks the rectangle by a pixel on every side, so the
    // inner pair lands just inside the outer pair: for a rectangle from 0,0 to 99,19, the inner
    // ring runs from 1,1 to 98,18.
    for (const auto& [topLeft, bottomRight] :
         {std::pair{outerTopLeft, outerBottomRight}, std::pair{innerTopLeft, innerBottomRight}}) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

CheckBox::CheckBox(const QString& caption, QWidget* parent) : QAbstractButton(parent)
{
    setText(caption);
    // Checkable makes a click or Space toggle isChecked, which paintEvent reads for the ticked
    // look.
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
}

QSize CheckBox::sizeHint() const
{
    const QSize textSize = fontMetrics().size(Qt::TextShowMnemonic, text());
    // Pads the caption by 16 pixels across and 10 down, so a 40 by 13 caption asks for 56 by 23.
    return textSize + QSize(16, 10);
}

void CheckBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const bool pressedIn = isChecked() || isDown();
    // A ticked box shows the runtime's lighter, dithered face.
    p.fillRect(rect(), system(SystemColor::ButtonFace));
    if (isChecked())
        p.fillRect(rect(), QBrush(system(SystemColor::ButtonHighlight), Qt::Dense4Pattern));
    drawEdge(p, rect(), pressedIn);
    p.setPen(system(isEnabled() ? SystemColor::ButtonText : SystemColor::GrayText));
    p.setFont(font());
    const QRect textArea = rect().translated(pressedIn ? QPoint(1, 1) : QPoint());
    p.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // Inset 4 pixels so the focus frame clears the 2-pixel edge.
        focus.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

} // namespace platform
