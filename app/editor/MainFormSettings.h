#pragma once

#include "platform/forms/PropertyBag.h"

#include <QImage>
#include <QString>

namespace ostrel {

// The stored settings of the library controls on the main window, as the
// form records them: what each instance reads when the window loads it.
// Extents are in twips.
namespace MainFormSettings {

// A toolbar or zoom button: caption (none for the zoom buttons), picture
// and the picture it shows while disabled.
platform::PropertyBag toolButton(const QString& caption, const QImage& picture, const QImage& disabled,
                                 double width, double height);

// A caption strip: white bold Verdana on the blue to light grey gradient,
// 375 twips high.
platform::PropertyBag captionStrip(const QString& caption, double width);
inline constexpr double kCaptionStripHeight = 375;

// A side-bar panel that keeps at least 180 pixels of width.
platform::PropertyBag sidePanel(double width, double height);

// The palette's side tab "Components ". Its MaxHeight lies below its own
// height, so a click on its caption never folds the palette away.
platform::PropertyBag paletteTab(double width, double height);

} // namespace MainFormSettings

} // namespace ostrel
