#pragma once

#include <QImage>

namespace kpcontrols::wintab {

// The tab button's looks, as the slots of its slice arrays hold them.
enum Look { Shown = 0, Selected = 1, Normal = 2, Hover = 3 };

constexpr int kSliceHeight = 24;
constexpr int kEndWidth = 6;

// The left end (6 x 24), the middle piece (1 x 24, stretched across the
// button) and the right end (the left end's mirror image) of a look; the
// shown slot starts with the normal pictures.
QImage leftSlice(Look look);
QImage centerSlice(Look look);
QImage rightSlice(Look look);

// The grey behind the tab strip and the client window: 1 x 37, from
// #E6E6E6 at the top to #F6F6F6 at the bottom, stretched.
QImage stripBackground();

} // namespace kpcontrols::wintab
