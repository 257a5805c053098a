/*
 * Holds the process-wide twips per pixel, one value per axis, in a function-local static that
 * starts at 15 and is changed by set, resetToDefault, useScreen or a ScopedTwipsPerPixel. Every
 * conversion reads the current values on each call, and the rounded ones go through the runtime's
 * checked half-to-even conversions.
 */
#include "platform/core/Units.h"

#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace {

struct Scale {
    double x = TwipsPerPixel::kDefault;
    double y = TwipsPerPixel::kDefault;
};

Scale& scale()
{
    static Scale current;
    return current;
}

constexpr double kTwipsPerInch = 1440.0;
constexpr double kHimetricPerInch = 2540.0;

} // namespace

double TwipsPerPixel::x()
{
    return scale().x;
}
double TwipsPerPixel::y()
{
    return scale().y;
}

void TwipsPerPixel::set(double x, double y)
{
    // Written as a negation so that NaN, which fails every comparison, is rejected along with zero
    // and negative values.
    if (!(x > 0.0) || !(y > 0.0))
        throw RuntimeError(RuntimeError::InvalidPropertyValue);
    scale() = Scale{x, y};
}

void TwipsPerPixel::resetToDefault()
{
    scale() = Scale{};
}

void TwipsPerPixel::useScreen()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || screen->logicalDotsPerInchX() <= 0 || screen->logicalDotsPerInchY() <= 0)
        return;
    set(kTwipsPerInch / screen->logicalDotsPerInchX(), kTwipsPerInch / screen->logicalDotsPerInchY());
}

ScopedTwipsPerPixel::ScopedTwipsPerPixel(double x, double y)
    : m_previousX(TwipsPerPixel::x()), m_previousY(TwipsPerPixel::y())
{
    TwipsPerPixel::set(x, y);
}

ScopedTwipsPerPixel::~ScopedTwipsPerPixel()
{
    // Writes the saved pair straight back rather than through set.
    scale() = Scale{m_previousX, m_previousY};
}

qint16 twipsToPixelsX(double twips)
{
    return toInt16(twips / TwipsPerPixel::x());
}
qint16 twipsToPixelsY(double twips)
{
    return toInt16(twips / TwipsPerPixel::y());
}

double pixelsToTwipsX(double pixels)
{
    return pixels * TwipsPerPixel::x();
}
double pixelsToTwipsY(double pixels)
{
    return pixels * TwipsPerPixel::y();
}

qint32 twipsToHimetric(double twips)
{
    // 1005 * 2540 / 1440 is about 1772.71, which rounds to 1773.
    return toInt32(twips * kHimetricPerInch / kTwipsPerInch);
}
qint32 himetricToTwips(double himetric)
{
    return toInt32(himetric * kTwipsPerInch / kHimetricPerInch);
}

} // namespace platform
