#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace platform {

// The runtime's date: a count of days from 30 December 1899, 0:00, as a
// double. The whole part is the day; the fraction is the time of day, and its
// sign does not change which day is meant: -1.25 is 29 December 1899, 06:00
// (one day before, a quarter day into it), not 28 December 18:00. The runtime
// takes years 1 to 9999.
struct Date {
    double days = 0.0;

    constexpr Date() = default;
    constexpr explicit Date(double d) : days(d) {}
    friend constexpr bool operator==(Date a, Date b) { return a.days == b.days; }
};

struct CivilDate {
    int year = 1899;
    int month = 12;
    int day = 30;
    friend bool operator==(const CivilDate&, const CivilDate&) = default;
};

struct CivilTime {
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// The first and last days the runtime accepts: 1 January 1 and the last
// instant of 31 December 9999.
inline constexpr double kFirstDateDays = -693593.0;
inline constexpr double kLastDateDays = 2958465.99999;

// True when the value lies within years 1 to 9999.
bool isValidDate(double days);

// The date of a year, month and day with roll-over: month 0 is December of the
// year before, month 13 January of the year after, day 0 the last day of the
// month before, and so on for any month and day. Years are taken as written
// (year 5 is the year 5). The result has no time of day. RuntimeError 5 when
// the date falls outside years 1 to 9999.
Date dateSerial(int year, int month, int day);

// The fraction of a day of a time, with roll-over like dateSerial (minute 90
// is 1:30); may reach beyond one day or below zero.
double timeFraction(int hour, int minute, int second);

// A day and a time of day as one date: the time is added away from zero, so
// that a day before 30 December 1899 keeps its time (see Date). RuntimeError 5
// when the result falls outside years 1 to 9999.
Date combine(Date day, double fractionOfDay);

// The date without its time of day.
Date datePart(Date value);
// The time of day as a fraction from 0 to below 1, whatever the date's sign.
double timePart(Date value);

CivilDate civilDate(Date value);
// The time of day, rounded to the nearest second.
CivilTime civilTime(Date value);
int yearOf(Date value);
int monthOf(Date value);
int dayOf(Date value);

// Days on a line without the sign trick: later instants give larger numbers
// (-1.25 gives -0.75). Compare and subtract dates in this form.
double continuousDays(Date value);
Date dateFromContinuousDays(double days);

// To and from Qt's date and time (local time, whole milliseconds).
QDateTime toQDateTime(Date value);
Date fromQDateTime(const QDateTime& dateTime);

// A fixed, locale-free text: "2024-02-29", "15:30:00", or both with a blank
// between; the date alone when there is no time, the time alone on day 0.
QString dateText(Date value);

} // namespace platform

Q_DECLARE_METATYPE(platform::Date)
