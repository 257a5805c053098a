/*
 * Checks the conversions of a runtime Variant. variantKind names the kind of its payload, and the
 * to... functions turn a payload into a number, boolean, text, colour, date, font or picture. They
 * raise a RuntimeError when the payload does not fit the target.
 */
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Runs f and returns the number of the RuntimeError it raises, or 0 if it returns normally, so a
// test that expects an error fails when none comes.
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

TEST(VariantConvert, KindsOfTheTypedPayloads)
{
    EXPECT_EQ(variantKind(Variant()), VariantKind::Empty);
    EXPECT_EQ(variantKind(Variant(true)), VariantKind::Boolean);
    EXPECT_EQ(variantKind(Variant::fromValue<qint16>(1)), VariantKind::Integer);
    EXPECT_EQ(variantKind(Variant::fromValue<qint32>(1)), VariantKind::Long);
    EXPECT_EQ(variantKind(Variant::fromValue<float>(1)), VariantKind::Single);
    EXPECT_EQ(variantKind(Variant(1.0)), VariantKind::Double);
    EXPECT_EQ(variantKind(Variant(QStringLiteral("x"))), VariantKind::String);
    EXPECT_EQ(variantKind(Variant::fromValue(OleColor(5))), VariantKind::Color);
    EXPECT_EQ(variantKind(Variant::fromValue(QFont())), VariantKind::Font);
    EXPECT_EQ(variantKind(Variant::fromValue(QImage())), VariantKind::Picture);
}

TEST(VariantConvert, NumbersConvertAmongEachOther)
{
    // Integer conversions round halves to even, so 22.5 gives 22 and 7.5 gives 8. True becomes -1,
    // an empty variant becomes 0, and a text is trimmed before it is read.
    EXPECT_EQ(toInteger(Variant(22.5)), 22);
    EXPECT_EQ(toInteger(Variant::fromValue<float>(7.5f)), 8);
    EXPECT_EQ(toInteger(Variant(true)), -1);
    EXPECT_EQ(toInteger(Variant()), 0);
    EXPECT_EQ(toInteger(Variant(QStringLiteral(" 12 "))), 12);
    // 0x8000000F is 2147483663, past the signed 32-bit range, so its bits read as 2147483663 -
    // 2^32 = -2147483633.
    EXPECT_EQ(toLong(Variant::fromValue(OleColor(0x8000000F))), -2147483633);
    EXPECT_EQ(toLong(Variant(QStringLiteral("&H10000"))), 65536);
    EXPECT_FLOAT_EQ(toSingle(Variant::fromValue<qint16>(3)), 3.0f);
    EXPECT_DOUBLE_EQ(toDouble(Variant(QStringLiteral("2.5"))), 2.5);
    EXPECT_TRUE(toBoolean(Variant::fromValue<qint32>(2)));
    EXPECT_FALSE(toBoolean(Variant(0.0)));
    EXPECT_TRUE(toBoolean(Variant(QStringLiteral("true"))));
    EXPECT_FALSE(toBoolean(Variant(QStringLiteral("False"))));
    EXPECT_TRUE(toBoolean(Variant(QStringLiteral("-1"))));
}

TEST(VariantConvert, MismatchAndOverflowRaiseTheirErrors)
{
    // As the test name pairs them, a text that is no number, "yes" as a boolean and a payload of
    // the wrong kind raise 13. Values past the target's range raise 6: 40000 is beyond 16 bits,
    // 1e300 beyond a single and 5e9 beyond 32 bits.
    EXPECT_EQ(errorNumber([] { toInteger(Variant(QStringLiteral("abc"))); }), 13);
    EXPECT_EQ(errorNumber([] { toInteger(Variant(QStringLiteral(""))); }), 13);
    EXPECT_EQ(errorNumber([] { toBoolean(Variant(QStringLiteral("yes"))); }), 13);
    EXPECT_EQ(errorNumber([] { toLong(Variant::fromValue(QFont())); }), 13);
    EXPECT_EQ(errorNumber([] { toText(Variant::fromValue(QImage())); }), 13);
    EXPECT_EQ(errorNumber([] { toFont(Variant(1)); }), 13);
    EXPECT_EQ(errorNumber([] { toPicture(Variant(QStringLiteral("x"))); }), 13);
    EXPECT_EQ(errorNumber([] { toInteger(Variant(40000)); }), 6);
    EXPECT_EQ(errorNumber([] { toSingle(Variant(1e300)); }), 6);
    EXPECT_EQ(errorNumber([] { toOleColor(Variant(5e9)); }), 6);
}

TEST(VariantConvert, TextsAsTheRuntimePrintsThem)
{
    EXPECT_EQ(toText(Variant()), QString());
    EXPECT_EQ(toText(Variant(true)), QStringLiteral("True"));
    EXPECT_EQ(toText(Variant::fromValue<qint16>(-3)), QStringLiteral("-3"));
    EXPECT_EQ(toText(Variant(1.5)), QStringLiteral("1.5"));
    EXPECT_EQ(toText(Variant::fromValue<float>(0.1f)), QStringLiteral("0.1"));
    EXPECT_EQ(toText(Variant(250.0)), QStringLiteral("250"));
}

TEST(VariantConvert, ColoursFromNumbersKeepTheir32Bits)
{
    EXPECT_EQ(toOleColor(Variant::fromValue(OleColor(0xBBCACD))), OleColor(0xBBCACD));
    // A colour keeps all 32 bits, so the negative Long and the double 2147483663 give the same
    // colour, 0x8000000F.
    EXPECT_EQ(toOleColor(Variant::fromValue<qint32>(-2147483633)), OleColor(0x8000000F));
    EXPECT_EQ(toOleColor(Variant(2147483663.0)), OleColor(0x8000000F));
    EXPECT_EQ(toOleColor(Variant(QStringLiteral("&HBBCACD"))), OleColor(0xBBCACD));
}

TEST(VariantConvert, DatesAreNumbersOfDays)
{
    const Variant date = Variant::fromValue(Date(-1.25));
    EXPECT_EQ(variantKind(date), VariantKind::Date);
    EXPECT_DOUBLE_EQ(toDouble(date), -1.25);
    // The whole part -1 counts one day back from 1899-12-30, and the fraction .25 runs six hours
    // forward, giving 1899-12-29 06:00. Day 2, two days after day 0, is 1900-01-01.
    EXPECT_EQ(toText(date), QStringLiteral("1899-12-29 06:00:00"));
    EXPECT_EQ(toDate(Variant::fromValue<qint16>(2)), dateSerial(1900, 1, 1));
    EXPECT_EQ(toDate(Variant(QStringLiteral(" 45351.5 "))), Date(45351.5));
    EXPECT_EQ(toDate(date), Date(-1.25));
    EXPECT_EQ(errorNumber([] { toDate(Variant(3e6)); }), 6);
    EXPECT_EQ(errorNumber([] { toDate(Variant(QStringLiteral("soon"))); }), 13);
}
