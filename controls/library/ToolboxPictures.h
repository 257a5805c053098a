#pragma once

#include <QImage>

#include <vector>

namespace kpcontrols {

inline constexpr int kToolboxPictureWidth = 16;
inline constexpr int kToolboxPictureHeight = 15;

// The toolbox picture of a resource id (30000 to 30014, one per public
// control class as the type library's class table gives): 16 x 15 pixels
// in 16 colours, an indexed image with a 16-entry colour table. A null image
// for any other id.
QImage toolboxPicture(int resourceId);

// The resource ids that have a picture, ascending.
std::vector<int> toolboxPictureIds();

} // namespace kpcontrols
