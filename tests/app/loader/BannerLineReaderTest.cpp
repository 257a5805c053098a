#include "app/loader/BannerLineReader.h"
#include "app/loader/RobotLink.h"

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

TEST(BannerLineReader, FindsTheBannerAtEitherEndOfTheBlankTrimmedLine)
{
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
        SCOPED_TRACE(c.line.toHex().toStdString());
        EXPECT_EQ(BannerLineReader::holds(c.line, kBanner), c.holds);
    }
}

TEST(BannerLineReader, LineFeedCompletesTheLineAndCarriageReturnIsDropped)
{
    BannerLineReader reader;
    for (char c : QByteArray("ab\rc"))
        EXPECT_FALSE(reader.take(quint8(c)));
    EXPECT_EQ(reader.line(), "abc");
    EXPECT_TRUE(reader.take('\n'));
    EXPECT_EQ(reader.line(), "");
    EXPECT_EQ(reader.lastLine(), "abc");
    reader.take('x');
    EXPECT_TRUE(reader.take('\n'));
    EXPECT_EQ(reader.lastLine(), "x") << "each line replaces the last";
    EXPECT_TRUE(reader.take('\n'));
    EXPECT_EQ(reader.lastLine(), "") << "an empty line counts";
}

} // namespace
} // namespace ostrel::testing
