#pragma once

#include <QString>

namespace ostrel {

// The title of the program's message boxes, and its version as the maker's
// web site states versions.
inline const QString kApplicationTitle = QStringLiteral("Ostrel 4.0");
inline const QString kProgramVersion = QStringLiteral("V4.00");

} // namespace ostrel
