/*
 * Checks conversions between lengths in each numbered scale mode and pixels, both ways, under a
 * scoped setting of 15 twips per pixel across and 12 down. Each case is converted to pixels and
 * back, so both directions must agree. Modes outside 0 to 8 raise RuntimeError 5.
 */
#include "platform/core/ScaleMode.h"

#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"

#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    int mode;
    double value;
    double pixelsX;
    double pixelsY;
};

TEST(ScaleMode, LengthsInEachModeAsPixels)
{
    // Holds these ratios for this test only, so the expected pixel values are fixed.
    platform::ScopedTwipsPerPixel tpp(15, 12);
    // 150 twips are 10 pixels across and 12.5 down. In mode 2, 3 units are 60 twips, so 4 and 5
    // pixels. Modes 5 to 8 all give 1440 twips, 96 and 120 pixels.
    const ScaleCase cases[] = {
        {0, 150, 10, 12.5},       // a control without a user scale: twips
        {1, 150, 10, 12.5},       {2, 3, 4, 5},   {3, 7, 7, 7},
        {4, 1, 8, 20},            // characters are 120 twips across, 240 down
        {5, 1, 96, 120},          {6, 25.4, 96, 120}, {7, 2.54, 96, 120}, {8, 2540, 96, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        EXPECT_DOUBLE_EQ(platform::scaleToPixelsX(c.value, c.mode), c.pixelsX);
        EXPECT_DOUBLE_EQ(platform::scaleToPixelsY(c.value, c.mode), c.pixelsY);
        EXPECT_DOUBLE_EQ(platform::pixelsToScaleX(c.pixelsX, c.mode), c.value);
        EXPECT_DOUBLE_EQ(platform::pixelsToScaleY(c.pixelsY, c.mode), c.value);
    }
}

TEST(ScaleMode, AnUnknownModeIsAnInvalidCall)
{
    // Below 0, just past 8, and far past it.
    for (int mode : {-1, 9, 100}) {
        SCOPED_TRACE(mode);
        try {
            platform::scaleToPixelsX(1, mode);
            ADD_FAILURE() << "no error";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), 5);
        }
    }
}

} // namespace
