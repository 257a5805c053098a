/*
 * Draws each block kind's picture as vector shapes at the requested size. lookOf maps a kind to a
 * family, colour and label; outline turns the family into the tile's shape. picture strokes and
 * fills that shape, adds a loop arrow for loop blocks, and shrinks the label's font until it fits.
 * treeImageList and palettePicture call picture at the tree's zoom size or at the fixed palette
 * size.
 */
#include "app/editor/BlockPictures.h"

#include "app/model/ComponentType.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ostrel::BlockPictures {

namespace {

// The family decides the outline and how the label is inset; the colour and label come separately
// from each kind's entry.
enum class Family { Terminal, Placeholder, Action, Condition, ConditionPart, Loop, LoopEnd };

struct Look {
    Family family;
    QColor colour;
    const char* label;
};

// The first entry whose kind equals `kind` wins. End parts use their opening colour made darker by
// 125, so they stand apart from the block they close.
Look lookOf(const QString& kind)
{
    using namespace ComponentType;
    const QColor action(0x2F, 0x6F, 0xB8);
    const QColor io(0x1E, 0x8C, 0x7E);
    const QColor condition(0xE0, 0x8A, 0x1E);
    const QColor loop(0x7A, 0x4B, 0xB0);
    struct Entry {
        const QString& kind;
        Look look;
    };
    const Entry table[] = {
        {START, {Family::Terminal, QColor(0x2E, 0x9E, 0x4F), "START"}},
        {END, {Family::Terminal, QColor(0xC0, 0x39, 0x2B), "END"}},
        {DRAGDROP, {Family::Placeholder, QColor(0x80, 0x80, 0x80), "DROP"}},
        {VARIABLE, {Family::Action, action, "VAR"}},
        {VAROPERATOR, {Family::Action, action, "A=B+C"}},
        {COUNTER, {Family::Action, action, "COUNT"}},
        {TIMER, {Family::Action, action, "TIMER"}},
        {LED, {Family::Action, io, "LED"}},
        {BUZZER, {Family::Action, io, "BUZZ"}},
        {MOTOR, {Family::Action, io, "MOTOR"}},
        {LCD, {Family::Action, io, "LCD"}},
        {UART, {Family::Action, io, "UART"}},
        {IFVAR, {Family::Condition, condition, "IF VAR"}},
        {IFCNT, {Family::Condition, condition, "IF"}},
        {IFUART, {Family::Condition, condition, "IF UART"}},
        {IFLDR, {Family::Condition, condition, "IF LDR"}},
        {IFIR, {Family::Condition, condition, "IF IR"}},
        {IFSENSOR, {Family::Condition, condition, "IF SENS"}},
        {IFSWITCH, {Family::Condition, condition, "IF SW"}},
        {IFMOTORCNT, {Family::Condition, condition, "IF MCNT"}},
        {ELSIF, {Family::ConditionPart, condition, "ELSIF"}},
        {ELS, {Family::ConditionPart, condition, "ELSE"}},
        {ENDIF, {Family::ConditionPart, condition.darker(125), "END IF"}},
        {WHILE1, {Family::Loop, loop, "LOOP"}},
        {WHILECNT, {Family::Loop, loop, "WHILE"}},
        {ENDWHILE1, {Family::LoopEnd, loop.darker(125), "END LOOP"}},
        {ENDWHILECNT, {Family::LoopEnd, loop.darker(125), "END WHILE"}},
    };
    for (const Entry& e : table) {
        if (e.kind == kind)
            return e.look;
    }
    // An unknown kind gets the Placeholder family with an empty label, so it is drawn as a dashed
    // frame with no text.
    return {Family::Placeholder, QColor(0xB0, 0xB0, 0xB0), ""};
}

// The outline of a family's tile inside `r`.
QPainterPath outline(Family family, const QRectF& r)
{
    QPainterPath path;
    // Only the default case uses this corner radius: Action, Placeholder and Loop tiles.
    const qreal radius = r.height() * 0.22;
    switch (family) {
    case Family::Terminal:
        // A corner radius of half the height turns the ends into half circles. For example, a
        // height of 36 gives a radius of 18.
        path.addRoundedRect(r, r.height() / 2, r.height() / 2);
        break;
    case Family::Condition: {
        // A chevron: a decision points forward.
        const qreal tip = r.height() * 0.35;
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - tip, r.top());
        path.lineTo(r.right(), r.center().y());
        path.lineTo(r.right() - tip, r.bottom());
        path.lineTo(r.left(), r.bottom());
        path.lineTo(r.left() + tip, r.center().y());
        path.closeSubpath();
        break;
    }
    // ELSIF, ELSE, ENDIF and loop ends share one outline: a point in the middle of the left edge,
    // inset by 30% of the height, and a straight right edge.
    case Family::ConditionPart:
    case Family::LoopEnd: {
        const qreal notch = r.height() * 0.3;
        path.moveTo(r.left() + notch, r.top());
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left() + notch, r.bottom());
        path.lineTo(r.left(), r.center().y());
        path.closeSubpath();
        break;
    }
    default:
        path.addRoundedRect(r, radius, radius);
        break;
    }
    return path;
}

// A circular arrow, the sign of a loop, in the square `box`.
void drawLoopArrow(QPainter& p, const QRectF& box, const QColor& colour)
{
    // The stroke is 12% of the box width and never thinner than 1 pixel.
    QPen pen(colour, std::max<qreal>(1.0, box.width() * 0.12), Qt::SolidLine, Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const QRectF ring = box.adjusted(box.width() * 0.18, box.height() * 0.18, -box.width() * 0.18,
                                     -box.height() * 0.18);
    // Qt counts arc angles in sixteenths of a degree. The arc starts at 40° and sweeps 280°, so it
    // leaves an 80° gap centred on the right, where the arrowhead sits.
    p.drawArc(ring, 40 * 16, 280 * 16);
    const QPointF tip(ring.right() - ring.width() * 0.12, ring.top() + ring.height() * 0.2);
    const qreal a = box.width() * 0.2;
    QPainterPath head;
    head.moveTo(tip + QPointF(-a, -a * 0.2));
    head.lineTo(tip + QPointF(a * 0.2, -a * 0.1));
    head.lineTo(tip + QPointF(-a * 0.1, a * 0.9));
    head.closeSubpath();
    // The head is filled without an outline so that it meets the arc cleanly.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(head);
}

} // namespace

QSize treeImageSize(int zoomState)
{
    // Any zoom state other than 50 or 100, 75 included, gets the 75 x 38 size.
    switch (zoomState) {
    case 50:
        return {50, 25};
    case 100:
        return {100, 50};
    default:
        return {75, 38};
    }
}

QImage picture(const QString& kind, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // Everything outside the outline stays transparent, so the tree background shows through.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const Look look = lookOf(kind);
    // The border is height / 20, at least 1: a height of 38 gives 1.9 and a height of 25 gives
    // 1.25. The tile is inset by it so the stroke stays inside the image.
    const qreal border = std::max<qreal>(1.0, size.height() / 20.0);
    const QRectF tile = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(border, border, -border, -border);
    const QPainterPath path = outline(look.family, tile);

    QColor text = Qt::white;
    if (look.family == Family::Placeholder) {
        p.setPen(QPen(look.colour, border, Qt::DashLine));
        p.setBrush(QColor(0xF4, 0xF4, 0xF4));
        p.drawPath(path);
        text = look.colour.darker(130);
    } else {
        QLinearGradient shade(tile.topLeft(), tile.bottomLeft());
        shade.setColorAt(0, look.colour.lighter(130));
        shade.setColorAt(1, look.colour);
        // End parts are drawn hollow, so that they read as the closing half.
        const bool hollow = look.family == Family::LoopEnd || kind == ComponentType::ENDIF;
        p.setPen(QPen(look.colour.darker(150), border));
        p.setBrush(hollow ? QBrush(look.colour.lighter(185)) : QBrush(shade));
        p.drawPath(path);
        if (hollow)
            text = look.colour.darker(140);
    }

    QRectF textBox = tile;
    // A loop tile puts a square arrow, 0.75 of the tile height, at the left, and its label starts
    // right of it.
    if (look.family == Family::Loop) {
        const qreal side = tile.height() * 0.75;
        const QRectF arrowBox(tile.left() + tile.height() * 0.12, tile.center().y() - side / 2, side, side);
        drawLoopArrow(p, arrowBox, text);
        textBox.setLeft(arrowBox.right());
    } else if (look.family != Family::Action && look.family != Family::Terminal
               && look.family != Family::Placeholder) {
        // Condition, ConditionPart and LoopEnd tiles lose 0.3 of the height on each side, the
        // depth of their points, so the label clears the slanted edges.
        textBox.adjust(tile.height() * 0.3, 0, -tile.height() * 0.3, 0);
    }

    QFont font(QStringLiteral("Sans Serif"));
    font.setBold(true);
    // The font starts at 36% of the height, at least 6 pixels. For example, a height of 38 gives
    // 13 pixels.
    font.setPixelSize(std::max(6, static_cast<int>(size.height() * 0.36)));
    // Shrink long labels to the tile rather than cutting them.
    const QString label = QString::fromLatin1(look.label);
    // The font shrinks one pixel at a time until the label fits 2 pixels inside the text box. At 6
    // pixels it stops whatever the width.
    for (;;) {
        const QFontMetricsF metrics(font);
        if (metrics.horizontalAdvance(label) <= textBox.width() - 2 || font.pixelSize() <= 6)
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    p.setFont(font);
    p.setPen(text);
    p.drawText(textBox, Qt::AlignCenter, label);
    p.end();
    return image;
}

platform::ImageList treeImageList(int zoomState)
{
    const QSize size = treeImageSize(zoomState);
    platform::ImageList list(size);
    // Each image is stored under its kind name, the key a tree node's image refers to.
    for (const QString& kind : ComponentType::treeKinds())
        list.add(kind, picture(kind, size));
    return list;
}

QImage palettePicture(const QString& kind)
{
    // This is the same size that treeImageSize returns for zoom 75.
    return picture(kind, QSize(75, 38));
}

} // namespace ostrel::BlockPictures
