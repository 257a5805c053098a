#pragma once

#include <QImage>

namespace kpcontrols::sidetab {

// The caption bar's backgrounds: one pixel wide and 23 high, stretched
// across the bar, so that each row of the bar has one colour.
QImage contractedBar();
QImage expandedBar();
QImage hoverBar();

// The pin, 16 x 16: plain while the panel contracts by itself, framed
// while it does not.
QImage plainPin();
QImage framedPin();

} // namespace kpcontrols::sidetab
