#pragma once

#include "platform/forms/Constituent.h"

#include <QString>

namespace kpcontrols {

// A class of this library by programmatic identifier ("kpControls4.kpWinTab"),
// public or private, for a control that sites it inside its own window.
// It resolves in this build's class table, so it works whether the library
// is registered or not. RuntimeError 429 for a class the library cannot make.
platform::forms::ConstituentClass constituentClass(const QString& programmaticId);

} // namespace kpcontrols
