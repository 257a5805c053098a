/*
 * Checks the reading of date and time text. dateOfText returns an empty optional when the text is
 * not a day, and textToDate raises RuntimeError 13 for the same texts. Accepted forms include
 * numeric dates separated by slash, dash or dot, year-first order, full and abbreviated month
 * names and a time after or instead of the date. Results are compared through civilDate and
 * civilTime.
 */
#include "platform/core/DateText.h"

#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* text;
    int year, month, day, hour, minute, second;
};

TEST(DateText, ReadsNumericNamedAndTimedDates)
{
    // Two-digit years 99, 29 and 24 read as 1999, 2029 and 2024. A time alone carries the date
    // 1899-12-30.
    const DateCase cases[] = {
        {"2/29/2024", 2024, 2, 29, 0, 0, 0},
        {"  12-31-99 ", 1999, 12, 31, 0, 0, 0},
        {"1.5.29", 2029, 1, 5, 0, 0, 0},
        {"2024-02-29", 2024, 2, 29, 0, 0, 0},
        {"25/12/2020", 2020, 12, 25, 0, 0, 0}, // a first number above 12 is the day
        {"29 Feb 2024", 2024, 2, 29, 0, 0, 0},
        {"29-feb-24", 2024, 2, 29, 0, 0, 0},
        {"February 29, 2024", 2024, 2, 29, 0, 0, 0},
        {"Sept 3 1901", 1901, 9, 3, 0, 0, 0},
        {"1/1/100", 100, 1, 1, 0, 0, 0},
        {"2024-02-29 15:30", 2024, 2, 29, 15, 30, 0},
        {"3/4/2021 3:05:09 PM", 2021, 3, 4, 15, 5, 9},
        {"12:00 AM", 1899, 12, 30, 0, 0, 0},
        {"23:59:59", 1899, 12, 30, 23, 59, 59},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto date = platform::dateOfText(QString::fromLatin1(c.text));
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(platform::civilDate(*date), (platform::CivilDate{c.year, c.month, c.day}));
        EXPECT_EQ(platform::civilTime(*date), (platform::CivilTime{c.hour, c.minute, c.second}));
    }
}

TEST(DateText, RefusesWhatIsNotADay)
{
    // The texts cover blanks, words, a bare number, days a month lacks (2/30, and 2/29 in a
    // non-leap year), bad months, a year past 9999, hour 25, 13 PM, a missing year and trailing
    // junk.
    for (const char* text : {"", "   ", "abc", "45000", "2/30/2024", "2/29/2023", "13/13/2020", "0/1/2020",
                             "1/1/10000", "Foo 3 2020", "25:00", "13:00 PM", "1/2", "2024-02-29 x"}) {
        SCOPED_TRACE(text);
        // Both entry points are checked on each text, so they must agree on what they refuse.
        EXPECT_FALSE(platform::dateOfText(QString::fromLatin1(text)).has_value());
        try {
            platform::textToDate(QString::fromLatin1(text));
            ADD_FAILURE() << "no error";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), 13);
        }
    }
}

} // namespace
