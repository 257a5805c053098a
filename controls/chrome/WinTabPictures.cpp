#include "controls/chrome/WinTabPictures.h"

#include <QColor>

namespace kpcontrols::wintab {

namespace {

// What sets a look apart: its face from the first to the last face row, the
// row under the face, an optional top row, and the outer edge column of
// the end slices from top to bottom.
struct LookColours {
    QRgb faceTop;
    QRgb faceBottom;
    QRgb bottomRow;
    bool hasTopRow;
    QRgb edgeTop;
    QRgb edgeBottom;
};

constexpr QRgb kTopRow = 0xFFB9B9B9;
constexpr int kFaceLastRow = kSliceHeight - 2;

LookColours coloursOf(Look look)
{
    switch (look) {
    case Selected:
        return {0xFFFFFFFF, 0xFFFFFFFF, 0xFFC7C7C7, false, 0xFFB9B9B9, 0xFFD2D2D2};
    case Hover:
        return {0xFFFCFDFE, 0xFFD0DDF2, 0xFF8896AB, false, 0xFFB6B7B8, 0xFFA7B3C6};
    case Shown:
    case Normal:
        break;
    }
    return {0xFFDFDFDF, 0xFFFEFEFE, 0xFFE1E1E1, true, 0xFFCFCFCF, 0xFFDEDEDE};
}

QRgb blend(QRgb from, QRgb to, int step, int steps)
{
    if (steps <= 0)
        return from;
    auto channel = [&](int a, int b) { return a + (b - a) * step / steps; };
    return qRgb(channel(qRed(from), qRed(to)), channel(qGreen(from), qGreen(to)), channel(qBlue(from), qBlue(to)));
}

QRgb faceRow(const LookColours& c, int y)
{
    if (y == kSliceHeight - 1)
        return c.bottomRow;
    if (c.hasTopRow && y == 0)
        return kTopRow;
    const int first = c.hasTopRow ? 1 : 0;
    return blend(c.faceTop, c.faceBottom, y - first, kFaceLastRow - first);
}

QImage column(const LookColours& c, int width)
{
    QImage picture(width, kSliceHeight, QImage::Format_ARGB32);
    for (int y = 0; y < kSliceHeight; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, faceRow(c, y));
    return picture;
}

} // namespace

QImage centerSlice(Look look)
{
    return column(coloursOf(look), 1);
}

QImage leftSlice(Look look)
{
    const LookColours c = coloursOf(look);
    QImage picture = column(c, kEndWidth);
    // The edge runs down the outer column and curves into the bottom row
    // over the last three rows; outside the curve the slice is transparent.
    const int curveStart = kSliceHeight - 3;
    for (int y = 0; y < curveStart; ++y)
        picture.setPixel(0, y, blend(c.edgeTop, c.edgeBottom, y, kSliceHeight - 1));
    if (c.hasTopRow)
        picture.setPixel(0, 0, kTopRow);
    picture.setPixel(0, curveStart, blend(c.edgeTop, c.edgeBottom, curveStart, kSliceHeight - 1));
    picture.setPixel(0, curveStart + 1, qRgba(0, 0, 0, 0));
    picture.setPixel(1, curveStart + 1, blend(c.edgeTop, c.edgeBottom, curveStart + 1, kSliceHeight - 1));
    picture.setPixel(0, curveStart + 2, qRgba(0, 0, 0, 0));
    picture.setPixel(1, curveStart + 2, qRgba(0, 0, 0, 0));
    picture.setPixel(2, curveStart + 2, c.edgeBottom);
    return picture;
}

QImage rightSlice(Look look)
{
    return leftSlice(look).mirrored(true, false);
}

QImage stripBackground()
{
    constexpr int kHeight = 37;
    QImage picture(1, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        picture.setPixel(0, y, blend(0xFFE6E6E6, 0xFFF6F6F6, y, kHeight - 1));
    return picture;
}

} // namespace kpcontrols::wintab
