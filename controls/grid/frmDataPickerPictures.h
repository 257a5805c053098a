#pragma once

#include <QImage>

namespace kpcontrols {

// The drop-down list's filter button picture: binoculars, 16 x 16 with a
// transparent ground.
QImage filterButtonPicture();

} // namespace kpcontrols
