/*
 * Builds the side tab's pictures in code: three one-pixel-wide, 23-row bars for the contracted,
 * expanded and hover states, drawn from fixed colour columns, and two 16 x 16 pin icons on a
 * transparent background, one plain grey and one inside a rounded square frame. bar turns a list
 * of 0xRRGGBB values into an opaque column, and inPinShape gives the pixel mask that both pins
 * share.
 */
#include "controls/chrome/SideTabPictures.h"

#include <initializer_list>

namespace kpcontrols::sidetab {

namespace {

QImage bar(std::initializer_list<QRgb> rows)
{
    QImage picture(1, static_cast<int>(rows.size()), QImage::Format_RGB32);
    int y = 0;
    for (QRgb row : rows)
        picture.setPixel(0, y++, row | 0xFF000000u);
    return picture;
}

// The pin lies on its side, needle to the left.
bool inPinShape(int x, int y)
{
    // The shape covers rows 5 to 11 and columns 2 to 12; every other pixel is outside it.
    switch (y) {
    case 5:
    case 11:
        return x == 6;
    case 6:
    case 9:
    case 10:
        return x >= 6 && x <= 12;
    case 7:
        return x == 6 || x == 12;
    case 8:
        return (x >= 2 && x <= 6) || x == 12;
    default:
        return false;
    }
}

QImage emptyPin()
{
    // ARGB32 filled transparent, so pixels left unset stay see-through.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    return picture;
}

} // namespace

QImage contractedBar()
{
    return bar({0xDCDCDC, 0xF7F7F7, 0xF6F6F6, 0xF5F5F5, 0xF5F5F5, 0xF5F5F5, 0xF5F5F5, 0xF5F5F5, 0xF4F4F4,
                0xF4F4F4, 0xF3F3F3, 0xF3F3F3, 0xF1F1F1, 0xF0F0F0, 0xF0F0F0, 0xF0F0F0, 0xEFEFEF, 0xEFEFEF,
                0xEFEFEF, 0xEEEEEE, 0xEEEEEE, 0xEDEDED, 0xDBDBDB});
}

QImage expandedBar()
{
    return bar({0xCADAF0, 0xF4F8FC, 0xF0F8FD, 0xEFF7FD, 0xEFF6FD, 0xEEF6FD, 0xEEF5FD, 0xEEF5FD,
                0xEDF5FD, 0xEDF4FD, 0xECF3FC, 0xEDF3FB, 0xE8F1FB, 0xE8F0FA, 0xE7F0FA, 0xE7EFFA,
                0xE7EFF9, 0xE6EEF9, 0xE6EDF9, 0xE5EDF8, 0xE5ECF8, 0xE4ECF8, 0xC8D7EF});
}

QImage hoverBar()
{
    return bar({0x94B2E1, 0xE9F0F9, 0xDFEFFB, 0xDEEEFB, 0xDDEDFB, 0xDCECFB, 0xDBEAFA, 0xDBEAFA,
                0xDAEAFB, 0xDAE9FA, 0xD8E7F9, 0xD9E7F7, 0xD1E2F6, 0xD0E1F5, 0xCFDFF4, 0xCEDEF4,
                0xCDDDF3, 0xCCDCF2, 0xCBDBF1, 0xCAD9F1, 0xC9D8F0, 0xC8D7EF, 0x8FADDD});
}

QImage plainPin()
{
    QImage picture = emptyPin();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (inPinShape(x, y))
                picture.setPixel(x, y, qRgb(0x80, 0x80, 0x80));
    return picture;
}

QImage framedPin()
{
    QImage picture = emptyPin();
    const QRgb outline = qRgb(0xB1, 0xB1, 0xB1);
    const QRgb fill = qRgb(0xC4, 0xC4, 0xC4);
    // Rows 0, 1 and 15 stay transparent. Rows 2 and 14 hold only the outline from x = 2 to 13,
    // rows 3 and 13 put it at x = 1 and 14, the rest at x = 0 and 15. Pin pixels inside the frame
    // are left unfilled, so the pin shows through as transparent.
    for (int y = 2; y <= 14; ++y) {
        // The square's rounded corners: the outline steps in by one pixel
        // on the rows next to the top and bottom edges.
        int left = 0;
        int right = 15;
        if (y == 2 || y == 14) {
            for (int x = 2; x <= 13; ++x)
                picture.setPixel(x, y, outline);
            continue;
        }
        if (y == 3 || y == 13) {
            left = 1;
            right = 14;
        }
        picture.setPixel(left, y, outline);
        picture.setPixel(right, y, outline);
        for (int x = left + 1; x < right; ++x)
            if (!inPinShape(x, y))
                picture.setPixel(x, y, fill);
    }
    return picture;
}

} // namespace kpcontrols::sidetab
