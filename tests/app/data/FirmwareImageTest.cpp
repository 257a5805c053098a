/*
 * Checks that buildFirmwareImage fills a FirmwareImage with the simulator's built firmware binary
 * followed by erased bytes, and that HInit1, HInit2 and HInit3 split the same binary into
 * decimal-text pieces. The fixture builds a fresh image in SetUp and reads the reference binary as
 * a member, so each test compares against the same bytes without sharing the image.
 */
#include "app/data/FirmwareImage.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ostrel {
namespace {

class FirmwareImageTest : public ::testing::Test {
protected:
    void SetUp() override { buildFirmwareImage(m_image); }

    FirmwareImage m_image{};
    const std::vector<std::uint8_t> m_bin = test::RobotSimulator::builtFirmwareImage();
};

TEST_F(FirmwareImageTest, CarriesTheBuiltFirmware)
{
    ASSERT_EQ(kFirmwareSize, static_cast<int>(m_bin.size()));
    ASSERT_LE(kFirmwareSize, kFirmwarePageCount * kFirmwarePageSize);
    EXPECT_TRUE(std::equal(m_bin.begin(), m_bin.end(), m_image.begin()));
}

TEST_F(FirmwareImageTest, StartsWithTheResetVector)
{
    // A jmp instruction (0x940C) to the start-up code, in little-endian words.
    EXPECT_EQ(m_image[0], 0x0C);
    EXPECT_EQ(m_image[1], 0x94);
    // The jump's operand is a word address, so the byte offset is twice the little-endian word:
    // bytes 0x34, 0x12 give word 0x1234 and byte offset 0x2468, which must land inside the
    // firmware.
    const int target = 2 * (m_image[2] | (m_image[3] << 8));
    EXPECT_GT(target, 0);
    EXPECT_LT(target, kFirmwareSize);
}

TEST_F(FirmwareImageTest, ErasedFlashFollowsTheImage)
{
    // Every entry past the firmware, up to the end of the image, must hold 0xFF, the value of
    // unprogrammed flash.
    for (int entry = kFirmwareSize; entry < kFirmwareImageEntries; ++entry)
        ASSERT_EQ(m_image[entry], 0xFF) << "entry " << entry;
}

TEST_F(FirmwareImageTest, PagesCarryTheirEntries)
{
    std::vector<std::uint8_t> flash(m_bin);
    // Padding the reference to whole pages with 0xFF lets the last, partly filled page be compared
    // as one block against the image.
    flash.resize(kFirmwarePageCount * kFirmwarePageSize, 0xFF);
    for (int page = 0; page < kFirmwarePageCount; ++page) {
        const auto first = m_image.begin() + page * kFirmwarePageSize;
        ASSERT_TRUE(std::equal(first, first + kFirmwarePageSize, flash.begin() + page * kFirmwarePageSize))
            << "page " << page;
    }
}

TEST(FirmwareParts, SevenPiecesOfDecimalTexts)
{
    FirmwareParts parts;
    HInit1(parts);
    HInit2(parts);
    HInit3(parts);
    const std::vector<std::uint8_t> bin = test::RobotSimulator::builtFirmwareImage();
    int offset = 0;
    // Every piece but the last is capped at kFirmwarePieceLength; the last takes whatever remains.
    // With 25 bytes and a length of 10, the pieces would hold 10, 10 and then 5, and any later
    // non-last pieces 0.
    for (int piece = 0; piece < kFirmwarePieceCount; ++piece) {
        // Traces the piece by its 1-based number, matching the names HInit1 and on.
        SCOPED_TRACE(piece + 1);
        const int remaining = static_cast<int>(bin.size()) - offset;
        const int expected =
            piece < kFirmwarePieceCount - 1 ? std::min(kFirmwarePieceLength, remaining) : remaining;
        ASSERT_EQ(parts[piece].size(), expected);
        for (int i = 0; i < expected; ++i) {
            // No leading zeros: the text is exactly the byte's decimal value.
            ASSERT_EQ(parts[piece][i], QString::number(bin[offset + i])) << "element " << i;
        }
        // Pieces are consecutive slices of the binary, so the next piece starts where this one
        // ended.
        offset += expected;
    }
}

} // namespace
} // namespace ostrel
