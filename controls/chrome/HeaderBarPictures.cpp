#include "controls/chrome/HeaderBarPictures.h"

#include "platform/core/Rounding.h"

#include <cmath>

namespace kpcontrols::headerbar {

namespace {

constexpr int kHeight = 63;
constexpr int kEndWidth = 8;
// The shaded edge from the outer column inwards, then the near-white column.
constexpr int kEdgeGreys[] = {0xF1, 0xEE, 0xEC, 0xE9, 0xFE};
constexpr int kOutsideCorner = 0xF5;
// The rounded corner is a quarter circle about this point.
constexpr double kCornerRadius = 8.0;
constexpr double kCornerCentreX = 8.0;
constexpr double kCornerCentreY = 11.0;

QRgb grey(int level)
{
    return qRgb(level, level, level);
}

int middleGrey(int row)
{
    constexpr int kTopBand[] = {0xF2, 0xEF, 0xED, 0xEA};
    if (row < 4)
        return kTopBand[row];
    if (row == 4)
        return 0xFE;
    if (row <= 42)
        return 0xF1 + static_cast<int>(platform::roundHalfEven((0xFE - 0xF1) * (row - 5) / 37.0));
    return 0xFF;
}

// How far a pixel of the left end lies inside its outer edge, the corner
// counted along the curve; negative outside the curve.
double depthInside(int x, int y)
{
    if (y >= kCornerCentreY)
        return x;
    const double dx = x + 0.5 - kCornerCentreX;
    const double dy = y + 0.5 - kCornerCentreY;
    return kCornerRadius - std::sqrt(dx * dx + dy * dy);
}

} // namespace

QImage middle()
{
    QImage picture(1, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y)
        picture.setPixel(0, y, grey(middleGrey(y)));
    return picture;
}

QImage leftEnd()
{
    QImage picture(kEndWidth, kHeight, QImage::Format_RGB32);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kEndWidth; ++x) {
            const double depth = depthInside(x, y);
            int level = middleGrey(y);
            if (depth < 0)
                level = kOutsideCorner;
            else if (depth < std::size(kEdgeGreys))
                level = kEdgeGreys[static_cast<int>(depth)];
            picture.setPixel(x, y, grey(level));
        }
    }
    return picture;
}

QImage rightEnd()
{
    return leftEnd().mirrored(true, false);
}

} // namespace kpcontrols::headerbar
