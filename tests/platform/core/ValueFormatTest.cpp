/*
 * Checks the format engine. formatNumber, formatDate and formatText apply either a user format of
 * placeholders or a named format. formatValue picks one of them from the kind of value and format
 * it is given, and regionalText turns a value into text with no format at all. Numbers, dates and
 * texts each run from a table of input, format and expected text.
 */
#include "platform/core/DateValue.h"
#include "platform/core/ValueFormat.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace platform;

namespace {

struct NumberCase {
    double value;
    const char* format;
    const char* expected;
};

// Rounding here goes half away from zero, unlike the half-to-even rounding of the whole-number
// conversions. A format of sections separated by ";" picks its section by sign, and the negative
// section shows no minus of its own, so -5 under "0;(0)" gives "(5)".
const NumberCase kNumberCases[] = {
    {1.005, "0.00", "1.00"},          // the binary value lies below the half
    {2.5, "0", "3"},                  // halves go away from zero
    {-2.5, "0", "-3"},
    {1234567.891, "#,##0.00", "1,234,567.89"},
    {0.5, "#.##", ".5"},
    {5, "0.##", "5."},
    {7, "000", "007"},
    {0.256, "0.0%", "25.6%"},
    {1234567, "#,##0,", "1,235"},     // a comma before the end scales by 1000
    {12345, "0.00E+00", "1.23E+04"},
    {0.00012, "0.0E-00", "1.2E-04"},
    {-5, "0;(0)", "(5)"},
    {0, "0;(0);\"zero\"", "zero"},
    {-0.001, "0.00", "0.00"},         // nothing but zeros shows no sign
    {1234.5, "Currency", "$1,234.50"},
    {-1234.5, "Currency", "($1,234.50)"},
    {3.14159, "Fixed", "3.14"},
    {1234.5, "Standard", "1,234.50"},
    {0.125, "Percent", "12.50%"},
    {2, "Yes/No", "Yes"},
    {0, "True/False", "False"},
    {1.5, "General Number", "1.5"},
    {42, "\"No. \"0", "No. 42"},
};

// A date is a count of days since 1899-12-30, which is day 0, and the fraction is the time of day.
// "y" gives the day of the year: 31 + 28 + 15 = 74 for 15 March.
struct DateCase {
    double date;
    const char* format;
    const char* expected;
};

// 45000 is Wednesday 15 March 2023; .75 is 18:00.
const DateCase kDateCases[] = {
    {45000, "yyyy-mm-dd", "2023-03-15"},
    {45000, "d/m/yy", "15/3/23"},
    {45000, "ddd dd mmm", "Wed 15 Mar"},
    {45000, "dddd, mmmm d, yyyy", "Wednesday, March 15, 2023"},
    {45000, "Short Date", "3/15/2023"},
    {45000, "Medium Date", "15-Mar-23"},
    {45000.75, "hh:mm", "18:00"},     // m right after h is the minute
    {45000.75, "h:nn AM/PM", "6:00 PM"},
    {45000.75, "Short Time", "18:00"},
    {45000.25, "h:nn:ss am/pm", "6:00:00 am"},
    {45000, "q", "1"},
    {45000, "y", "74"},
    {45000, "w", "4"},                // Sunday is day 1
    {45000, "ww", "11"},              // the week of 1 January is week 1
    {45000, "General Date", "3/15/2023"},
    {45000.5, "General Date", "3/15/2023 12:00:00 PM"},
    {0, "General Date", "12:00:00 AM"},  // day 0 is no date: its midnight shows as a time
    {0.75, "General Date", "6:00:00 PM"},
    {0, "yyyy-mm-dd", "1899-12-30"},
};

// "@" fills from the right and pads on the left with spaces, unless "!" comes first. "&" adds no
// padding, and characters beyond the placeholders are kept, so "abcdef" under "@@@" stays whole.
struct TextCase {
    const char* text;
    const char* format;
    const char* expected;
};

const TextCase kTextCases[] = {
    {"abc", ">", "ABC"},
    {"ABC", "<", "abc"},
    {"12", "@@@@", "  12"},
    {"12", "!@@@@", "12  "},
    {"12", "&&&&", "12"},
    {"12345", "@@-@@", "123-45"},
    {"abcdef", "@@@", "abcdef"},
};

} // namespace

TEST(ValueFormat, NumbersByUserAndNamedFormats)
{
    for (const auto& c : kNumberCases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.value));
        EXPECT_EQ(formatNumber(c.value, QString::fromUtf8(c.format)).toStdString(), c.expected);
    }
}

TEST(ValueFormat, DatesByUserAndNamedFormats)
{
    for (const auto& c : kDateCases) {
        SCOPED_TRACE(std::string(c.format) + " " + std::to_string(c.date));
        EXPECT_EQ(formatDate(c.date, QString::fromUtf8(c.format)).toStdString(), c.expected);
    }
}

TEST(ValueFormat, TextsByPlaceholders)
{
    for (const auto& c : kTextCases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.text);
        EXPECT_EQ(formatText(QString::fromUtf8(c.text), QString::fromUtf8(c.format)).toStdString(), c.expected);
    }
}

TEST(ValueFormat, ValuesChooseByKindAndFormat)
{
    // A text that reads as a number takes a number format, and "45000" under "yyyy" is read as a
    // day count. A text that reads as a date, such as "2023-03-15" or "Mar 15, 2023 6:00 PM", is
    // parsed as a date. An empty format leaves the text as it is.
    EXPECT_EQ(formatValue(QStringLiteral("1.005"), QStringLiteral("0.00")), QStringLiteral("1.00"));
    EXPECT_EQ(formatValue(QStringLiteral("45000"), QStringLiteral("yyyy")), QStringLiteral("2023"));
    EXPECT_EQ(formatValue(QStringLiteral("abc"), QStringLiteral(">")), QStringLiteral("ABC"));
    EXPECT_EQ(formatValue(QStringLiteral("abc"), QString()), QStringLiteral("abc"));
    EXPECT_EQ(formatValue(QDateTime(QDate(2023, 3, 15), QTime(18, 0)), QStringLiteral("dd.mm.yyyy hh:nn")),
              QStringLiteral("15.03.2023 18:00"));
    EXPECT_EQ(formatValue(12.5, QStringLiteral("0.0")), QStringLiteral("12.5"));
    EXPECT_EQ(formatValue(QStringLiteral("2023-03-15"), QStringLiteral("dd mmm yyyy")), QStringLiteral("15 Mar 2023"));
    EXPECT_EQ(formatValue(QStringLiteral("Mar 15, 2023 6:00 PM"), QStringLiteral("hh:nn")), QStringLiteral("18:00"));
    EXPECT_EQ(formatValue(QVariant::fromValue(Date(45000.75)), QStringLiteral("yyyy-mm-dd hh:nn")),
              QStringLiteral("2023-03-15 18:00"));
}

namespace {

struct RegionalCase {
    const char* name;
    QVariant value;
    const char* expected;
};

// Without a format, doubles show at most 15 significant digits, so 0.1 + 0.2 shows "0.3" and
// 123456789012345678 shows 1.23456789012346E+17. 1e15 and 0.00001 switch to the E form while
// 0.0001 stays fixed. A single shows "1.1" at its own precision. Day 0 shows only its midnight
// time, and a null value or bytes show empty text.
const RegionalCase kRegionalCases[] = {
    {"whole number", QVariant(qint16(-32768)), "-32768"},
    {"big integer", QVariant(qlonglong(40000000000LL)), "40000000000"},
    {"double", QVariant(40.25), "40.25"},
    {"double past 15 digits", QVariant(0.1 + 0.2), "0.3"},
    {"double beyond the fixed range", QVariant(1e15), "1E+15"},
    {"small double", QVariant(0.00001), "1E-05"},
    {"smallest fixed double", QVariant(0.0001), "0.0001"},
    {"large double", QVariant(123456789012345678.0), "1.23456789012346E+17"},
    {"single", QVariant(1.1f), "1.1"},
    {"zero", QVariant(0.0), "0"},
    {"true", QVariant(true), "True"},
    {"false", QVariant(false), "False"},
    {"date", QVariant(QDate(2020, 1, 9)), "1/9/2020"},
    {"time", QVariant(QTime(8, 7, 0)), "8:07:00 AM"},
    {"midnight", QVariant(QTime(0, 0)), "12:00:00 AM"},
    {"time stamp", QVariant(QDateTime(QDate(2024, 5, 2), QTime(15, 0))), "5/2/2024 3:00:00 PM"},
    {"runtime date", QVariant::fromValue(Date(0)), "12:00:00 AM"},
    {"text", QVariant(QStringLiteral("O'Neil")), "O'Neil"},
    {"null", QVariant(), ""},
    {"bytes", QVariant(QByteArray("\x01\x00", 2)), ""},
};

} // namespace

TEST(ValueFormat, RegionalTextsOfValuesWithoutFormat)
{
    for (const auto& c : kRegionalCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(regionalText(c.value).toStdString(), c.expected);
    }
}
