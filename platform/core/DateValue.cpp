/*
 * Converts between the runtime's signed day count and calendar fields. Calendar days are counted
 * from 1 March of year 0, shifted so that 30 December 1899 is day 0. continuousDays and
 * dateFromContinuousDays turn the signed-fraction form into a plain line and back, and combine and
 * fromQDateTime go through that line. Out-of-range results raise RuntimeError.
 */
#include "platform/core/DateValue.h"

#include "platform/core/RuntimeError.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;

long long floorDiv(long long a, long long b)
{
    // Rounds towards minus infinity: floorDiv(-1, 400) is -1, where plain division gives 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Days from 1 March of year 0 of the proleptic Gregorian calendar; the
// calendar's leap day then falls at the end of each 400-year era's years.
long long daysFromCivil(long long year, int month, int day)
{
    // January and February count as months 10 and 11 of the year before, so each leap day falls
    // last. (153*m+2)/5 gives the days before a shifted month: April (m=1) gives 31.
    year -= month <= 2;
    const long long era = floorDiv(year, 400);
    const long long yearOfEra = year - era * 400;
    const int shiftedMonth = month > 2 ? month - 3 : month + 9;
    const long long dayOfYear = (153 * shiftedMonth + 2) / 5 + day - 1;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra;
}

CivilDate civilFromDays(long long days)
{
    const long long era = floorDiv(days, 146097);
    const long long dayOfEra = days - era * 146097;
    // The divisions by 1460, 36524 and 146096 take out the leap days before dividing by 365.
    const long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shiftedMonth = int((5 * dayOfYear + 2) / 153);
    const int day = int(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    const int month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {int(yearOfEra + era * 400 + (month <= 2)), month, day};
}

// The offset that makes 30 December 1899 day 0.
const long long kDayZero = daysFromCivil(1899, 12, 30);

[[noreturn]] void raiseInvalidDate()
{
    throw RuntimeError(RuntimeError::InvalidProcedureCall);
}

} // namespace

bool isValidDate(double days)
{
    // The lower bound sits nearly a day below the first day because times on a negative day lie
    // further from zero: -693593.5 is 1 January 1 at 12:00.
    return std::isfinite(days) && days >= kFirstDateDays - 0.99999 && days <= kLastDateDays;
}

Date dateSerial(int year, int month, int day)
{
    // Folding the month into a year count handles roll-over. Year 2024 with month 13 becomes
    // January 2025, and month 0 becomes December 2023. A day of 0 then steps back to the month
    // before.
    const long long monthIndex = (long long)year * 12 + (month - 1);
    const long long firstOfMonth = daysFromCivil(floorDiv(monthIndex, 12), int(monthIndex - floorDiv(monthIndex, 12) * 12) + 1, 1);
    const double days = double(firstOfMonth - kDayZero + (day - 1LL));
    if (!(days >= kFirstDateDays && days <= kLastDateDays))
        raiseInvalidDate();
    return Date(days);
}

double timeFraction(int hour, int minute, int second)
{
    return (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
}

Date combine(Date day, double fractionOfDay)
{
    // The day is whole, so the time is added on the continuous line and mapped back. Day -1 plus
    // 0.25 gives -0.75, which becomes -1.25.
    return dateFromContinuousDays(continuousDays(datePart(day)) + fractionOfDay);
}

Date datePart(Date value)
{
    return Date(std::trunc(value.days));
}

double timePart(Date value)
{
    return std::fabs(value.days - std::trunc(value.days));
}

CivilDate civilDate(Date value)
{
    return civilFromDays((long long)std::trunc(value.days) + kDayZero);
}

CivilTime civilTime(Date value)
{
    const long long seconds = std::llround(timePart(value) * 86400.0);
    // A time a hair before midnight rounds to the end of the day, shown as 0:00.
    const int inDay = int(seconds % 86400);
    return {inDay / 3600, inDay / 60 % 60, inDay % 60};
}

int yearOf(Date value)
{
    return civilDate(value).year;
}

int monthOf(Date value)
{
    return civilDate(value).month;
}

int dayOf(Date value)
{
    return civilDate(value).day;
}

double continuousDays(Date value)
{
    const double whole = std::trunc(value.days);
    // -1.25 gives -1 + 0.25 = -0.75. -0.25 gives 0.25, the same instant as 0.25.
    return whole < 0 || (whole == 0 && value.days < 0) ? whole + timePart(value) : value.days;
}

Date dateFromContinuousDays(double days)
{
    const double whole = std::floor(days);
    // The inverse of continuousDays: -0.75 has floor -1 and becomes -1 - 0.25 = -1.25.
    const Date result(whole >= 0 ? days : whole - (days - whole));
    if (!isValidDate(result.days))
        raiseInvalidDate();
    return result;
}

QDateTime toQDateTime(Date value)
{
    const CivilDate date = civilDate(value);
    // The cap keeps a time rounding up to a whole day inside that day.
    const int ms = int(std::min<long long>(std::llround(timePart(value) * kMillisecondsPerDay), 86399999));
    return QDateTime(QDate(date.year, date.month, date.day), QTime::fromMSecsSinceStartOfDay(ms));
}

Date fromQDateTime(const QDateTime& dateTime)
{
    const QDate date = dateTime.date();
    const Date day = dateSerial(date.year(), date.month(), date.day());
    // dateSerial raises for a Qt date outside years 1 to 9999.
    return combine(day, dateTime.time().msecsSinceStartOfDay() / kMillisecondsPerDay);
}

QString dateText(Date value)
{
    const CivilDate date = civilDate(value);
    const CivilTime time = civilTime(value);
    const QString day = QStringLiteral("%1-%2-%3")
                            .arg(date.year, 4, 10, QLatin1Char('0'))
                            .arg(date.month, 2, 10, QLatin1Char('0'))
                            .arg(date.day, 2, 10, QLatin1Char('0'));
    const QString clock = QStringLiteral("%1:%2:%3")
                              .arg(time.hour, 2, 10, QLatin1Char('0'))
                              .arg(time.minute, 2, 10, QLatin1Char('0'))
                              .arg(time.second, 2, 10, QLatin1Char('0'));
    // The check uses the rounded seconds, so a time under half a second shows the date alone.
    const bool hasTime = time != CivilTime{};
    if (datePart(value).days == 0 && hasTime)
        return clock;
    return hasTime ? day + QLatin1Char(' ') + clock : day;
}

} // namespace platform
