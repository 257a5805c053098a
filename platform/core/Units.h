#pragma once

#include <QtGlobal>

namespace platform {

// Sizes that a host sees are twips (1/1440 inch); controls draw in pixels;
// stored extents are HIMETRIC (0.01 mm). Twips per pixel are 1440 divided by
// the screen's logical dots per inch, read per direction. They default to 15
// (96 dots per inch) so that layouts and tests do not depend on the screen;
// the program or a test may set other values.
class TwipsPerPixel {
public:
    static double x();
    static double y();
    // Both values must be positive; RuntimeError 380 otherwise.
    static void set(double x, double y);
    static void resetToDefault();
    // Takes the values from the primary screen's logical dots per inch; keeps
    // the current values when no screen is available.
    static void useScreen();

    static constexpr double kDefault = 15.0;
};

// Sets the twips per pixel for the life of the object and restores the previous
// values afterwards.
class ScopedTwipsPerPixel {
public:
    ScopedTwipsPerPixel(double x, double y);
    ~ScopedTwipsPerPixel();
    ScopedTwipsPerPixel(const ScopedTwipsPerPixel&) = delete;
    ScopedTwipsPerPixel& operator=(const ScopedTwipsPerPixel&) = delete;

private:
    double m_previousX;
    double m_previousY;
};

// Twips to pixels: the quotient rounded half to even and converted to the
// runtime's 16-bit integer; RuntimeError 6 beyond 32767 pixels. 1005 twips at
// 15 twips per pixel are 67 pixels.
qint16 twipsToPixelsX(double twips);
qint16 twipsToPixelsY(double twips);

// Pixels to twips, exact.
double pixelsToTwipsX(double pixels);
double pixelsToTwipsY(double pixels);

// Twips and HIMETRIC (2540 HIMETRIC per 1440 twips), rounded half to even to
// whole units: 1005 twips are 1773 HIMETRIC and 1773 HIMETRIC are 1005 twips.
// RuntimeError 6 beyond the 32-bit range.
qint32 twipsToHimetric(double twips);
qint32 himetricToTwips(double himetric);

} // namespace platform
