#pragma once

namespace platform {

// The forms runtime's units of measure for positions and sizes that a host
// passes to a control (a control's ScaleUnits, a form's ScaleMode).
enum class ScaleMode : int {
    User = 0, // a control without a user scale of its own measures in twips
    Twips = 1,
    Points = 2,
    Pixels = 3,
    Characters = 4, // 120 twips across, 240 down
    Inches = 5,
    Millimeters = 6,
    Centimeters = 7,
    Himetric = 8,
};

// A length in the given scale mode as pixels, horizontally or vertically,
// not rounded (the caller rounds as its field requires). Pixels use the
// injectable twips per pixel (platform/core/Units.h). A mode number outside
// 0 to 8 raises RuntimeError 5.
double scaleToPixelsX(double value, int scaleMode);
double scaleToPixelsY(double value, int scaleMode);

// Pixels as a length in the given scale mode; the same rules.
double pixelsToScaleX(double pixels, int scaleMode);
double pixelsToScaleY(double pixels, int scaleMode);

} // namespace platform
