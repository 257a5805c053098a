/*
 * Checks the project text cipher against its closed form. Each byte becomes WrapToRange(byte +
 * KeyShift − KeystreamValue(n), 0, 255), where n runs 2..30 and then starts again, so the
 * keystream repeats every 29 characters. The helpers are checked first: WrapToRange against a
 * stepping rule, KeystreamValue against floor(cos n · ln n · m), and KeyShift against a floored
 * quotient of two keystream values. builtInKey supplies the key and multiplier that Settings
 * holds, and several tests pin exact outputs so that saved projects keep decoding.
 */
#include "app/editor/modEncryption.h"
#include "app/editor/Settings.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using namespace ostrel::modEncryption;

// Reads the key and multiplier from a default-constructed Settings.
// BuiltInKeyGivesTheFileFormatsBytes pins the bytes this pair produces.
CipherKey builtInKey()
{
    return ostrel::Settings().projectCipher();
}

TEST(modEncryption, WrapToRangeStepsBy255)
{
    struct Case {
        qint32 value;
        qint32 expected;
    };
    // Both 0 and 255 map to themselves, so the period is 255, not 256. For example, 100000 −
    // 392·255 = 40, and −256 + 255 = −1, then −1 + 255 = 254.
    const Case cases[] = {
        {256, 1}, {510, 255}, {511, 1},   {-1, 254},  {-255, 0},
        {-256, 254}, {0, 0},  {128, 128}, {255, 255}, {100000, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Re-deriving each expected value by stepping keeps the table from drifting away from the
        // rule it claims to follow.
        qint32 stepped = c.value;
        while (stepped > 255)
            stepped -= 255;
        while (stepped < 0)
            stepped += 255;
        EXPECT_EQ(WrapToRange(c.value, 0, 255), c.expected);
        EXPECT_EQ(stepped, c.expected) << "case table disagrees with the stepping rule";
    }
}

TEST(modEncryption, KeystreamRoundsTowardsMinusInfinity)
{
    const double m = ostrel::Settings::kBuiltInCipherMultiplier;
    for (qint32 n = 2; n <= 30; ++n) {
        SCOPED_TRACE(n);
        // Floor and truncation differ only for negative products, and cos n is negative for many n
        // in 2..30.
        const double product = std::cos(double(n)) * std::log(double(n)) * m;
        EXPECT_EQ(KeystreamValue(n, m), qint32(std::floor(product)));
        // The chosen multiplier keeps every product clear of an integer.
        EXPECT_GT(std::abs(product - std::round(product)), 0.03);
    }
    EXPECT_EQ(KeystreamValue(2, 1000.0), -289);  // -288.45.. rounds down, not towards 0
    EXPECT_EQ(KeystreamValue(3, 1000.0), -1088); // -1087.63..
}

TEST(modEncryption, KeyShiftOfTheBuiltInKey)
{
    const CipherKey key = builtInKey();
    // The sum is taken over unsigned byte values, so a byte of 128 or more adds 128..255 rather
    // than a negative number.
    ASSERT_EQ(key.key.size(), 17);
    qint32 sum = 0;
    for (char c : key.key)
        sum += quint8(c);
    EXPECT_EQ(sum, 1162);
    // KeyShift divides by this value, so it must not be zero.
    EXPECT_NE(KeystreamValue(18, key.multiplier), 0);
    const double quotient =
        double(KeystreamValue(sum, key.multiplier)) / double(KeystreamValue(18, key.multiplier));
    // The divisor's argument is the key length plus one: 18 for this 17-byte key, and 2 for "x"
    // below, whose K(2) is −289.
    EXPECT_EQ(KeyShift(key.key, key.multiplier), qint32(std::floor(quotient)));
    // A negative quotient rounds down as well: "x" gives 3897 / -289 = -13.48.., so -14.
    EXPECT_EQ(KeyShift(QByteArray("x"), 1000.0), -14);
}

TEST(modEncryption, EmptyTextStaysEmpty)
{
    EXPECT_TRUE(EncryptText(QByteArray(), builtInKey()).isEmpty());
    EXPECT_TRUE(DecryptText(QByteArray(), builtInKey()).isEmpty());
}

TEST(modEncryption, RoundTripOverEveryCodeAndBeyondTheKeystreamPeriod)
{
    // Holds 765 bytes, codes 1..255 three times over, which spans many 29-character keystream
    // periods. Code 0 is left out.
    QByteArray plain;
    for (int round = 0; round < 3; ++round)
        for (int code = 1; code <= 255; ++code)
            plain.append(char(code));
    const QByteArray cipher = EncryptText(plain, builtInKey());
    EXPECT_EQ(cipher.size(), plain.size());
    EXPECT_NE(cipher, plain);
    EXPECT_EQ(DecryptText(cipher, builtInKey()), plain);
    // Deterministic: no salt, no state between calls.
    EXPECT_EQ(EncryptText(plain, builtInKey()), cipher);
}

TEST(modEncryption, EveryCodeAtEveryKeystreamPosition)
{
    // Each code 1..255 at each of the 29 keystream positions.
    for (int position = 0; position < 29; ++position) {
        // The run of 'x' puts the tested code at keystream index `position`, so all 29 indices
        // meet all 255 codes.
        QByteArray plain(position, 'x');
        for (int code = 1; code <= 255; ++code) {
            QByteArray text = plain;
            text.append(char(code));
            ASSERT_EQ(DecryptText(EncryptText(text, builtInKey()), builtInKey()), text)
                << "code " << code << " at position " << position;
        }
    }
}

TEST(modEncryption, KeystreamRepeatsEvery29Characters)
{
    // Holds 30 identical bytes: index 29 reuses n = 2, as index 0 does, so the two cipher bytes
    // match, while index 1 uses n = 3.
    const QByteArray plain = QByteArray(29, 'a') + QByteArray("a");
    const QByteArray cipher = EncryptText(plain, builtInKey());
    EXPECT_EQ(cipher[0], cipher[29]);
    EXPECT_NE(cipher[0], cipher[1]);
}

TEST(modEncryption, ClosedFormOfTheCipher)
{
    const CipherKey key = builtInKey();
    const qint32 s = KeyShift(key.key, key.multiplier);
    const QByteArray plain("Don't change this file. 0123456789 abcdefghijklmnop");
    const QByteArray cipher = EncryptText(plain, key);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        // i = 0 gives n = 2, i = 28 gives n = 30, and i = 29 gives n = 2 again.
        const qint32 n = 2 + qint32(i % 29);
        // The quint8 cast makes bytes of 128 or more count as positive before the shift and
        // keystream are applied.
        const qint32 expected = WrapToRange(quint8(plain[i]) + s - KeystreamValue(n, key.multiplier), 0, 255);
        EXPECT_EQ(quint8(cipher[i]), expected) << "character " << i;
    }
}

TEST(modEncryption, BuiltInKeyGivesTheFileFormatsBytes)
{
    // Saved projects carry these bytes; the key, the
    // multiplier and the formula must not drift.
    const QByteArray expected = QByteArray::fromHex("7CC8CB3C709DA46921671331097AF526BBD1940A");
    // A shift of 3 for the built-in key ties the expected bytes to this exact key and multiplier.
    EXPECT_EQ(KeyShift(builtInKey().key, builtInKey().multiplier), 3);
    // The 20-character header encrypts to exactly 20 bytes, one for each character.
    EXPECT_EQ(EncryptText(QByteArray("Sr.\tComponentId\tName"), builtInKey()), expected);
}

TEST(modEncryption, UnusableKeysAreRecognised)
{
    EXPECT_TRUE(isUsableKey(builtInKey()));
    // An empty key is refused even with a finite, nonzero multiplier.
    EXPECT_FALSE(isUsableKey({QByteArray(), 1013.7}));
    EXPECT_FALSE(isUsableKey({QByteArray("k"), 0.0}));  // K(2) is 0
    EXPECT_FALSE(isUsableKey({QByteArray("k"), NAN}));
    EXPECT_FALSE(isUsableKey({QByteArray("k"), 1e300})); // would overflow 32 bits
}

} // namespace
