#pragma once

#include <QImage>

namespace kpcontrols {

// The look-up field's designed button pictures, 16 x 16 with a transparent
// ground: a small list sheet for the drop button and a cross for the clear
// button.
QImage dataPickerListPicture();
QImage dataPickerClearPicture();

} // namespace kpcontrols
