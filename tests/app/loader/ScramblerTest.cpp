/*
 * Checks the loader's scrambling in three parts. The first covers the digit-string conversions
 * GetDecBinStr and GetBinDecNum. The second covers the ScramblerSettings::bitInterleave table. The
 * third covers Scrambler::scramble, whose two wire bytes are decoded by
 * test::BootLoaderModel::decodePair. The scrambler takes its data and key as digit strings in
 * dataBits and keyBits, so the conversion tests pin down the string forms it is fed, and the
 * encode tests check every data and key pair against the model's decoder.
 */
#include "app/loader/Scrambler.h"
#include "app/loader/ScramblerSettings.h"
#include "tests/support/BootLoaderModel.h"

#include <gtest/gtest.h>

#include <set>

namespace ostrel {
namespace {

TEST(ScramblerDigits, DecimalToBinaryHasNoLeadingZeros)
{
    struct Case {
        qint64 value;
        const char* digits;
    };
    // Zero and every negative value give the empty string, not "0".
    const Case cases[] = {{0, ""},           {1, "1"},           {2, "10"}, {5, "101"}, {128, "10000000"},
                          {255, "11111111"}, {256, "100000000"}, {-1, ""},  {-200, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GetDecBinStr(c.value), QString::fromLatin1(c.digits));
    }
}

TEST(ScramblerDigits, BinaryToDecimalIgnoresLeadingZeros)
{
    struct Case {
        const char* digits;
        qint64 value;
    };
    // The empty string reads as 0, so GetDecBinStr(0) still round-trips.
    const Case cases[] = {{"", 0},
                          {"0", 0},
                          {"1", 1},
                          {"00000001", 1},
                          {"10000000", 128},
                          {"11111111", 255},
                          {"000011111111", 255},
                          {"100000000", 256}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(GetBinDecNum(QString::fromLatin1(c.digits)), c.value);
    }
}

TEST(ScramblerDigits, RoundTripForEveryByte)
{
    for (int n = 0; n <= 255; ++n)
        EXPECT_EQ(GetBinDecNum(GetDecBinStr(n)), n) << n;
}

TEST(ScramblerSettingsTest, InterleaveUsesEveryDigitOnce)
{
    // With digits held to 0..7 there are only 16 possible (fromKey, digit) pairs, so a set size of
    // 16 means every data digit and every key digit appears in the table.
    std::set<std::pair<bool, int>> used;
    for (const auto& d : ScramblerSettings::bitInterleave) {
        EXPECT_GE(d.digit, 0);
        EXPECT_LE(d.digit, 7);
        used.insert({d.fromKey, d.digit});
    }
    EXPECT_EQ(used.size(), 16u);
    // Each wire byte carries four data and four key digits.
    for (int half = 0; half < 2; ++half) {
        int keys = 0;
        for (int i = 0; i < 8; ++i)
            keys += ScramblerSettings::bitInterleave[half * 8 + i].fromKey ? 1 : 0;
        EXPECT_EQ(keys, 4);
    }
}

TEST(ScramblerEncode, TheBootLoadersDecoderInvertsEveryPair)
{
    Scrambler scrambler;
    std::set<int> wires;
    for (int data = 0; data <= 255; ++data) {
        for (int key = 0; key <= 255; ++key) {
            scrambler.dataBits = GetDecBinStr(data);
            scrambler.keyBits = GetDecBinStr(key);
            const auto wire = scrambler.scramble();
            const auto decoded = test::BootLoaderModel::decodePair(wire[0], wire[1]);
            ASSERT_EQ(decoded.data, data) << "key " << key;
            ASSERT_EQ(decoded.key, key) << "data " << data;
            // All 65536 wire pairs differ, so the encoding is one-to-one as well as decodable.
            wires.insert(wire[0] << 8 | wire[1]);
        }
    }
    EXPECT_EQ(wires.size(), 65536u);
}

TEST(ScramblerEncode, RegistersArePaddedAndTheKeyIsKept)
{
    struct Case {
        const char* data;
        const char* key;
        int expectedData;
        int expectedKey;
        const char* keyAfter;
    };
    // In the third case 0xA7 is 10100111, already eight digits, so keyBits is unchanged; the
    // fourth reads 10000000 = 128 and 11111111 = 255.
    const Case cases[] = {
        {"", "", 0, 0, "00000000"},     // empty registers are 0
        {"1", "101", 1, 5, "00000101"}, // short ones get leading zeros
        {"11111111", "10100111", 255, 0xA7, "10100111"},
        {"1000000011", "111111110", 128, 255, "111111110"}, // longer: the first eight digits count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        Scrambler scrambler;
        scrambler.dataBits = QString::fromLatin1(c.data);
        scrambler.keyBits = QString::fromLatin1(c.key);
        const auto wire = scrambler.scramble();
        const auto decoded = test::BootLoaderModel::decodePair(wire[0], wire[1]);
        EXPECT_EQ(decoded.data, c.expectedData);
        EXPECT_EQ(decoded.key, c.expectedKey);
        // scramble writes the padded key back into keyBits but, as the last case shows, does not
        // shorten a longer one.
        EXPECT_EQ(scrambler.keyBits, QString::fromLatin1(c.keyAfter));
    }
}

TEST(ScramblerEncode, WireBytesFollowTheInterleave)
{
    // With key 0 only the data digits show: 0xFF puts ones at the data slots.
    Scrambler scrambler;
    scrambler.dataBits = QStringLiteral("11111111");
    const auto wire = scrambler.scramble();
    EXPECT_EQ(wire[0], 0xAA); // d k d k d k d k
    EXPECT_EQ(wire[1], 0x55); // k d k d k d k d
    scrambler.dataBits = QString();
    scrambler.keyBits = QStringLiteral("11111111");
    const auto keyOnly = scrambler.scramble();
    // The key-only bytes are the complements of the data-only ones, since key and data slots
    // alternate.
    EXPECT_EQ(keyOnly[0], 0x55);
    EXPECT_EQ(keyOnly[1], 0xAA);
}

} // namespace
} // namespace ostrel
