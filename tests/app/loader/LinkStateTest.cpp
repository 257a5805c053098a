#include "app/loader/LinkState.h"
#include "platform/controls/VirtualSerialPort.h"
#include "platform/services/Services.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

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
    port.CM1().setCommPort(2);
    ASSERT_TRUE(port.CM1().open());
    EXPECT_EQ(port.CM1().settings(), "57600,n,8,1");
    EXPECT_TRUE(port.Reset());
    EXPECT_FALSE(port.CM1().dtrEnable());
    EXPECT_EQ(ports.describe(), (QStringList{"0 open 2", "0 dtr 2 on", "5 dtr 2 off"}));
    EXPECT_EQ(fake.tickCount(), 305u);
}

TEST_F(LinkPortTest, ResetOnAClosedPortFailsButStillWaits)
{
    EXPECT_FALSE(port.Reset());
    EXPECT_EQ(fake.tickCount(), 305u);
}

TEST_F(LinkPortTest, ANestedDelayKeepsTheOuterDeadline)
{
    QStringList log;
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
    port.cmdDisconnect_Click();
    EXPECT_TRUE(ports.describe().isEmpty());
    ports.addPort(2);
    port.CM1().setCommPort(2);
    ASSERT_TRUE(port.CM1().open());
    port.cmdDisconnect_Click();
    EXPECT_FALSE(port.CM1().isOpen());
    EXPECT_EQ(ports.describe().last(), "0 close 2");
}

} // namespace
} // namespace ostrel
