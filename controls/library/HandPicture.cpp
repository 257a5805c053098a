#include "controls/library/HandPicture.h"

#include <array>

namespace kpcontrols {

namespace {

// The hand, columns 12 to 27 and rows 14 to 30 of the 32 x 32 square: "X" the
// black outline, "a" to "c" the light-blue fill from light to dark, "." left
// transparent. The fingertip sits at columns 16 and 17 of row 14.
constexpr int kHandLeft = 12;
constexpr int kHandTop = 14;
constexpr std::array<const char*, 17> kHandRows = {
    "....XX..........", //
    "...XabX.........", //
    "...XabX.........", //
    "...XabX.........", //
    "...XabXXX.......", //
    "...XabXabXXX....", //
    "...XabXabXabXX..", //
    "XX.XabXabXabXbX.", //
    "XbXXabbbbbbbXbbX", //
    "XbbXabbbbbbbbbbX", //
    ".XbbbbbbbbbbbbbX", //
    "..XbbbbbbbbbbbbX", //
    "..XbbbbbbbbbbbX.", //
    "...XbbbbbbbbbbX.", //
    "...XccccccccccX.", //
    "....XccccccccX..", //
    "....XXXXXXXXXX..", //
};

QRgb colourOf(char c)
{
    switch (c) {
    case 'X': return qRgb(0, 0, 0);
    case 'a': return qRgb(230, 238, 255);
    case 'b': return qRgb(207, 222, 255);
    case 'c': return qRgb(184, 207, 255);
    default: return qRgba(0, 0, 0, 0);
    }
}

QImage drawHand()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int row = 0; row < static_cast<int>(kHandRows.size()); ++row)
        for (int col = 0; kHandRows[row][col] != '\0'; ++col)
            if (kHandRows[row][col] != '.')
                image.setPixel(kHandLeft + col, kHandTop + row, colourOf(kHandRows[row][col]));
    return image;
}

} // namespace

const QImage& handPicture()
{
    static const QImage hand = drawHand();
    return hand;
}

} // namespace kpcontrols
