/*
 * Renders numbers, dates and texts through format strings. A name such as "Fixed" is first mapped
 * to its pattern, the pattern is split into sections at unquoted semicolons, and one section is
 * applied by the number path (analyse, digitsOf, applyNumberSection), the date path (partsOf,
 * applyDateSection) or the text path (formatText). formatValue picks the path from the value's
 * type and from isDateFormat, and regionalText turns a value into text without a format. Dates are
 * serials: whole days from 30 December 1899, the fraction being the time of day.
 */
#include "platform/core/ValueFormat.h"

#include "platform/core/DateText.h"
#include "platform/core/TextNumber.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QTime>
#include <cmath>

namespace platform {

namespace {

const QHash<QString, QString>& namedFormats()
{
    // Built once; the keys are lower case, so a lookup must trim and lower the name first.
    static const QHash<QString, QString> formats = {
        {QStringLiteral("currency"), QStringLiteral("$#,##0.00;($#,##0.00)")},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
        {QStringLiteral("scientific"), QStringLiteral("0.00E+00")},
        {QStringLiteral("long date"), QStringLiteral("dddd, mmmm d, yyyy")},
        {QStringLiteral("medium date"), QStringLiteral("dd-mmm-yy")},
        {QStringLiteral("short date"), QStringLiteral("m/d/yyyy")},
        {QStringLiteral("long time"), QStringLiteral("h:nn:ss AM/PM")},
        {QStringLiteral("medium time"), QStringLiteral("hh:nn AM/PM")},
        {QStringLiteral("short time"), QStringLiteral("hh:nn")},
    };
    return formats;
}

QString named(const QString& format)
{
    // An unknown name comes back unchanged, so a pattern passes through: " Fixed " gives "0.00"
    // and "0.0#" stays "0.0#".
    return namedFormats().value(format.trimmed().toLower(), format);
}

// Splits a format into its sections at the ";" that stand outside quotes.
QStringList sections(const QString& format)
{
    // Starts with one empty section, so a format without ";" is one section and an empty format
    // one empty section; "0;;" gives three, the last two empty.
    QStringList out{QString()};
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == '"')
            quoted = !quoted;
        // Outside quotes a backslash and the character after it stay together, so "\;" does not
        // split; inside quotes a backslash is plain.
        if (c == '\\' && i + 1 < format.size() && !quoted) {
            out.last() += c;
            out.last() += format[++i];
            continue;
        }
        if (c == ';' && !quoted)
            out << QString();
        else
            out.last() += c;
    }
    return out;
}

// ---- Numbers -----------------------------------------------------------

QString generalNumber(double value)
{
    // Fifteen significant digits; in exponent form the letter goes upper case and one zero right
    // after the exponent sign is dropped, so e-05 shows as E-5.
    QString text = QString::number(value, 'g', 15);
    if (text.contains('e'))
        text = text.toUpper().replace(QStringLiteral("E+0"), QStringLiteral("E+")).replace(QStringLiteral("E-0"), QStringLiteral("E-"));
    return text;
}

QString groupThousands(const QString& digits)
{
    QString out;
    for (int i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three:
        // "1234567" gives "1,234,567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

// What analyse finds in one section: integerZeros counts the 0s before the point, decimalDigits
// every placeholder after it, decimalZeros the position of the last 0 after it, and scaleThousands
// the commas that divide by 1000.
struct NumberPattern {
    int integerZeros = 0;
    int decimalZeros = 0;
    int decimalDigits = 0;
    bool grouping = false;
    int scaleThousands = 0;
    bool percent = false;
    bool scientific = false;
    QString exponentSign;  // "+" or "-"
    int exponentZeros = 0;
    bool hasPlaceholder = false;
};

bool isDigitPlaceholder(QChar c)
{
    return c == '0' || c == '#';
}

NumberPattern analyse(const QString& section)
{
    // One pass over the section; quoted text and escaped characters are skipped, and once the
    // exponent marker is seen nothing later counts.
    NumberPattern p;
    bool decimals = false;
    bool quoted = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == '"') {
            quoted = !quoted;
            continue;
        }
        if (quoted)
            continue;
        if (c == '\\') {
            ++i;
            continue;
        }
        if (p.scientific)
            continue;
        if (isDigitPlaceholder(c)) {
            p.hasPlaceholder = true;
            if (decimals) {
                ++p.decimalDigits;
                // Marks the last 0 seen, so "0.#0" always keeps two decimals although its first
                // decimal placeholder is #.
                if (c == '0')
                    p.decimalZeros = p.decimalDigits;
            } else if (c == '0') {
                ++p.integerZeros;
            }
        } else if (c == '.' && !decimals) {
            decimals = true;
        } else if (c == ',' && !decimals) {
            // Commas right before the decimal point (or the end) scale.
            int j = i;
            while (j < section.size() && section[j] == ',')
                ++j;
            // A run of commas scales when it ends the section or stands before the point or a
            // non-placeholder; otherwise it only asks for grouping: "#,##0" groups, "0,," divides
            // by a million.
            const bool scales = j >= section.size() || section[j] == '.' || !isDigitPlaceholder(section[j]);
            if (scales) {
                p.scaleThousands += j - i;
                i = j - 1;
            } else {
                p.grouping = true;
            }
        } else if (c == '%') {
            p.percent = true;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
            p.scientific = true;
            p.exponentSign = section[i + 1];
            for (int j = i + 2; j < section.size() && isDigitPlaceholder(section[j]); ++j)
                if (section[j] == '0')
                    ++p.exponentZeros;
        }
    }
    return p;
}

double roundAway(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // Unlike roundHalfEven, std::round moves halves away from zero: 0.125 to two places gives
    // 12.5, then 13, then 0.13.
    return std::round(value * scale) / scale;
}

// The digits of a value without sign: integer part, fraction and exponent.
struct Digits {
    QString integer;
    QString fraction;
    QString exponent;
};

Digits digitsOf(double magnitude, const NumberPattern& p)
{
    Digits d;
    int exponent = 0;
    if (p.scientific && magnitude != 0) {
        const int integerPlaces = qMax(1, p.integerZeros);
        // The exponent leaves integerPlaces digits before the point: 12345 with "0.00E+00" has
        // floor(log10) 4, so exponent 4 and magnitude 1.2345.
        exponent = static_cast<int>(std::floor(std::log10(magnitude))) - (integerPlaces - 1);
        magnitude /= std::pow(10.0, exponent);
        // When rounding carries into a new digit, as 9.996 to two places does, the exponent rises
        // by one and the magnitude falls by ten, giving 1.00E+01 rather than 10.00E+00.
        if (roundAway(magnitude, p.decimalDigits) >= std::pow(10.0, integerPlaces)) {
            ++exponent;
            magnitude /= 10;
        }
    }
    const double rounded = roundAway(magnitude, p.decimalDigits);
    QString fixed = QString::number(rounded, 'f', p.decimalDigits);
    const int point = fixed.indexOf('.');
    d.integer = point < 0 ? fixed : fixed.left(point);
    d.fraction = point < 0 ? QString() : fixed.mid(point + 1);
    // A lone 0 is dropped so that "#.##" shows ".5" for 0.5; the padding below puts back as many
    // 0s as the pattern asks, so "0.00" shows "0.50".
    if (d.integer == QLatin1String("0"))
        d.integer.clear();
    while (d.integer.size() < p.integerZeros)
        d.integer.prepend('0');
    // Trailing zeros past the last 0 placeholder go: with "0.0#", 1.50 shows as 1.5 and 1.25 stays
    // 1.25.
    while (d.fraction.size() > p.decimalZeros && d.fraction.endsWith('0'))
        d.fraction.chop(1);
    if (p.grouping)
        d.integer = groupThousands(d.integer);
    if (p.scientific) {
        QString e = QString::number(std::abs(exponent));
        while (e.size() < p.exponentZeros)
            e.prepend('0');
        // A negative exponent always shows its minus; a positive one shows a plus only for "E+".
        const QString sign = exponent < 0 ? QStringLiteral("-") : (p.exponentSign == '+' ? QStringLiteral("+") : QString());
        d.exponent = sign + e;
    }
    return d;
}

// Walks a section and puts the digits where its placeholders stand.
QString applyNumberSection(const QString& section, double magnitude)
{
    // Percent multiplies by 100 before the scaling commas divide, and the digits are then worked
    // out once for the whole section.
    const NumberPattern p = analyse(section);
    if (p.percent)
        magnitude *= 100;
    magnitude /= std::pow(1000.0, p.scaleThousands);
    const Digits d = digitsOf(magnitude, p);
    QString out;
    bool integerDone = false;
    bool fractionDone = false;
    bool inFraction = false;
    bool inExponent = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == '"') {
            const int end = section.indexOf('"', i + 1);
            out += section.mid(i + 1, (end < 0 ? section.size() : end) - i - 1);
            i = end < 0 ? section.size() : end;
            continue;
        }
        if (c == '\\') {
            if (i + 1 < section.size())
                out += section[++i];
            continue;
        }
        if (inExponent) {
            if (isDigitPlaceholder(c))
                continue;
            inExponent = false;
            out += c;
            continue;
        }
        if (isDigitPlaceholder(c) || (c == ',' && !inFraction)) {
            // All integer digits go out at the first integer placeholder or comma and all fraction
            // digits at the first placeholder after the point; later placeholders print nothing,
            // and grouping commas come from groupThousands, not from the pattern.
            if (!inFraction && !integerDone) {
                out += d.integer;
                integerDone = true;
            } else if (inFraction && !fractionDone) {
                out += d.fraction;
                fractionDone = true;
            }
            continue;
        }
        if (c == '.' && !inFraction) {
            if (!integerDone) {
                out += d.integer;
                integerDone = true;
            }
            // The point stays even with no digit behind it ("5." for "0.##").
            inFraction = true;
            out += '.';
            continue;
        }
        // E or e followed by + or - writes the marker and the whole exponent, and the sign
        // character is consumed with it.
        if ((c == 'E' || c == 'e') && i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-')) {
            out += c;
            out += d.exponent;
            ++i;
            inExponent = true;
            continue;
        }
        out += c;
    }
    if (!integerDone && p.hasPlaceholder)
        out += d.integer;
    return out;
}

// ---- Dates -------------------------------------------------------------

const QDate kDateBase(1899, 12, 30);

struct DateParts {
    QDate date;
    QTime time;
};

DateParts partsOf(double serial)
{
    // Whole days go toward zero and the fraction's magnitude becomes the time, so -1.25 is 29
    // December 1899 at 6:00.
    const double whole = std::trunc(serial);
    double fraction = std::abs(serial - whole);
    int seconds = static_cast<int>(std::lround(fraction * 86400.0));
    qint64 days = static_cast<qint64>(whole);
    // A fraction that rounds to a full day, such as 0.999999, carries into the next day away from
    // zero and leaves midnight.
    if (seconds >= 86400) {
        seconds -= 86400;
        days += serial < 0 ? -1 : 1;
    }
    return {kDateBase.addDays(days), QTime(0, 0).addSecs(seconds)};
}

int weekOfYear(const QDate& date, int firstDayOfWeek)
{
    // Week 1 holds 1 January; weeks start on firstDayOfWeek (1 Sunday).
    const QDate first(date.year(), 1, 1);
    // Qt numbers Monday 1 to Sunday 7; this maps Sunday to 1 and Saturday to 7.
    const int firstWeekday = first.dayOfWeek() % 7 + 1; // 1 Sunday .. 7 Saturday
    const int offset = (firstWeekday - firstDayOfWeek + 7) % 7;
    // offset counts the days from the week's start to 1 January: with 1 January a Wednesday and
    // weeks from Sunday, offset is 3 and 5 January falls in week 2.
    return (date.dayOfYear() - 1 + offset) / 7 + 1;
}

int weekday(const QDate& date, int firstDayOfWeek)
{
    const int sundayBased = date.dayOfWeek() % 7 + 1;
    // A Monday with weeks starting on Monday (2) gives (2 - 2 + 7) % 7 + 1 = 1.
    return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

bool startsWithAt(const QString& s, int i, const char* token)
{
    return s.mid(i, int(qstrlen(token))).compare(QLatin1String(token), Qt::CaseInsensitive) == 0;
}

QString applyDateSection(const QString& format, const DateParts& v, int firstDayOfWeek, int firstWeekOfYear);

QString generalDate(const DateParts& v, int fdw, int fwy)
{
    // Midnight counts as no time and 30 December 1899 as no date: serial 0.5 shows "12:00:00 PM"
    // and 45000 shows only its date.
    const bool hasTime = v.time != QTime(0, 0);
    const bool hasDate = v.date != kDateBase;
    if (hasDate && hasTime)
        return applyDateSection(QStringLiteral("m/d/yyyy h:nn:ss AM/PM"), v, fdw, fwy);
    // Day 0 is no date at all: its midnight shows as a time, as any time
    // on day 0 does.
    if (hasTime || !hasDate)
        return applyDateSection(QStringLiteral("h:nn:ss AM/PM"), v, fdw, fwy);
    return applyDateSection(QStringLiteral("m/d/yyyy"), v, fdw, fwy);
}

// Whether an "m" at position i is a minute: right after an hour token,
// ignoring separators and literals in between.
bool minuteAfterHour(const QString& s, int i)
{
    // Walks back to the nearest date or time letter; only an h makes this m a minute, so "h:mm"
    // gives minutes and "mm/dd" a month.
    for (int j = i - 1; j >= 0; --j) {
        const QChar c = s[j].toLower();
        if (c == 'h')
            return true;
        if (c == 'd' || c == 'y' || c == 'm' || c == 'w' || c == 'q' || c == 's' || c == 'n')
            return false;
    }
    return false;
}

QString applyDateSection(const QString& s, const DateParts& v, int fdw, int fwy)
{
    Q_UNUSED(fwy);
    // A fixed US English locale keeps day and month names the same on every system.
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    // An AM/PM, A/P or AMPM anywhere in the section puts every hour in it on the 12-hour clock: 0
    // shows 12 and 13 shows 1.
    const bool twelveHour = s.contains(QLatin1String("AM/PM"), Qt::CaseInsensitive) ||
                            s.contains(QLatin1String("A/P"), Qt::CaseInsensitive) ||
                            s.contains(QLatin1String("AMPM"), Qt::CaseInsensitive);
    int hour = v.time.hour();
    if (twelveHour) {
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    QString out;
    for (int i = 0; i < s.size();) {
        const QChar ch = s[i];
        const QChar lower = ch.toLower();
        auto run = [&](QChar t) {
            int n = 0;
            while (i + n < s.size() && s[i + n].toLower() == t)
                ++n;
            return n;
        };
        if (ch == '"') {
            const int end = s.indexOf('"', i + 1);
            out += s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1);
            i = end < 0 ? s.size() : end + 1;
        } else if (ch == '\\') {
            if (i + 1 < s.size())
                out += s[i + 1];
            i += 2;
        } else if (startsWithAt(s, i, "AM/PM") || startsWithAt(s, i, "AMPM")) {
            // The case of the marker's first letter sets the case of the output: "am/pm" gives
            // "am" or "pm".
            const bool upper = s[i].isUpper();
            QString t = v.time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            out += upper ? t : t.toLower();
            i += startsWithAt(s, i, "AM/PM") ? 5 : 4;
        } else if (startsWithAt(s, i, "A/P")) {
            const bool upper = s[i].isUpper();
            const QString t = v.time.hour() < 12 ? QStringLiteral("A") : QStringLiteral("P");
            out += upper ? t : t.toLower();
            i += 3;
        } else if (lower == 'c') {
            out += generalDate(v, fdw, fwy);
            ++i;
        } else if (lower == 'd') {
            const int n = run('d');
            // d is the day, dd two digits, ddd and dddd the short and long day name, ddddd the
            // short date and longer runs the long date.
            if (n == 1)
                out += QString::number(v.date.day());
            else if (n == 2)
                out += twoDigits(v.date.day());
            else if (n == 3)
                out += c.dayName(v.date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += c.dayName(v.date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += applyDateSection(namedFormats().value(QStringLiteral("short date")), v, fdw, fwy);
            else
                out += applyDateSection(namedFormats().value(QStringLiteral("long date")), v, fdw, fwy);
            i += n;
        } else if (lower == 'w') {
            const int n = run('w');
            // A single w is the weekday number; ww and longer runs give the week of the year.
            out += QString::number(n == 1 ? weekday(v.date, fdw) : weekOfYear(v.date, fdw));
            i += n;
        } else if (lower == 'm') {
            const int n = run('m');
            if (n <= 2 && minuteAfterHour(s, i))
                out += n == 1 ? QString::number(v.time.minute()) : twoDigits(v.time.minute());
            else if (n == 1)
                out += QString::number(v.date.month());
            else if (n == 2)
                out += twoDigits(v.date.month());
            else if (n == 3)
                out += c.monthName(v.date.month(), QLocale::ShortFormat);
            else
                out += c.monthName(v.date.month(), QLocale::LongFormat);
            i += n;
        } else if (lower == 'q') {
            out += QString::number((v.date.month() - 1) / 3 + 1);
            ++i;
        } else if (lower == 'y') {
            const int n = run('y');
            // y alone is the day of the year, yy the year's last two digits and any longer run the
            // full year.
            if (n == 1)
                out += QString::number(v.date.dayOfYear());
            else if (n == 2)
                out += twoDigits(v.date.year() % 100);
            else
                out += QString::number(v.date.year());
            i += n;
        } else if (lower == 'h') {
            const int n = run('h');
            out += n == 1 ? QString::number(hour) : twoDigits(hour);
            i += n;
        } else if (lower == 'n') {
            const int n = run('n');
            out += n == 1 ? QString::number(v.time.minute()) : twoDigits(v.time.minute());
            i += n;
        } else if (lower == 's') {
            const int n = run('s');
            out += n == 1 ? QString::number(v.time.second()) : twoDigits(v.time.second());
            i += n;
        } else if (lower == 't' && run('t') >= 5) {
            out += applyDateSection(namedFormats().value(QStringLiteral("long time")), v, fdw, fwy);
            i += run('t');
        } else {
            out += ch;
            ++i;
        }
    }
    return out;
}

} // namespace

bool isDateFormat(const QString& format)
{
    // Named date and time names decide at once and other named formats are numbers; otherwise the
    // first unquoted, unescaped 0 or # means a number and the first date letter a date: "$#,##0"
    // is a number, "mmm yy" a date.
    const QString f = format.trimmed().toLower();
    if (f == QLatin1String("general date") || f.endsWith(QLatin1String(" date")) || f.endsWith(QLatin1String(" time")))
        return true;
    if (namedFormats().contains(f))
        return false;
    bool quoted = false;
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\\')
            ++i;
        else if (c == '0' || c == '#')
            return false;
        else if (QStringLiteral("dmyhnswqc").contains(c))
            return true;
    }
    return false;
}

QString formatNumber(double value, const QString& format)
{
    // The name is resolved first; yes/no, true/false and on/off then test only whether the value
    // is 0.
    const QString f = named(format);
    const QString key = f.trimmed().toLower();
    if (f.isEmpty() || key == QLatin1String("general number"))
        return generalNumber(value);
    if (key == QLatin1String("yes/no"))
        return value != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    if (key == QLatin1String("true/false"))
        return value != 0 ? QStringLiteral("True") : QStringLiteral("False");
    if (key == QLatin1String("on/off"))
        return value != 0 ? QStringLiteral("On") : QStringLiteral("Off");
    // Tested on the format as given, so a date name such as "Short Date" is still recognised and
    // passed on unchanged.
    if (isDateFormat(format))
        return formatDate(value, format);
    const QStringList parts = sections(f);
    // A negative value takes the second section, fed its magnitude with no minus added, so "0;(0)"
    // shows -5 as "(5)"; zero takes the third; an empty section falls back to the first.
    if (value < 0 && parts.size() >= 2 && !parts[1].isEmpty())
        return applyNumberSection(parts[1], -value);
    if (value == 0 && parts.size() >= 3 && !parts[2].isEmpty())
        return applyNumberSection(parts[2], 0);
    const QString text = applyNumberSection(parts[0], std::abs(value));
    // A negative value that rounds to nothing but zeros loses its sign.
    bool allZero = true;
    for (QChar c : text)
        if (c.isDigit() && c != '0')
            allZero = false;
    // For example -0.004 with "0.00" gives "0.00", not "-0.00".
    return value < 0 && !allZero ? QStringLiteral("-") + text : text;
}

QString formatDate(double date, const QString& format, int firstDayOfWeek, int firstWeekOfYear)
{
    const DateParts parts = partsOf(date);
    const QString key = format.trimmed().toLower();
    if (format.isEmpty() || key == QLatin1String("general date"))
        return generalDate(parts, firstDayOfWeek, firstWeekOfYear);
    return applyDateSection(sections(named(format)).value(0), parts, firstDayOfWeek, firstWeekOfYear);
}

QString formatText(const QString& text, const QString& format)
{
    QString f = sections(format).value(0);
    bool lower = false, upper = false, leftToRight = false;
    QString pattern;
    // The flag characters are taken out wherever they stand, even inside quotes; what remains is
    // the pattern.
    for (QChar c : f) {
        if (c == '<')
            lower = true;
        else if (c == '>')
            upper = true;
        else if (c == '!')
            leftToRight = true;
        else
            pattern += c;
    }
    QString value = lower ? text.toLower() : (upper ? text.toUpper() : text);
    int holes = 0;
    for (QChar c : pattern)
        if (c == '@' || c == '&')
            ++holes;
    if (holes == 0)
        return pattern.isEmpty() ? value : pattern;
    // Characters fill the placeholders from the right (from the left with
    // "!"); characters beyond the placeholders go with the first one (last).
    QString out;
    const int spare = qMax(0, int(value.size()) - holes);
    int next = 0;
    int slot = 0;
    for (QChar c : pattern) {
        if (c != '@' && c != '&') {
            out += c;
            continue;
        }
        // missing counts the placeholders left without a character; an unfilled @ prints a space
        // and an unfilled & nothing: "@@@@" with "ab" gives "  ab", and with "!" gives "ab  ".
        const int missing = holes - int(value.size());
        const bool filled = leftToRight ? slot < value.size() : slot >= missing;
        if (!filled) {
            if (c == '@')
                out += ' ';
        } else {
            // Right to left, the first filled placeholder also takes the surplus: "@@" with "abcd"
            // puts "abc" in the first and "d" in the second.
            if (!leftToRight && slot == qMax(0, missing) && spare > 0) {
                out += value.mid(next, spare + 1);
                next += spare + 1;
            } else {
                out += value.mid(next, 1);
                ++next;
            }
        }
        ++slot;
    }
    if (leftToRight && next < value.size())
        out += value.mid(next);
    return out;
}

namespace {

QString formatNumberOrDate(double number, const QString& format, int firstDayOfWeek, int firstWeekOfYear)
{
    return isDateFormat(format) ? formatDate(number, format, firstDayOfWeek, firstWeekOfYear)
                                : formatNumber(number, format);
}

} // namespace

QString formatValue(const Variant& value, const QString& format, int firstDayOfWeek, int firstWeekOfYear)
{
    if (format.isEmpty())
        return value.toString();
    const int type = value.typeId();
    if (type == QMetaType::QDateTime || type == QMetaType::QDate) {
        const QDateTime at = value.toDateTime();
        // Whole days from the base plus the time as a fraction of a day: noon adds 0.5.
        const double serial = kDateBase.daysTo(at.date()) + at.time().msecsSinceStartOfDay() / 86400000.0;
        return formatDate(serial, format, firstDayOfWeek, firstWeekOfYear);
    }
    if (type == QMetaType::fromType<Date>().id())
        return formatNumberOrDate(value.value<Date>().days, format, firstDayOfWeek, firstWeekOfYear);
    if (type == QMetaType::QString) {
        const QString text = value.toString();
        // A text that reads as a date is the date; other texts that are no
        // number keep to the text placeholders.
        if (!isNumericText(text)) {
            if (const std::optional<Date> date = dateOfText(text))
                return formatNumberOrDate(date->days, format, firstDayOfWeek, firstWeekOfYear);
            return formatText(text, format);
        }
        const double number = numberOfText(text);
        // A numeric text with a date format is a serial: "1" with "yyyy-mm-dd" gives "1899-12-31".
        return isDateFormat(format) ? formatDate(number, format, firstDayOfWeek, firstWeekOfYear)
                                    : formatNumber(number, format);
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // A value that yields no number keeps to the text placeholders.
    if (!ok)
        return formatText(value.toString(), format);
    return isDateFormat(format) ? formatDate(number, format, firstDayOfWeek, firstWeekOfYear) : formatNumber(number, format);
}

} // namespace platform

namespace platform {

namespace {

// Significant digits as the runtime prints them, with its upper-case
// exponent of at least two digits.
QString significantDigits(double value, int digits)
{
    return QString::number(value, 'g', digits).replace(u'e', u'E');
}

double serialOf(const QDateTime& at)
{
    return kDateBase.daysTo(at.date()) + at.time().msecsSinceStartOfDay() / 86400000.0;
}

} // namespace

QString regionalText(const Variant& value)
{
    // A null value gives an empty text, as does any type not handled below.
    if (value.isNull())
        return {};
    const QString generalDate = QStringLiteral("General Date");
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QString::number(value.toULongLong());
    case QMetaType::Float:
        return significantDigits(value.toFloat(), 7);
    case QMetaType::Double:
        return significantDigits(value.toDouble(), 15);
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QDate:
        // A QDate is whole days, so it shows as a date alone, except 30 December 1899, which shows
        // as "12:00:00 AM".
        return formatDate(kDateBase.daysTo(value.toDate()), generalDate);
    case QMetaType::QTime:
        // A time alone lies on day 0 and shows as a time: 6:00 gives "6:00:00 AM".
        return formatDate(value.toTime().msecsSinceStartOfDay() / 86400000.0, generalDate);
    case QMetaType::QDateTime:
        return formatDate(serialOf(value.toDateTime()), generalDate);
    default:
        break;
    }
    if (value.typeId() == qMetaTypeId<Date>())
        return formatDate(value.value<Date>().days, generalDate);
    return {};
}

} // namespace platform
