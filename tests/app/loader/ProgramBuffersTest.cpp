/*
 * Checks the buffer that collects compiled code bytes and lays them into the image sent to the
 * robot: its erased start, byte truncation, zero-filled advances, clearing between passes, and
 * refusal of code too long for the image.
 */
#include "app/loader/ProgramBuffers.h"

#include <gtest/gtest.h>

namespace ostrel {
namespace {

TEST(ProgramBuffers, StartsWithErasedFlashInTheImage)
{
    const ProgramBuffers buffers;
    const auto& image = buffers.programImage();
    // The image holds 15001 bytes: index 0 is 0, indices 1 to 14000 start as erased flash 0xFF,
    // and index 14001 is out of range, so it reads 0.
    ASSERT_EQ(image.size(), 15001u);
    EXPECT_EQ(image[0], 0);
    EXPECT_EQ(image[1], 0xFF);
    EXPECT_EQ(image[14000], 0xFF);
    EXPECT_EQ(image[14001], 0);
    EXPECT_EQ(buffers.codeLength(), 0);
}

TEST(ProgramBuffers, KeepsLowBytesAndAdvancesOverZeroSlots)
{
    ProgramBuffers buffers;
    // Only the low byte is kept: 0x1FF stores 0xFF, which overwrite(0, 21) then replaces, and -2
    // stores 0xFE.
    buffers.write(0x1FF);
    buffers.advance();
    buffers.write(-2);
    buffers.overwrite(0, 21);
    EXPECT_EQ(buffers.code(), (std::vector<quint8>{21, 0, 0xFE}));
    EXPECT_EQ(buffers.slot(2), 0xFE);
    EXPECT_EQ(buffers.slot(3), 0) << "beyond the written part";
    EXPECT_EQ(buffers.slot(-1), 0);
}

TEST(ProgramBuffers, NewPassClearsEarlierBytes)
{
    ProgramBuffers buffers;
    buffers.write(7);
    buffers.write(8);
    buffers.clearForPass();
    buffers.advance();
    EXPECT_EQ(buffers.code(), (std::vector<quint8>{0}));
}

TEST(ProgramBuffers, RefusesAnImageItCannotHold)
{
    ProgramBuffers buffers;
    for (int i = 0; i < 5781; ++i)
        buffers.write(1);
    // 5781 bytes fill the image up to its last index, 15000; one byte more is refused, and the
    // image is left untouched.
    EXPECT_TRUE(buffers.layProgramImage());
    EXPECT_EQ(buffers.programImage()[15000], 0xFF);

    ProgramBuffers tooLong;
    for (int i = 0; i < 5782; ++i)
        tooLong.write(1);
    const auto before = tooLong.programImage();
    EXPECT_FALSE(tooLong.layProgramImage());
    EXPECT_EQ(tooLong.programImage(), before);
}

} // namespace
} // namespace ostrel
