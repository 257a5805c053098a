#pragma once

#include <QImage>

namespace kpcontrols {

// The pointer the library's controls put on their host form while hovered:
// 32 x 32 pixels, transparent but for a hand with the index finger pointing
// up, its fingertip two rows above the centre, where the hot spot lies.
const QImage& handPicture();

} // namespace kpcontrols
