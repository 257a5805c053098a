/*
 * Converts lengths between the runtime's scale modes and pixels by way of twips: a value in a mode
 * is multiplied by that mode's twips per unit and divided by the current twips per pixel of the
 * axis, and the reverse for pixels to a mode. Pixel mode returns the value unchanged before any
 * lookup.
 */
#include "platform/core/ScaleMode.h"

#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"

namespace platform {

namespace {

enum class Axis { X, Y };

// Twips in one unit of the mode; pixels have no fixed number and are
// handled by the callers.
double twipsPerUnit(int scaleMode, Axis axis)
{
    switch (static_cast<ScaleMode>(scaleMode)) {
    case ScaleMode::User:
    case ScaleMode::Twips:
        return 1.0;
    case ScaleMode::Points:
        return 20.0;
    case ScaleMode::Pixels:
        return axis == Axis::X ? TwipsPerPixel::x() : TwipsPerPixel::y();
    case ScaleMode::Characters:
        return axis == Axis::X ? 120.0 : 240.0;
    case ScaleMode::Inches:
        return 1440.0;
    case ScaleMode::Millimeters:
        return 1440.0 / 25.4;
    case ScaleMode::Centimeters:
        return 1440.0 / 2.54;
    case ScaleMode::Himetric:
        return 1440.0 / 2540.0;
    }
    // Reached for any int outside the enumerators, such as 9, which raises RuntimeError 5.
    throw RuntimeError(RuntimeError::InvalidProcedureCall);
}

double twipsPerPixel(Axis axis)
{
    return axis == Axis::X ? TwipsPerPixel::x() : TwipsPerPixel::y();
}

} // namespace

double scaleToPixelsX(double value, int scaleMode)
{
    if (scaleMode == int(ScaleMode::Pixels))
        return value;
    // One inch at the default 15 twips per pixel is 1 * 1440 / 15 = 96 pixels; 10 points are 200 /
    // 15, about 13.33, left unrounded.
    return value * twipsPerUnit(scaleMode, Axis::X) / twipsPerPixel(Axis::X);
}

double scaleToPixelsY(double value, int scaleMode)
{
    if (scaleMode == int(ScaleMode::Pixels))
        return value;
    return value * twipsPerUnit(scaleMode, Axis::Y) / twipsPerPixel(Axis::Y);
}

double pixelsToScaleX(double pixels, int scaleMode)
{
    if (scaleMode == int(ScaleMode::Pixels))
        return pixels;
    return pixels * twipsPerPixel(Axis::X) / twipsPerUnit(scaleMode, Axis::X);
}

double pixelsToScaleY(double pixels, int scaleMode)
{
    if (scaleMode == int(ScaleMode::Pixels))
        return pixels;
    return pixels * twipsPerPixel(Axis::Y) / twipsPerUnit(scaleMode, Axis::Y);
}

} // namespace platform
