#pragma once

#include <QImage>

namespace kpcontrols::titlebar {

// The close glyph, 24 x 24 with a transparent surround: a square tile of
// 18 x 18 at (3, 3) with its corners cut off and a diagonal cross.
// Normal: a dark grey frame, a fill from near white to light blue-grey and
// a black cross; hover: a light grey frame, a near-white fill and a light
// grey cross.
QImage normalGlyph();
QImage hoverGlyph();

} // namespace kpcontrols::titlebar
