/*
 * Reads a text as a date or time. The text is trimmed, and any clock time at its end is split off.
 * What remains is matched against a numeric pattern and two month-name patterns, and its fields
 * are checked against the calendar. A found day and time are then combined through dateSerial and
 * timeFraction.
 */
#include "platform/core/DateText.h"

#include "platform/core/RuntimeError.h"

#include <QRegularExpression>

namespace platform {

namespace {

// The defaults are day 0, so a time given alone falls on 30 December 1899.
struct DayParts {
    int year = 1899;
    int month = 12;
    int day = 30;
};

struct TimeParts {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

int monthOfName(const QString& name)
{
    static const char* const kMonths[] = {"january", "february", "march",     "april",   "may",      "june",
                                          "july",    "august",   "september", "october", "november", "december"};
    const QString lower = name.toLower();
    for (int m = 0; m < 12; ++m) {
        const QString full = QString::fromLatin1(kMonths[m]);
        // Full names, three-letter forms and "sept" are accepted, in any case. An unknown name
        // gives 0, which validDay rejects.
        if (lower == full || lower == full.left(3) || (m == 8 && lower == u"sept"))
            return m + 1;
    }
    return 0;
}

int fullYear(const QString& digits)
{
    // Three or four digits are taken as written ("024" is year 24). Two digits pivot at 30: "29"
    // is 2029, "30" is 1930.
    const int year = digits.toInt();
    if (digits.size() > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

bool validDay(const DayParts& d)
{
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1)
        return false;
    // February gains a day in leap years: 29 Feb 2024 passes, 29 Feb 2023 fails.
    const int last = kDays[d.month - 1] + (d.month == 2 && isLeap(d.year) ? 1 : 0);
    return d.day <= last;
}

std::optional<DayParts> readDay(const QString& text)
{
    // The back-reference makes both separators the same, so "2/29-2024" does not match.
    static const QRegularExpression numeric(QStringLiteral("^(\\d{1,4})([/.-])(\\d{1,2})\\2(\\d{1,4})$"));
    static const QRegularExpression dayFirst(
        QStringLiteral("^(\\d{1,2})[\\s-]+([A-Za-z]+)\\.?[\\s,-]+(\\d{1,4})$"));
    static const QRegularExpression monthFirst(
        QStringLiteral("^([A-Za-z]+)\\.?[\\s-]+(\\d{1,2}),?[\\s,-]+(\\d{1,4})$"));

    DayParts d;
    // A day written with its month's name starts with a letter or a digit;
    // a numeric one always with a digit.
    const bool startsWithLetter = text.front().isLetter();
    if (const auto m = startsWithLetter ? QRegularExpressionMatch() : numeric.match(text); m.hasMatch()) {
        const QString first = m.captured(1);
        const int a = first.toInt();
        const int b = m.captured(3).toInt();
        if (first.size() > 2) {
            // A first number of three or four digits gives year-month-day: "2024-02-29" is {2024,
            // 2, 29}. A last field of more than two digits is rejected.
            d = {first.toInt(), b, m.captured(4).toInt()};
            if (m.captured(4).size() > 2)
                return std::nullopt;
        } else {
            d = {fullYear(m.captured(4)), a, b};
            // For "29/2/2024", a=29 and b=2, so month and day swap to 29 February. When both are
            // above 12, validDay rejects the result.
            if (a > 12 && b <= 12)
                std::swap(d.month, d.day);
        }
    } else if (const auto m = dayFirst.match(text); m.hasMatch()) {
        d = {fullYear(m.captured(3)), monthOfName(m.captured(2)), m.captured(1).toInt()};
    } else if (const auto m = monthFirst.match(text); m.hasMatch()) {
        d = {fullYear(m.captured(3)), monthOfName(m.captured(1)), m.captured(2).toInt()};
    } else {
        return std::nullopt;
    }
    if (!validDay(d))
        return std::nullopt;
    return d;
}

// A time at the end of the text; the rest of the text is left in `rest`.
std::optional<TimeParts> readTime(const QString& text, QString& rest)
{
    static const QRegularExpression time(
        QStringLiteral("(?:^|\\s)(\\d{1,2}):(\\d{2})(?::(\\d{2}))?\\s*([AaPp][Mm]?)?$"));
    const auto m = time.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    TimeParts t{m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()};
    const QString meridian = m.captured(4).toUpper();
    if (!meridian.isEmpty()) {
        if (t.hour < 1 || t.hour > 12)
            return std::nullopt;
        // Both "12 AM" and "12" with a plain "A" give hour 0; "12 PM" gives 12 and "3 PM" gives
        // 15. Hour 0 with a meridian is rejected.
        t.hour = t.hour % 12 + (meridian.startsWith(u'P') ? 12 : 0);
    }
    if (t.hour > 23 || t.minute > 59 || t.second > 59)
        return std::nullopt;
    // The pattern needs a blank or the text's start before the hour, so the date text left over
    // never runs into it.
    rest = text.left(m.capturedStart()).trimmed();
    return t;
}

} // namespace

std::optional<Date> dateOfText(const QString& text)
{
    QString dayText = text.trimmed();
    if (dayText.isEmpty())
        return std::nullopt;
    QString rest;
    // Most texts hold no time; the pattern is tried only when one may be there.
    const std::optional<TimeParts> time =
        dayText.contains(u':') ? readTime(dayText, rest) : std::optional<TimeParts>();
    if (time)
        dayText = rest;
    DayParts day;
    if (!dayText.isEmpty()) {
        const auto parsed = readDay(dayText);
        if (!parsed)
            return std::nullopt;
        day = *parsed;
    } else if (!time) {
        return std::nullopt;
    }
    const TimeParts t = time.value_or(TimeParts{});
    // A time alone keeps the default day 0, giving the fraction itself.
    return combine(dateSerial(day.year, day.month, day.day), timeFraction(t.hour, t.minute, t.second));
}

Date textToDate(const QString& text)
{
    if (const auto date = dateOfText(text))
        return *date;
    throw RuntimeError(RuntimeError::TypeMismatch);
}

} // namespace platform
