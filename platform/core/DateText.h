#pragma once

#include "platform/core/DateValue.h"

#include <QString>

#include <optional>

namespace platform {

// The runtime's reading of a text as a date, fixed to English (United
// States) conventions so that it does not depend on the machine:
//   numeric dates  "2/29/2024", "2-29-24", "2024-02-29", "2024/2/29"
//                  (month first; a first number above 12 with a second up
//                  to 12 is read day first; four digits first are the year);
//   month names    "29 Feb 2024", "29-Feb-2024", "Feb 29, 2024", "February 29 2024";
//   a time         "15:30", "3:30:15 PM", alone (day 0) or after a date.
// Two-digit years 0-29 are 2000-2029, 30-99 are 1930-1999. Blanks around
// the text are ignored. Nothing when the text is not such a date or names
// a day that does not exist.
std::optional<Date> dateOfText(const QString& text);

// The same, raising RuntimeError 13 (type mismatch) for a text that is not
// a date, as the runtime's conversion does.
Date textToDate(const QString& text);

} // namespace platform
