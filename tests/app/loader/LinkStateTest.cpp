/*
 * Tests the port wrapper that the robot link uses. Most tests run on virtual serial ports with the
 * platform's clock faked, so each wait moves virtual time by an exact count of milliseconds. The
 * log that `describe` returns puts the virtual time first on each line. The last test uses the
 * real event loop and real time, with a counting loop in front of it.
 */
#include "app/loader/LinkState.h"
#include "platform/controls/VirtualSerialPort.h"
#include "platform/services/Services.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QStringList>

namespace ostrel {
namespace {

class LinkPortTest : public ::testing::Test {
protected:
    testsupport::FakeServices fake;
    platform::VirtualSerialPorts ports;
    platform::ScopedSerialPortProvider installed{ports};
    LinkPort port;
};

TEST_F(LinkPortTest, ResetPulsesDtrAndLeavesItOff)
{
    ports.addPort(2);
    // A port number must be set before `open`, and only a port added to the virtual ports can be
    // opened.
    port.CM1().setCommPort(2);
    ASSERT_TRUE(port.CM1().open());
    EXPECT_EQ(port.CM1().settings(), "57600,n,8,1");
    EXPECT_TRUE(port.Reset());
    EXPECT_FALSE(port.CM1().dtrEnable());
    // DTR goes on at 0 ms and off at 5 ms, so the pulse lasts 5 ms.
    EXPECT_EQ(ports.describe(), (QStringList{"0 open 2", "0 dtr 2 on", "5 dtr 2 off"}));
    // 5 ms of pulse plus a 300 ms wait after DTR goes off gives 305.
    EXPECT_EQ(fake.tickCount(), 305u);
}

TEST_F(LinkPortTest, ResetOnAClosedPortFailsButStillWaits)
{
    // With no port open, Reset returns false yet spends the same 305 ms of virtual time.
    EXPECT_FALSE(port.Reset());
    EXPECT_EQ(fake.tickCount(), 305u);
}

TEST_F(LinkPortTest, ANestedDelayKeepsTheOuterDeadline)
{
    QStringList log;
    // A one-shot timer fires at 50 ms, inside the outer Delay. Its inner Delay(100) ends at 150,
    // and the outer one still ends at 300 instead of 300 ms after the inner one returns.
    platform::startTimer(
        50,
        [&] {
            port.Delay(100);
            log << QStringLiteral("inner %1").arg(fake.tickCount());
        },
        true);
    port.Delay(300);
    log << QStringLiteral("outer %1").arg(fake.tickCount());
    EXPECT_EQ(log, (QStringList{"inner 150", "outer 300"}));
}

TEST_F(LinkPortTest, DisconnectClosesAnOpenPortAndIgnoresAClosedOne)
{
    // With nothing open, disconnecting writes no event at all.
    port.cmdDisconnect_Click();
    EXPECT_TRUE(ports.describe().isEmpty());
    ports.addPort(2);
    port.CM1().setCommPort(2);
    ASSERT_TRUE(port.CM1().open());
    port.cmdDisconnect_Click();
    EXPECT_FALSE(port.CM1().isOpen());
    EXPECT_EQ(ports.describe().last(), "0 close 2");
}

// The event dispatch of the real platform, counting the turns of a wait.
class CountingEventLoop : public platform::EventLoop {
public:
    // Takes the services' event loop slot for its lifetime and gives it back in the destructor.
    // Each turn is passed to the Qt services' loop, so the wait blocks as it does on the real
    // platform.
    CountingEventLoop() : m_previous(platform::services().eventLoop)
    {
        platform::services().eventLoop = this;
    }
    ~CountingEventLoop() override { platform::services().eventLoop = m_previous; }
    void doEvents() override
    {
        ++turns;
        platform::qtServices().eventLoop->doEvents();
    }
    void waitForEvents() override
    {
        ++turns;
        platform::qtServices().eventLoop->waitForEvents();
    }
    int turns = 0;

private:
    platform::EventLoop* m_previous;
};

// A wait on the real event loop sleeps until something happens: the robot's
// abort byte and a timer tick still reach their handlers inside it, and it
// takes a handful of turns rather than one per pass of a spinning loop.
TEST(LinkPortWait, SleepsYetReceivesTheAbortByteAndTimerTicks)
{
    CountingEventLoop loop;
    platform::VirtualSerialPorts ports;
    platform::ScopedSerialPortProvider installed{ports};
    platform::VirtualSerialPeer robot;
    ports.addPort(2, &robot);
    LinkPort port;
    port.CM1().setCommPort(2);
    ASSERT_TRUE(port.CM1().open());

    QByteArray received;
    port.CM1().setOnComm([&] {
        if (const auto byte = port.CM1().read())
            received.append(char(*byte));
    });
    int ticks = 0;
    // After 5 ms the peer sends the abort byte once, while the tick timer repeats every 15 ms
    // through the 60 ms wait.
    const auto abort = platform::startTimer(5, [&] { robot.send("@"); }, true);
    const auto tick = platform::startTimer(15, [&] { ++ticks; });

    QElapsedTimer elapsed;
    elapsed.start();
    port.Delay(60);
    const qint64 waited = elapsed.elapsed();
    platform::stopTimer(tick);
    platform::stopTimer(abort);

    EXPECT_EQ(received, QByteArray("@"));
    EXPECT_GE(ticks, 1);
    // The bound is 59 rather than 60 to allow for millisecond rounding in QElapsedTimer.
    EXPECT_GE(waited, 59);
    // A loop that polls on each pass would take far more turns in 60 ms, so fewer than 40 shows
    // the wait sleeps.
    EXPECT_LT(loop.turns, 40) << "the wait spins";
}

} // namespace
} // namespace ostrel
