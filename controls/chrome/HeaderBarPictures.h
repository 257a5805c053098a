#pragma once

#include <QImage>

namespace kpcontrols::headerbar {

// The middle piece, 1 x 63: a grey top band, then a shade from light grey
// down to white; stretched across the bar.
QImage middle();

// The two ends, 8 x 63: the side bar's shaded edge, four pixels wide, a
// near-white column, then the middle piece's rows; the edge curves into
// the top band as a rounded corner.
QImage leftEnd();
QImage rightEnd();

} // namespace kpcontrols::headerbar
