/*
 * Checks roundHalfEven, which sends exact halves to the even neighbour. It also checks toInt16 and
 * toInt32, which round that way and then raise RuntimeError 6, "Overflow", when the result does
 * not fit or the input is NaN or infinite. Integer inputs go through the same range checks.
 */
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

#include <limits>

using platform::RuntimeError;

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Case { double in; double out; };
    // 22.5 goes to 22 and 7.5 to 8, while −2.51 is not a half and goes to the nearer −3.
    const Case cases[] = {
        {7.5, 8},   {22.5, 22}, {0.5, 0},    {1.5, 2},   {2.5, 2},  {-0.5, 0}, {-1.5, -2},
        {-2.5, -2}, {2.49, 2},  {2.51, 3},   {-2.51, -3}, {0, 0},   {66.999, 67},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(platform::roundHalfEven(c.in), c.out);
    }
}

TEST(Rounding, CheckedInt16RoundsAndRaisesOverflowOutsideItsRange)
{
    EXPECT_EQ(platform::toInt16(32767.4), 32767);
    EXPECT_EQ(platform::toInt16(-32768.5), -32768); // the even neighbour is inside
    EXPECT_EQ(platform::toInt16(22.5), 22);
    EXPECT_EQ(platform::toInt16(-32768), -32768);
    // 32767.5 rounds to the even 32768, one past the maximum; NaN and infinity never fit.
    for (double bad : {32767.5, -32769.0, 1e10, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(bad);
        try {
            platform::toInt16(bad);
            ADD_FAILURE() << "no overflow";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 6);
            EXPECT_EQ(error.description(), QStringLiteral("Overflow"));
        }
    }
    // Integer overloads, signed and unsigned, are range-checked as well.
    EXPECT_THROW(platform::toInt16(32768), RuntimeError);
    EXPECT_THROW(platform::toInt16(std::numeric_limits<qint64>::max()), RuntimeError);
    EXPECT_THROW(platform::toInt16(70000u), RuntimeError);
}

TEST(Rounding, CheckedInt32CoversTheLongRange)
{
    EXPECT_EQ(platform::toInt32(2147483647.0), 2147483647);
    EXPECT_EQ(platform::toInt32(-2147483648.0), std::numeric_limits<qint32>::min());
    EXPECT_EQ(platform::toInt32(70000.5), 70000);
    // 2147483647.5 rounds to the even 2147483648, one past the maximum.
    EXPECT_THROW(platform::toInt32(2147483647.5), RuntimeError);
    EXPECT_THROW(platform::toInt32(qint64(1) << 31), RuntimeError);
    // −2^31 is exactly the minimum and fits, while +2^31 above does not.
    EXPECT_EQ(platform::toInt32(qint64(-1) << 31), std::numeric_limits<qint32>::min());
}
