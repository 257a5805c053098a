/*
 * Turns a cell text into its day number; a non-date gets negative infinity, below every date.
 */
#include "controls/grid/GridDateKey.h"

#include "platform/core/DateText.h"

#include <limits>

namespace kpcontrols {

double dateSortKey(const QString& text)
{
    const auto date = platform::dateOfText(text);
    return date ? platform::continuousDays(*date) : -std::numeric_limits<double>::infinity();
}

} // namespace kpcontrols
