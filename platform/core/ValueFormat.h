#pragma once

#include "platform/core/Variant.h"

#include <QString>

namespace platform {

// The runtime's value formatter: shows a number, a date or a text by a named
// format ("Fixed", "Short Date", "Yes/No", ...) or a user-defined one made
// of placeholders:
// - numbers: 0 (a digit, zero when missing), # (a digit when there is one),
//   "." decimal point, "," thousands separator (scaling by 1000 right before
//   the decimal point), % (times 100), E+ E- e+ e- (scientific), up to four
//   sections "positive;negative;zero;null";
// - dates and times: d dd ddd dddd ddddd dddddd, w ww, m mm mmm mmmm, q, y
//   yy yyyy, h hh, n nn (m right after h is the minute too), s ss, ttttt, c,
//   AM/PM am/pm A/P a/p AMPM, "/" and ":";
// - texts: @ (a character or a blank), & (a character or nothing), <
//   (lower case), > (upper case), ! (fill from the left);
// "quoted text" and \x stand for themselves everywhere.
// Dates are day numbers from 30 December 1899 with the time as the
// fraction. firstDayOfWeek 1 is Sunday (up to 7, Saturday); firstWeekOfYear
// 1 is the week that holds 1 January.
QString formatNumber(double value, const QString& format);
QString formatDate(double date, const QString& format, int firstDayOfWeek = 1, int firstWeekOfYear = 1);
QString formatText(const QString& text, const QString& format);

// True when a user-defined or named format shows dates or times rather than
// numbers.
bool isDateFormat(const QString& format);

// A value by its kind: numbers, dates and texts that read as either by
// formatNumber, or by formatDate when the format is a date format; other
// texts by formatText; an empty format gives the value's text.
QString formatValue(const Variant& value, const QString& format, int firstDayOfWeek = 1, int firstWeekOfYear = 1);

// A value as the runtime turns it into text with no format, under the fixed
// regional settings (English, United States) that keep texts alike on every
// machine: whole numbers as they are; others to 15 significant digits (7 for
// singles), "." as the decimal point, no grouping, "1E+15" and "1E-05" past
// the fixed range; Booleans "True" and "False"; dates, Qt dates and times in
// the General Date form; texts as they are; Empty and Null as "". A value of
// any other kind (bytes, say) has no such text and gives "".
QString regionalText(const Variant& value);

} // namespace platform
