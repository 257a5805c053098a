/*
 * Checks how 32-bit colour values resolve to RGB. Without the high bit, the low 24 bits are the
 * colour with red in the lowest byte. With 0x80000000 set, the low bits pick a system colour from
 * a fixed default table, which can be overridden for a scope or globally. An index outside the
 * table raises RuntimeError 380. Overrides change state that every resolveColor call reads, so
 * each test restores it.
 */
#include "platform/core/OleColor.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(OleColor, RgbValuesResolveToTheirLow24Bits)
{
    // In 0xBBCACD the low byte 0xCD is red 205, 0xCA is green 202 and 0xBB is blue 187.
    EXPECT_EQ(resolveColor(OleColor(0xBBCACD)), 0xBBCACDu);
    const QColor c = toQColor(OleColor(0xBBCACD));
    EXPECT_EQ(c.red(), 205);
    EXPECT_EQ(c.green(), 202);
    EXPECT_EQ(c.blue(), 187);
    EXPECT_EQ(fromQColor(QColor(205, 202, 187)), OleColor(0xBBCACD));
    EXPECT_EQ(rgbOleColor(205, 202, 187), OleColor(0xBBCACD));
}

TEST(OleColor, SystemColoursResolveThroughTheFixedTable)
{
    struct Case { std::uint32_t ole; std::uint32_t rgb; };
    // 0x8000001E is the last index the table holds; the next one, 0x8000001F, is refused below.
    const Case cases[] = {
        {0x8000000F, 0xC8D0D4}, // button face: red 212, green 208, blue 200
        {0x80000012, 0x000000}, // button text
        {0x80000005, 0xFFFFFF}, // window background
        {0x80000008, 0x000000}, // window text
        {0x80000010, 0x808080}, // button shadow
        {0x80000018, 0xE1FFFF}, // tool-tip background
        {0x8000001E, 0xD8E9EC}, // last entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ole);
        EXPECT_TRUE(isSystemColor(OleColor(c.ole)));
        EXPECT_EQ(resolveColor(OleColor(c.ole)), c.rgb);
    }
    EXPECT_EQ(systemOleColor(SystemColor::ButtonFace), OleColor(0x8000000F));
}

TEST(OleColor, OverridingASystemColourIsScopedAndReachesResolution)
{
    {
        // The override lasts until the end of this block, and defaultValue keeps reporting the
        // table's value throughout.
        ScopedSystemColor override(SystemColor::ButtonFace, 0x123456);
        EXPECT_EQ(resolveColor(OleColor(0x8000000F)), 0x123456u);
        EXPECT_EQ(SystemColors::defaultValue(SystemColor::ButtonFace), 0xC8D0D4u);
    }
    EXPECT_EQ(resolveColor(OleColor(0x8000000F)), 0xC8D0D4u);

    // set has no scope, so resetToDefaults must follow, or later tests would resolve Window to
    // this value.
    SystemColors::set(SystemColor::Window, 0x010203);
    EXPECT_EQ(resolveColor(OleColor(0x80000005)), 0x010203u);
    SystemColors::resetToDefaults();
    EXPECT_EQ(resolveColor(OleColor(0x80000005)), 0xFFFFFFu);
}

TEST(OleColor, UnknownSystemColourIsAnInvalidValue)
{
    for (std::uint32_t bad : {0x8000001Fu, 0x80000100u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(bad);
        try {
            resolveColor(OleColor(bad));
            ADD_FAILURE() << "resolved";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), 380);
        }
    }
}
