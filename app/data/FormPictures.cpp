/*
 * Draws every picture of the main window, the splash and the about box at run time with QPainter
 * onto transparent images. Each public function starts from blank(); splash() and about() share
 * splashBase() and differ only in the strip below its line, while splashBase() and image1() both
 * use drawRobot(). toolIcon() draws each icon on a 32 x 32 grid scaled to the asked size, and the
 * two connection indicators come from one usbIcon() with a flag.
 */
#include "app/data/FormPictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ostrel {

namespace FormPictures {

namespace {

// Premultiplied ARGB filled with transparent, so anything a picture leaves unpainted stays
// see-through.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QFont boldFont(int pixelSize)
{
    // Sized in pixels, not points, so the text keeps its place in the fixed pixel layout whatever
    // the screen's resolution.
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(pixelSize);
    font.setBold(true);
    return font;
}

// The robot seen from above: a rounded body with two wheels.
void drawRobot(QPainter& p, const QRectF& r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 40, 40));
    // The wheels are drawn first and the body over them, inset by 0.8 wheel widths, so the body
    // covers the inner fifth of each wheel; for a 120 pixel rectangle a wheel is 16.8 wide and the
    // body 93.12.
    const double wheelW = r.width() * 0.14;
    p.drawRoundedRect(QRectF(r.left(), r.top() + r.height() * 0.2, wheelW, r.height() * 0.6), 3, 3);
    p.drawRoundedRect(QRectF(r.right() - wheelW, r.top() + r.height() * 0.2, wheelW, r.height() * 0.6), 3, 3);
    p.setBrush(QColor(255, 140, 0));
    p.drawRoundedRect(r.adjusted(wheelW * 0.8, 0, -wheelW * 0.8, 0), r.width() * 0.18, r.width() * 0.18);
    p.setBrush(Qt::white);
    // Eye diameter is 0.12 of the width, centred 1.2 eye diameters either side of the middle at
    // 0.35 of the height; for 120 pixels that is 14.4, with centres 17.28 left and right.
    const double eye = r.width() * 0.12;
    p.drawEllipse(QPointF(r.center().x() - eye * 1.2, r.top() + r.height() * 0.35), eye / 2, eye / 2);
    p.drawEllipse(QPointF(r.center().x() + eye * 1.2, r.top() + r.height() * 0.35), eye / 2, eye / 2);
}

QFont smallFont()
{
    QFont small(QStringLiteral("Tahoma"));
    small.setPixelSize(14);
    return small;
}

// The splash picture up to its bottom line, which each window fills.
QImage splashBase()
{
    QImage image = blank(500, 300);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A vertical gradient, darker blue at the top to lighter at the bottom.
    QLinearGradient g(0, 0, 0, 300);
    g.setColorAt(0, QColor(0, 40, 140));
    g.setColorAt(1, QColor(0, 110, 220));
    p.fillRect(image.rect(), g);
    drawRobot(p, QRectF(40, 90, 120, 120));
    p.setPen(Qt::white);
    p.setFont(boldFont(54));
    p.drawText(QRect(180, 70, 300, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Ostrel"));
    p.setFont(boldFont(22));
    p.drawText(QRect(184, 150, 300, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Version 4.0"));
    p.setFont(smallFont());
    p.drawText(QRect(184, 195, 300, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Block programming for the Marlo robot"));
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    // The faint line at y 260 closes the shared part; splash() and about() each fill the strip
    // from y 264 below it.
    p.drawLine(20, 260, 480, 260);
    return image;
}

} // namespace

QImage splash()
{
    QImage image = splashBase();
    QPainter p(&image);
    // The same faint pen as the line above, so "Loading..." reads as a status note.
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.setFont(smallFont());
    p.drawText(QRect(20, 264, 460, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Loading..."));
    return image;
}

QImage about(const QString& webSiteAddress)
{
    QImage image = splashBase();
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Full white, unlike the splash's faint note.
    p.setPen(Qt::white);
    p.setFont(smallFont());
    // Under the about box's link area (320, 264, 169 x 25 pixels).
    p.drawText(QRect(20, 264, 466, 25), Qt::AlignRight | Qt::AlignVCenter, webSiteAddress);
    return image;
}

QImage image1()
{
    QImage image = blank(306, 144);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 306, 0);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(220, 228, 240));
    p.setBrush(g);
    p.setPen(QColor(180, 190, 205));
    // Half-pixel offsets put the one-pixel border on whole pixels, so it stays sharp.
    p.drawRoundedRect(QRectF(0.5, 0.5, 305, 143), 8, 8);
    drawRobot(p, QRectF(18, 30, 84, 84));
    p.setPen(QColor(0, 50, 150));
    p.setFont(boldFont(30));
    p.drawText(QRect(115, 30, 180, 50), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Marlo"));
    QFont small(QStringLiteral("Tahoma"));
    small.setPixelSize(13);
    p.setFont(small);
    p.setPen(QColor(70, 70, 70));
    // Wraps inside the 185 x 40 box instead of running past the card's edge.
    p.drawText(QRect(117, 78, 185, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
               QStringLiteral("Programmed with Ostrel 4"));
    return image;
}

QImage toolIcon(ToolIcon icon, int size, bool disabled)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The cases below use coordinates on a 32 x 32 grid; at size 16 each coordinate and pen width
    // is halved.
    p.scale(size / 32.0, size / 32.0);
    // Disabled swaps all three colours for greys; Done and Cancel take the grey ink instead of
    // their own green and red.
    const QColor ink = disabled ? QColor(190, 190, 190) : QColor(30, 80, 170);
    const QColor fill = disabled ? QColor(235, 235, 235) : QColor(255, 255, 255);
    const QColor accent = disabled ? QColor(200, 200, 200) : QColor(230, 120, 0);
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    switch (icon) {
    case ToolIcon::New: {
        QPainterPath page;
        // A page whose top right corner is folded from (20, 3) to (26, 9), with a plus in the
        // accent colour.
        page.moveTo(7, 3);
        page.lineTo(20, 3);
        page.lineTo(26, 9);
        page.lineTo(26, 29);
        page.lineTo(7, 29);
        page.closeSubpath();
        p.drawPath(page);
        p.drawLine(QPointF(20, 3), QPointF(20, 9));
        p.drawLine(QPointF(20, 9), QPointF(26, 9));
        p.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 19), QPointF(21, 19));
        p.drawLine(QPointF(16.5, 14.5), QPointF(16.5, 23.5));
        break;
    }
    case ToolIcon::Open: {
        // A folder with its tab, its contents a filled accent rectangle with no outline.
        p.drawRect(QRectF(3, 9, 26, 19));
        p.drawLine(QPointF(3, 9), QPointF(8, 5));
        p.drawLine(QPointF(8, 5), QPointF(14, 5));
        p.drawLine(QPointF(14, 5), QPointF(16, 9));
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(6, 14, 20, 11));
        break;
    }
    case ToolIcon::Save: {
        // A diskette: a dark shutter at the top, an accent label below.
        p.drawRoundedRect(QRectF(4, 4, 24, 24), 3, 3);
        p.setBrush(ink);
        p.drawRect(QRectF(9, 4, 14, 8));
        p.setBrush(accent);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(9, 17, 14, 9));
        break;
    }
    case ToolIcon::Program: {
        // A chip with the arrow of the download.
        p.drawRect(QRectF(8, 12, 16, 16));
        // Three pins on each side, at y 15, 20 and 25.
        for (int i = 0; i < 3; ++i) {
            p.drawLine(QPointF(4, 15 + i * 5), QPointF(8, 15 + i * 5));
            p.drawLine(QPointF(24, 15 + i * 5), QPointF(28, 15 + i * 5));
        }
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(16, 2), QPointF(16, 20));
        p.drawLine(QPointF(11, 15), QPointF(16, 20));
        p.drawLine(QPointF(21, 15), QPointF(16, 20));
        break;
    }
    case ToolIcon::ZoomIn:
    case ToolIcon::ZoomOut:
        // Both zoom icons share the lens and the minus; ZoomIn adds the vertical stroke that makes
        // it a plus.
        p.drawEllipse(QPointF(13, 13), 9, 9);
        p.setPen(QPen(ink, 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(20, 20), QPointF(28, 28));
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(8.5, 13), QPointF(17.5, 13));
        if (icon == ToolIcon::ZoomIn)
            p.drawLine(QPointF(13, 8.5), QPointF(13, 17.5));
        break;
    case ToolIcon::Collapse:
    case ToolIcon::Expand:
        // Both share the box and the minus; Expand adds the vertical stroke.
        p.drawRect(QRectF(5, 5, 22, 22));
        p.setPen(QPen(ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(10, 16), QPointF(22, 16));
        if (icon == ToolIcon::Expand)
            p.drawLine(QPointF(16, 10), QPointF(16, 22));
        break;
    case ToolIcon::Connect:
    case ToolIcon::Disconnect: {
        // A plug and its socket, pushed together or pulled apart.
        const double gap = icon == ToolIcon::Connect ? 0 : 6;
        // With the gap of 6 the plug narrows by 3 and the socket starts 3 further right, so 6
        // pixels open between them; with 0 they touch at x 19.
        p.drawRoundedRect(QRectF(2, 10, 12 - gap / 2, 12), 2, 2);
        p.drawLine(QPointF(14 - gap / 2, 13), QPointF(19 - gap / 2, 13));
        p.drawLine(QPointF(14 - gap / 2, 19), QPointF(19 - gap / 2, 19));
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(19 + gap / 2, 8, 11 - gap / 2, 16), 2, 2);
        if (icon == ToolIcon::Disconnect) {
            p.setPen(QPen(accent, 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(13, 27), QPointF(19, 5));
        }
        break;
    }
    case ToolIcon::ClearConsole: {
        // An eraser lying across a line of text.
        p.drawLine(QPointF(3, 28), QPointF(29, 28));
        // The eraser is drawn around the origin after the move to (16, 15) and the turn of 40
        // degrees; the transform stays for the rest of this case only.
        p.translate(16, 15);
        p.rotate(-40);
        p.drawRoundedRect(QRectF(-11, -6, 22, 12), 2, 2);
        p.setBrush(accent);
        p.drawRoundedRect(QRectF(-11, -6, 9, 12), 2, 2);
        break;
    }
    case ToolIcon::Exit: {
        // A door with the arrow of the way out.
        p.drawRect(QRectF(4, 3, 14, 26));
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawLine(QPointF(12, 16), QPointF(28, 16));
        p.drawLine(QPointF(23, 11), QPointF(28, 16));
        p.drawLine(QPointF(23, 21), QPointF(28, 16));
        break;
    }
    case ToolIcon::Done:
        p.setPen(QPen(disabled ? ink : QColor(30, 140, 60), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // A tick from the lower left up to the upper right.
        p.drawPolyline(QPolygonF({QPointF(5, 17), QPointF(13, 25), QPointF(27, 7)}));
        break;
    case ToolIcon::Cancel:
        p.setPen(QPen(disabled ? ink : QColor(200, 40, 40), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(25, 25));
        p.drawLine(QPointF(25, 7), QPointF(7, 25));
        break;
    case ToolIcon::JoinOr:
    case ToolIcon::JoinAnd: {
        // Two clauses meeting: side by side for OR, stacked for AND.
        const bool both = icon == ToolIcon::JoinAnd;
        // AND stacks two full-width clauses joined by a short line; OR sets two half-width clauses
        // side by side, met by a V below them.
        p.drawRoundedRect(both ? QRectF(4, 4, 24, 9) : QRectF(2, 4, 12, 9), 2, 2);
        p.drawRoundedRect(both ? QRectF(4, 19, 24, 9) : QRectF(18, 4, 12, 9), 2, 2);
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        if (both)
            p.drawLine(QPointF(16, 13), QPointF(16, 19));
        else
            p.drawPolyline(QPolygonF({QPointF(8, 13), QPointF(16, 26), QPointF(24, 13)}));
        break;
    }
    case ToolIcon::DeleteLast:
        // The last row of a table taken away.
        p.drawRect(QRectF(3, 4, 26, 7));
        p.drawRect(QRectF(3, 11, 26, 7));
        p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
        // Two rows stay drawn; the accent line stands where the third was.
        p.drawLine(QPointF(9, 25), QPointF(23, 25));
        break;
    }
    return image;
}

namespace {

QImage usbIcon(bool connected)
{
    // The connected plug's neck is 12 wide, reaching x 34 where the socket starts; the
    // disconnected neck is 6 wide and the socket starts at x 40, leaving the gap the red cross is
    // drawn over.
    QImage image = blank(60, 30);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body = connected ? QColor(0, 150, 60) : QColor(120, 120, 120);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    // The cable's plug on the left, the socket on the right.
    p.drawRoundedRect(QRectF(4, 9, 18, 12), 2, 2);
    p.drawRect(QRectF(22, 11, connected ? 12 : 6, 8));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(connected ? 34 : 40, 7, 20, 16), 2, 2);
    if (!connected) {
        p.setPen(QPen(QColor(210, 30, 30), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(26, 4), QPointF(38, 26));
        p.drawLine(QPointF(38, 4), QPointF(26, 26));
    }
    return image;
}

} // namespace

// Both indicators are drawn afresh on each call.
QImage usbDisconnected()
{
    return usbIcon(false);
}

QImage usbConnected()
{
    return usbIcon(true);
}

} // namespace FormPictures

} // namespace ostrel
