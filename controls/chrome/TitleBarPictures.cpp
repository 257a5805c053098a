/*
 * Draws the title bar's close glyph into a 24 x 24 image that starts fully transparent. glyph
 * walks an 18 x 18 tile row by row and gives each pixel one of three colours: the frame on the
 * outer ring, a top-to-bottom blend of the fill inside, or the cross. The two public functions
 * differ only in the four colours they pass.
 */
#include "controls/chrome/TitleBarPictures.h"

namespace kpcontrols::titlebar {

namespace {

constexpr int kSize = 24;
constexpr int kTileLeft = 3;
constexpr int kTileSize = 18;

struct GlyphColours {
    QRgb frame;
    QRgb fillTop;
    QRgb fillBottom;
    QRgb cross;
};

QRgb blend(QRgb a, QRgb b, double t)
{
    // Rounds half up by adding 0.5 before truncating: for the red channel of row 1 of the normal
    // fill, 252 + (200 - 252) / 17 + 0.5 = 249.44, which gives 249.
    auto mix = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return qRgb(mix(qRed(a), qRed(b)), mix(qGreen(a), qGreen(b)), mix(qBlue(a), qBlue(b)));
}

QImage glyph(const GlyphColours& c)
{
    QImage picture(kSize, kSize, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const int last = kTileSize - 1;
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            // The four corner pixels are skipped, so they keep the transparent fill and the tile's
            // corners look cut off.
            const bool corner = (x == 0 || x == last) && (y == 0 || y == last);
            if (corner)
                continue;
            // t is y / 17, so row 0 would take fillTop and row 17 fillBottom; both rows are
            // overwritten by the frame, so only rows 1 to 16 show the blend.
            QRgb colour = blend(c.fillTop, c.fillBottom, y / double(last));
            if (x == 0 || y == 0 || x == last || y == last)
                colour = c.frame;
            // Two pixels thick, from the fifth pixel in to the fifth from the far side.
            const bool onCross = x >= 5 && x <= last - 5 && (qAbs(x - y) <= 1 || qAbs(x + y - last) <= 1) &&
                                 y >= 5 && y <= last - 5;
            // The cross is tested last, so it wins over both fill and frame; its 5 to 12 range
            // keeps it clear of the frame.
            if (onCross)
                colour = c.cross;
            // The offset of 3 leaves a transparent margin of 3 pixels on every side (3 + 18 + 3 =
            // 24).
            picture.setPixel(kTileLeft + x, kTileLeft + y, colour);
        }
    }
    return picture;
}

} // namespace

QImage normalGlyph()
{
    return glyph({qRgb(0x87, 0x87, 0x87), qRgb(0xFC, 0xFC, 0xFC), qRgb(0xC8, 0xD2, 0xDE), qRgb(0, 0, 0)});
}

QImage hoverGlyph()
{
    return glyph({qRgb(0xCC, 0xCC, 0xCC), qRgb(0xFA, 0xFA, 0xFA), qRgb(0xF2, 0xF2, 0xF2), qRgb(0xCC, 0xCC, 0xCC)});
}

} // namespace kpcontrols::titlebar
