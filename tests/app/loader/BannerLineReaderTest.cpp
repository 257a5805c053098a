/*
 * Tests a byte-at-a-time line reader and its banner check. take() adds each byte to line(), drops
 * '\r', and on '\n' moves the line into lastLine() and returns true. holds() accepts a line whose
 * first or last bytes, once spaces are trimmed from both ends, equal the banner from RobotLink.
 * For a line that never ends, the reader keeps a bounded part that still shows both ends.
 */
#include "app/loader/BannerLineReader.h"
#include "app/loader/RobotLink.h"

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(BannerLineReader, FindsTheBannerAtEitherEndOfTheBlankTrimmedLine)
{
    // The banner starts with the byte 0xFF, which the case that drops its first byte relies on.
    const QByteArray kBanner = RobotLink::robotBanner;
    const struct {
        QByteArray line;
        bool holds;
    } kCases[] = {
        {kBanner, true},
        {"  " + kBanner + "   ", true},
        {"noise" + kBanner, true},
        {kBanner + " v2", true},
        {"a" + kBanner + "b", false},
        {"\t" + kBanner + "\t", false}, // only blanks are trimmed
        {kBanner.mid(1), false},        // without its leading 0xFF
        {QByteArray(), false},
    };
    for (const auto& c : kCases) {
        // Traces in hex because the banner holds a byte that does not print.
        SCOPED_TRACE(c.line.toHex().toStdString());
        EXPECT_EQ(BannerLineReader::holds(c.line, kBanner), c.holds);
    }
}

TEST(BannerLineReader, LineFeedCompletesTheLineAndCarriageReturnIsDropped)
{
    BannerLineReader reader;
    // A '\r' is dropped wherever it falls, not only just before '\n', so "ab\rc" becomes "abc".
    for (char c : QByteArray("ab\rc"))
        EXPECT_FALSE(reader.take(quint8(c)));
    EXPECT_EQ(reader.line(), "abc");
    EXPECT_TRUE(reader.take('\n'));
    // Completing a line empties the line being received, so the next byte starts a new one.
    EXPECT_EQ(reader.line(), "");
    EXPECT_EQ(reader.lastLine(), "abc");
    reader.take('x');
    EXPECT_TRUE(reader.take('\n'));
    EXPECT_EQ(reader.lastLine(), "x") << "each line replaces the last";
    EXPECT_TRUE(reader.take('\n'));
    EXPECT_EQ(reader.lastLine(), "") << "an empty line counts";
}

// A robot program that prints without line ends: the line being received
// must not grow with what arrives, and a banner at either end of a line,
// however long, still counts.
TEST(BannerLineReader, ALineThatNeverEndsKeepsABoundedPart)
{
    constexpr qsizetype kMegabyte = 1024 * 1024;
    BannerLineReader reader;
    qsizetype received = 0;
    qsizetype keptAt8Mb = -1;
    // Samples the kept size at 8 MiB and compares it with the size at 16 MiB, which catches a part
    // that keeps growing slowly.
    while (received < 16 * kMegabyte) {
        reader.take('x');
        if (++received == 8 * kMegabyte)
            keptAt8Mb = reader.line().size();
    }
    EXPECT_LE(keptAt8Mb, BannerLineReader::kLongestKept);
    EXPECT_EQ(reader.line().size(), keptAt8Mb) << "the part kept does not grow with the input";
    // Bounding capacity as well as size checks that the buffer gives memory back, not only that it
    // reports a short line.
    EXPECT_LE(reader.line().capacity(), 2 * BannerLineReader::kLongestKept);
    reader.take('\n');
    EXPECT_LE(reader.lastLine().size(), BannerLineReader::kLongestKept);
}

TEST(BannerLineReader, ABannerAtEitherEndOfALongLineStillCounts)
{
    const QByteArray kBanner = RobotLink::robotBanner;
    const QByteArray kLong(100'000, 'x');
    const QByteArray kBlanks(40, ' ');
    // Only the ends of the line are trimmed, so text beyond a 1000-blank run still stops the
    // banner from counting as the start or end.
    const QByteArray kManyBlanks(1000, ' ');
    const struct {
        const char* name;
        QByteArray line;
        bool holds;
    } kCases[] = {
        {"at the end", kLong + kBanner, true},
        {"at the start", kBanner + kLong, true},
        {"between blanks at the end", kLong + kBlanks + kBanner + kBlanks, true},
        {"between blanks at the start", kBlanks + kBanner + kBlanks + kLong, true},
        {"in the middle", kLong + kBanner + kLong, false},
        {"behind blanks and text, before text", kManyBlanks + "text" + kManyBlanks + kBanner + "text", false},
        {"behind text, before blanks and text", "text" + kBanner + kManyBlanks + "text" + kManyBlanks, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        BannerLineReader reader;
        for (char byte : c.line)
            reader.take(quint8(byte));
        EXPECT_LE(reader.line().size(), BannerLineReader::kLongestKept);
        reader.take('\n');
        EXPECT_EQ(BannerLineReader::holds(reader.lastLine(), kBanner), c.holds);
    }
}

} // namespace
} // namespace ostrel::testing
