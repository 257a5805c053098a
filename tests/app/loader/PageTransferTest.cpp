#include "app/loader/PageTransfer.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(PageTransferPages, LastProgramPageRoundsHalvesToEven)
{
    struct Case {
        int codeLength;
        int lastPage;
    };
    const Case cases[] = {
        {0, 73},     {61, 73}, // 63 bytes from 0x2400: under half a page
        {62, 74},              // 73.5 rounds to the even 74
        {126, 74},             // exactly one page
        {190, 74},             // 74.5 rounds to the even 74
        {318, 76},             // 75.5 rounds to 76
        {5054, 112}, {5055, 113},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codeLength);
        EXPECT_EQ(PageTransfer::lastProgramPage(c.codeLength), c.lastPage);
    }
}

TEST(PageTransferPages, OnlyProgramsWhosePagesFindKeysFit)
{
    EXPECT_TRUE(PageTransfer::programFits(0));
    EXPECT_TRUE(PageTransfer::programFits(5054));
    EXPECT_FALSE(PageTransfer::programFits(5055));
    EXPECT_FALSE(PageTransfer::programFits(5781));
}

TEST(PageTransferKeys, EveryByteSentFindsAPositionInTheTable)
{
    struct Case {
        int imageIndex;
        int firmwarePosition;
        int userPosition;
    };
    const Case cases[] = {
        {1, 1, -7169},      {7170, 7170, 0},    {7171, 1, 1},
        {9216, 2046, 2046}, {9217, 2047, 2047}, {14336, 7166, 7166},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imageIndex);
        EXPECT_EQ(PageTransfer::firmwareKeyPosition(c.imageIndex), c.firmwarePosition);
        EXPECT_EQ(PageTransfer::userKeyPosition(c.imageIndex), c.userPosition);
    }
    // All firmware bytes (pages 1 to 72) and all bytes of program pages 73 to 112.
    for (int imageIndex = 1; imageIndex <= 72 * 128; ++imageIndex)
        ASSERT_TRUE(KeyTable::isKeyEntry(PageTransfer::firmwareKeyPosition(imageIndex))) << imageIndex;
    for (int imageIndex = 72 * 128 + 1; imageIndex <= 112 * 128; ++imageIndex)
        ASSERT_TRUE(KeyTable::isKeyEntry(PageTransfer::userKeyPosition(imageIndex))) << imageIndex;
    // Page 113 runs out of keys after its fourth byte.
    EXPECT_TRUE(KeyTable::isKeyEntry(PageTransfer::userKeyPosition(112 * 128 + 4)));
    EXPECT_FALSE(KeyTable::isKeyEntry(PageTransfer::userKeyPosition(112 * 128 + 5)));
}

} // namespace
} // namespace ostrel
