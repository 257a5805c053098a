/*
 * Checks that the end-of-run timer, built with a 2000 ms interval, fires only once on the fake
 * clock. At 1999 ms the status text is untouched. At 2000 ms the surface is back to "Ready..."
 * with zero progress and an enabled program button, and the timer reports it has stopped.
 */
#include "app/editor/EndOfRunTimer.h"
#include "app/editor/XTimer.h"
#include "app/editor/XTimerSupport.h"
#include "tests/support/FakeMainSurface.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

using namespace ostrel;

TEST(EndOfRunTimer, PutsTheWindowBackToReadyOnceTwoSecondsLater)
{
    testsupport::FakeServices services;
    XTimerSupport::setSystemTimers(nullptr);
    ostrel::testing::FakeMainSurface surface;
    surface.setProgressValue(72);
    surface.setProgramButtonEnabled(false);
    surface.setStatusText("File Saved Successfully");
    EndOfRunTimer timer(surface);
    EXPECT_FALSE(timer.running());
    EXPECT_EQ(timer.TMPrg().Interval(), 2000);

    timer.start();
    services.advance(1999);
    EXPECT_EQ(surface.statusText(), "File Saved Successfully");
    services.advance(1);
    EXPECT_EQ(surface.statusText(), "Ready...");
    EXPECT_EQ(surface.progressValue(), 0);
    EXPECT_TRUE(surface.programButtonEnabled());
    EXPECT_FALSE(timer.running());

    // A status set after the timer has fired survives ten more seconds, which shows the timer does
    // not repeat.
    surface.setStatusText("Compiling...");
    services.advance(10000);
    EXPECT_EQ(surface.statusText(), "Compiling...");
}
