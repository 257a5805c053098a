#pragma once

#include "platform/com/DispatchMap.h"

#include <QSize>

#include <optional>

namespace kpcontrols {

// The host's image list as the grid reaches it, late-bound.

// The list's image size in pixels; nothing when no list is set.
std::optional<QSize> imageListSize(const platform::com::ObjectRef& imageList);

// The parent window's scale mode, in which the list takes positions; pixels
// when the list names no parent.
int imageListParentScaleMode(const platform::com::ObjectRef& imageList);

// Draws image `index` (from 1) with the list's own drawing call at (x, y) in
// the parent's scale units into the device that hDC names, in a style (1
// transparent, 2 selected). Whatever the list raises reaches the caller.
void drawListImage(const platform::com::ObjectRef& imageList, qint32 index, qint32 hDC, double x, double y,
                   qint32 style);

} // namespace kpcontrols
