/*
 * Checks conversions between twips and pixels under a per-direction scale, which defaults to 15
 * twips per pixel and can be replaced for a scope. Also checks conversions between twips and
 * himetric units in both directions.
 */
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Units, TwipsToPixelsRoundsHalfToEvenAtTheDefaultScale)
{
    ASSERT_EQ(TwipsPerPixel::x(), 15.0);
    ASSERT_EQ(TwipsPerPixel::y(), 15.0);
    struct Case { double twips; int pixels; };
    // At 15 twips per pixel, 112.5 gives 7.5, rounded to 8, and 337.5 gives 22.5, rounded to 22.
    // 491505 gives 32767, the largest 16-bit pixel count; one pixel more overflows, as the next
    // test shows.
    const Case cases[] = {{1005, 67}, {112.5, 8}, {337.5, 22}, {0, 0}, {7, 0}, {8, 1}, {491505, 32767}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(twipsToPixelsX(c.twips), c.pixels);
        EXPECT_EQ(twipsToPixelsY(c.twips), c.pixels);
    }
    EXPECT_EQ(pixelsToTwipsX(67), 1005.0);
}

TEST(Units, PixelsBeyondSixteenBitsOverflow)
{
    try {
        twipsToPixelsX(491520); // 32768 pixels
        ADD_FAILURE() << "no overflow";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 6);
    }
}

TEST(Units, TwipsPerPixelIsInjectablePerDirection)
{
    {
        ScopedTwipsPerPixel scale(12, 10); // 120 dots per inch across, 144 down
        EXPECT_EQ(twipsToPixelsX(1005), 84); // 83.75
        EXPECT_EQ(twipsToPixelsY(1005), 100); // 100.5 goes to the even neighbour
        EXPECT_EQ(pixelsToTwipsY(3), 30.0);
    }
    // The scale returns to 15 once ScopedTwipsPerPixel leaves its scope, and the refused set below
    // leaves it unchanged.
    EXPECT_EQ(TwipsPerPixel::x(), 15.0);
    EXPECT_THROW(TwipsPerPixel::set(0, 15), RuntimeError);
    EXPECT_EQ(TwipsPerPixel::x(), 15.0);
}

TEST(Units, HimetricConversions)
{
    struct Case { double twips; int himetric; };
    // 1440 twips make 2540 himetric units, so 1005 twips give 1772.9, rounded to 1773. Going back,
    // 1773 * 1440 / 2540 = 1005.2 is rounded to the whole twip 1005.
    const Case cases[] = {{1005, 1773}, {1440, 2540}, {0, 0}, {15, 26}, {4755, 8387}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.twips);
        EXPECT_EQ(twipsToHimetric(c.twips), c.himetric);
        EXPECT_EQ(himetricToTwips(c.himetric), c.twips);
    }
}
