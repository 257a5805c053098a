/*
 * Checks XTimer, whose handler runs every interval through a slot table in XTimerSupport that
 * starts and kills system timers. FakeServices supplies the clock: advance decides when ticks
 * fall, and activeTimerCount shows how many system timers run. The tests cover phase and interval
 * rules, the table keeping timers alive, slot reuse, re-entry, failing handlers, and a system that
 * refuses timers by returning id 0.
 */
#include "app/editor/XTimer.h"
#include "app/editor/XTimerSupport.h"
#include "platform/core/RuntimeError.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// A system that refuses every timer.
class RefusingTimers : public SystemTimers {
public:
    quintptr setTimer(qint32) override { return 0; }
    void killTimer(quintptr) override {}
};

class XTimerTest : public ::testing::Test {
protected:
    // The hook is cleared before and after each test, so the refusing system installed by one test
    // cannot reach the next.
    XTimerTest() { XTimerSupport::setSystemTimers(nullptr); }
    ~XTimerTest() override { XTimerSupport::setSystemTimers(nullptr); }

    std::shared_ptr<XTimer> counting(int interval, int& ticks)
    {
        auto t = XTimer::create();
        // ticks is captured by reference, so it must outlive the timer while the timer can still
        // fire.
        t->setTickHandler([&ticks] { ++ticks; });
        t->setInterval(interval);
        return t;
    }

    testsupport::FakeServices services;
};

} // namespace

TEST_F(XTimerTest, TicksEveryIntervalWhileEnabled)
{
    int ticks = 0;
    auto t = counting(200, ticks);
    EXPECT_EQ(t->TimerID(), 0u);
    t->setEnabled(true);
    EXPECT_NE(t->TimerID(), 0u);
    services.advance(1000);
    // 200 ms over 1000 ms gives ticks at 200, 400, 600, 800 and 1000.
    EXPECT_EQ(ticks, 5);
    t->setEnabled(false);
    EXPECT_EQ(t->TimerID(), 0u);
    services.advance(1000);
    EXPECT_EQ(ticks, 5);
}

TEST_F(XTimerTest, SettingTheSameEnabledKeepsThePhase)
{
    int ticks = 0;
    auto t = counting(100, ticks);
    t->setEnabled(true);
    const quintptr id = t->TimerID();
    services.advance(60);
    // The second enable keeps the running system timer, so the tick falls 100 ms after the first
    // enable.
    t->setEnabled(true);
    services.advance(40);
    EXPECT_EQ(ticks, 1);
    // Still the one system timer.
    EXPECT_EQ(t->TimerID(), id);
    EXPECT_EQ(services.activeTimerCount(), 1);
    services.advance(100);
    EXPECT_EQ(ticks, 2);
}

TEST_F(XTimerTest, IntervalZeroStopsWithoutDisabling)
{
    int ticks = 0;
    auto t = counting(0, ticks);
    t->setEnabled(true); // nothing runs without an interval
    EXPECT_EQ(services.activeTimerCount(), 0);
    t->setInterval(50);
    services.advance(100);
    EXPECT_EQ(ticks, 2);
    // Zero kills the system timer but leaves Enabled true, so a later non-zero interval restarts
    // it without another enable.
    t->setInterval(0);
    EXPECT_TRUE(t->Enabled());
    EXPECT_EQ(services.activeTimerCount(), 0);
    t->setInterval(30);
    services.advance(30);
    EXPECT_EQ(ticks, 3);
}

TEST_F(XTimerTest, RunningTimersStayAliveWithoutTheirOwner)
{
    int ticks = 0;
    {
        auto t = counting(10, ticks);
        t->setEnabled(true);
    }
    services.advance(30);
    EXPECT_EQ(ticks, 3);
}

TEST_F(XTimerTest, TheTableGrowsByFiveAndReusesFreedSlots)
{
    int ticks = 0;
    std::vector<std::shared_ptr<XTimer>> timers;
    for (int i = 0; i < 6; ++i) {
        timers.push_back(counting(10, ticks));
        timers.back()->setEnabled(true);
    }
    // Six running timers need two growth steps of five slots. The seventh fits into a spare slot,
    // so the count stays 10.
    EXPECT_EQ(XTimerSupport::slotCount(), 10);
    timers[2]->setEnabled(false);
    timers[2]->setEnabled(true);
    timers.push_back(counting(10, ticks));
    timers.back()->setEnabled(true);
    EXPECT_EQ(XTimerSupport::slotCount(), 10);
    services.advance(10);
    EXPECT_EQ(ticks, 7);
}

TEST_F(XTimerTest, ATickIsNeverEnteredTwice)
{
    int entered = 0;
    auto t = XTimer::create();
    t->setInterval(10);
    t->setTickHandler([&] {
        ++entered;
        XTimerSupport::TimerProc(t->TimerID()); // a wait dispatching events inside the tick
    });
    t->setEnabled(true);
    services.advance(10);
    EXPECT_EQ(entered, 1);
    // The handler holds this test's locals by reference, so it is dropped before they go.
    t->setTickHandler({});
}

TEST_F(XTimerTest, AFailingTickStopsItsSystemTimerQuietly)
{
    int calls = 0;
    auto t = XTimer::create();
    t->setInterval(10);
    t->setTickHandler([&] {
        ++calls;
        throw platform::RuntimeError(5, "Invalid procedure call");
    });
    t->setEnabled(true);
    const quintptr id = t->TimerID();
    services.advance(10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(services.activeTimerCount(), 0); // at once, not at the next period
    services.advance(40);
    EXPECT_EQ(calls, 1);
    // The object keeps its own state.
    EXPECT_TRUE(t->Enabled());
    EXPECT_EQ(t->TimerID(), id);

    // The table lets go of the failed object: one that nobody else holds goes.
    std::weak_ptr<XTimer> orphan;
    {
        auto u = XTimer::create();
        u->setInterval(10);
        u->setTickHandler([] { throw platform::RuntimeError(5, "Invalid procedure call"); });
        u->setEnabled(true);
        orphan = u;
    }
    // While u runs, the table is its only holder; the failed tick releases it.
    ASSERT_FALSE(orphan.expired());
    services.advance(10);
    EXPECT_TRUE(orphan.expired());
}

TEST_F(XTimerTest, ARefusedTimerRaisesNoTimersAvailable)
{
    RefusingTimers refusing;
    XTimerSupport::setSystemTimers(&refusing);
    auto t = XTimer::create();
    t->setInterval(100);
    try {
        t->setEnabled(true);
        ADD_FAILURE() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.number(), XTimerSupport::kNoTimersAvailable);
        EXPECT_EQ(e.description(), "No timers available");
    }
    // The failed start leaves Enabled set but no system timer id.
    EXPECT_TRUE(t->Enabled());
    EXPECT_EQ(t->TimerID(), 0u);
}
