/*
 * Checks Timer against the virtual clock of FakeServices. fake.advance moves time forward and
 * fires each timer that falls due, and onTimer records the tick count at each firing. The cases
 * cover periodic firing, stopping, restarting the count on a new interval, no re-entry while the
 * handler runs, and refusal of out-of-range intervals.
 */
#include "platform/core/RuntimeError.h"
#include "platform/forms/Timer.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

using platform::forms::Timer;

namespace {

struct TimerFixture : ::testing::Test {
    testsupport::FakeServices fake;
    Timer timer{QStringLiteral("tmr")};
    std::vector<quint32> ticks;
    void SetUp() override
    {
        timer.onTimer = [this] { ticks.push_back(fake.tickCount()); };
    }
};

} // namespace

TEST_F(TimerFixture, TicksEveryIntervalInVirtualTime)
{
    // The timer runs without a setEnabled call. Advancing 350 ms fires it at 100, 200 and 300
    // only.
    timer.setInterval(100);
    fake.advance(350);
    EXPECT_EQ(ticks, (std::vector<quint32>{100, 200, 300}));
}

TEST_F(TimerFixture, StopsWhenDisabledOrAtIntervalZero)
{
    struct Case {
        const char* name;
        std::function<void(Timer&)> change;
    };
    const Case cases[] = {
        {"disabled", [](Timer& t) { t.setEnabled(false); }},
        {"interval 0", [](Timer& t) { t.setInterval(0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ticks.clear();
        // Both cases use the same timer, so each one re-enables it and sets the interval before
        // the single tick at 10 ms.
        timer.setEnabled(true);
        timer.setInterval(10);
        fake.advance(10);
        c.change(timer);
        fake.advance(100);
        EXPECT_EQ(ticks.size(), 1u);
        EXPECT_FALSE(timer.isRunning());
    }
}

TEST_F(TimerFixture, NewIntervalCountsAfresh)
{
    timer.setInterval(100);
    fake.advance(60);
    // The count restarts at 60, so the tick comes at 60 + 50 = 110, not at 100 or 50.
    timer.setInterval(50);
    fake.advance(60);
    EXPECT_EQ(ticks, std::vector<quint32>{110});
}

TEST_F(TimerFixture, HandlerThatDispatchesEventsIsNotReenteredByItsOwnTicks)
{
    int depth = 0;
    int deepest = 0;
    timer.onTimer = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        fake.advance(5); // a wait inside the handler, longer than the interval
        --depth;
    };
    timer.setInterval(1);
    // Ticks that fall due during the handler's 5 ms wait do not call it again, so deepest stays 1.
    fake.advance(3);
    EXPECT_EQ(deepest, 1);
}

TEST_F(TimerFixture, IntervalOutsideItsRangeIsRefused)
{
    timer.setInterval(20);
    // -1 and 65536 lie just outside the accepted range. Each is refused with error 380, and the
    // interval stays 20.
    for (int bad : {-1, 65536}) {
        SCOPED_TRACE(bad);
        try {
            timer.setInterval(bad);
            ADD_FAILURE() << "accepted";
        } catch (const platform::RuntimeError& e) {
            EXPECT_EQ(e.number(), 380);
        }
        EXPECT_EQ(timer.interval(), 20);
    }
}
