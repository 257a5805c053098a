#pragma once

#include <QString>

namespace kpcontrols {

// The value a date column sorts a cell text by: its date on a continuous
// day line; a text that is not a date (an empty cell too) sorts below every
// date, and all such texts count as equal.
double dateSortKey(const QString& text);

} // namespace kpcontrols
