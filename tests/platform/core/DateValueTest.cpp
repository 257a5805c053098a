/*
 * Checks the Date value: a double counting days from 1899-12-30, whose fraction is the time of
 * day. dateSerial rolls out-of-range months and days into neighbouring months and years, then
 * raises RuntimeError 5 if the result leaves years 1 to 9999. For negative counts the time
 * fraction is added away from zero. continuousDays gives a form on a straight number line, and
 * dateFromContinuousDays maps it back. Conversion to and from QDateTime keeps both date and time.
 */
#include "platform/core/DateValue.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Returns 0 when f completes, so an expected error number fails if nothing was thrown.
int errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& error) {
        return error.number();
    }
    return 0;
}

} // namespace

TEST(DateValue, SerialRollsOverMonthsAndDays)
{
    struct Case {
        int year, month, day;
        CivilDate expected;
        double days;
    };
    // Rolling happens before the range check, so 10000-1-0 becomes 9999-12-31 and is accepted.
    // Likewise 2024-13-1 moves to 2025-01-01, serial 45658.
    const Case cases[] = {
        {1899, 12, 30, {1899, 12, 30}, 0},
        {1899, 12, 29, {1899, 12, 29}, -1},
        {1900, 1, 1, {1900, 1, 1}, 2},
        {1900, 3, 1, {1900, 3, 1}, 61}, // 1900 has no 29 February
        {2024, 2, 29, {2024, 2, 29}, 45351},
        {2024, 0, 1, {2023, 12, 1}, 45261},   // month 0: December before
        {2024, 13, 1, {2025, 1, 1}, 45658},   // month 13: January after
        {2024, 3, 0, {2024, 2, 29}, 45351},   // day 0: last day of the month before
        {2023, 3, 0, {2023, 2, 28}, 44985},
        {2025, 1, 0, {2024, 12, 31}, 45657},
        {2024, -11, 1, {2023, 1, 1}, 44927},
        {2024, 1, 366, {2024, 12, 31}, 45657},
        {1, 1, 1, {1, 1, 1}, -693593},        // years as written
        {9999, 12, 31, {9999, 12, 31}, 2958465},
        {10000, 1, 0, {9999, 12, 31}, 2958465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        const Date date = dateSerial(c.year, c.month, c.day);
        EXPECT_EQ(date.days, c.days);
        EXPECT_EQ(civilDate(date), c.expected);
    }
}

TEST(DateValue, SerialOutsideYearsOneTo9999IsInvalid)
{
    // The first two roll past 9999-12-31 and the last two fall before 0001-01-01, so each raises
    // 5.
    for (const auto& [year, month, day] : {std::tuple{10000, 1, 1}, {9999, 13, 1}, {1, 1, 0}, {0, 12, 31}}) {
        SCOPED_TRACE(testing::Message() << year << "-" << month << "-" << day);
        EXPECT_EQ(errorNumber([&] { dateSerial(year, month, day); }), 5);
    }
}

TEST(DateValue, NegativeDayCountsKeepTheirTimeOfDay)
{
    struct Case {
        double days;
        CivilDate date;
        CivilTime time;
        double dayPart;
        double continuous;
        double normal; // the form the continuous count gives back
        const char* text;
    };
    // −1.25 is day −1 plus a quarter day, so it reads 1899-12-29 06:00, and on a continuous line
    // that moment is −0.75. −0.5 has day part 0 and reads as 12:00 on day 0; its continuous 0.5
    // comes back as 0.5. dateText drops the date on day 0 and the time at midnight.
    const Case cases[] = {
        {-1.25, {1899, 12, 29}, {6, 0, 0}, -1, -0.75, -1.25, "1899-12-29 06:00:00"},
        {-0.5, {1899, 12, 30}, {12, 0, 0}, 0, 0.5, 0.5, "12:00:00"},
        {0.5, {1899, 12, 30}, {12, 0, 0}, 0, 0.5, 0.5, "12:00:00"},
        {-2, {1899, 12, 28}, {0, 0, 0}, -2, -2, -2, "1899-12-28"},
        {45351.6458333333, {2024, 2, 29}, {15, 30, 0}, 45351, 45351.6458333333, 45351.6458333333,
         "2024-02-29 15:30:00"},
        {2.99999999, {1900, 1, 1}, {0, 0, 0}, 2, 2.99999999, 2.99999999, "1900-01-01"}, // a hair before midnight
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        const Date date(c.days);
        EXPECT_EQ(civilDate(date), c.date);
        EXPECT_EQ(civilTime(date), c.time);
        EXPECT_EQ(datePart(date).days, c.dayPart);
        EXPECT_NEAR(continuousDays(date), c.continuous, 1e-9);
        // A round trip through the continuous form returns the normal encoding, which differs from
        // the input only for −0.5.
        EXPECT_NEAR(dateFromContinuousDays(continuousDays(date)).days, c.normal, 1e-9);
        EXPECT_EQ(dateText(date).toStdString(), c.text);
    }
}

TEST(DateValue, CombineAddsTheTimeAwayFromZero)
{
    // Day −1 plus 6:00 moves further from zero to −1.25, while day 2 plus 18:00 gives 2.75.
    EXPECT_DOUBLE_EQ(combine(dateSerial(1899, 12, 29), timeFraction(6, 0, 0)).days, -1.25);
    EXPECT_DOUBLE_EQ(combine(dateSerial(1900, 1, 1), timeFraction(18, 0, 0)).days, 2.75);
    // Minutes past 59 carry into hours: 90 minutes is 1.5 hours.
    EXPECT_DOUBLE_EQ(timeFraction(0, 90, 0), 1.5 / 24);
    EXPECT_EQ(errorNumber([] { combine(Date(kFirstDateDays), -0.5); }), 5);
}

TEST(DateValue, QtDateTimeRoundTrips)
{
    const QDateTime leapAfternoon(QDate(2024, 2, 29), QTime(15, 30, 0));
    const Date date = fromQDateTime(leapAfternoon);
    // 15:30 is 15.5/24 of a day after serial 45351.
    EXPECT_NEAR(date.days, 45351 + 15.5 / 24, 1e-9);
    EXPECT_EQ(toQDateTime(date), leapAfternoon);
    const QDateTime beforeDayZero(QDate(1899, 12, 29), QTime(6, 0));
    EXPECT_DOUBLE_EQ(fromQDateTime(beforeDayZero).days, -1.25);
    // The negative encoding survives both directions: 1899-12-29 06:00 maps to −1.25 and back.
    EXPECT_EQ(toQDateTime(Date(-1.25)), beforeDayZero);
    EXPECT_EQ(toQDateTime(dateSerial(1, 1, 1)).date(), QDate(1, 1, 1));
}
