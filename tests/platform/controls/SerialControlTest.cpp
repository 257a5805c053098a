#include "platform/controls/SerialControl.h"
#include "platform/controls/VirtualSerialPort.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

namespace platform {
namespace {

class EchoPeer : public VirtualSerialPeer {
public:
    QByteArray bytes;
    QStringList dtr;
    bool echo = false;

protected:
    void hostDtrChanged(bool on) override { dtr << (on ? "on" : "off"); }
    void hostByte(quint8 byte) override
    {
        bytes.append(char(byte));
        if (echo)
            send(QByteArray(1, char(byte)));
    }
};

class SerialControlTest : public ::testing::Test {
protected:
    testsupport::FakeServices fake;
    VirtualSerialPorts ports;
    ScopedSerialPortProvider installedPorts{ports};
    EchoPeer peer;
    SerialControl control;

    // The event loop at rest: dispatches events while virtual time passes.
    void run(int ms)
    {
        for (int i = 0; i < ms; ++i)
            platform::doEvents();
    }

    void SetUp() override
    {
        ports.addPort(3, &peer);
        control.setCommPort(3);
    }
};

TEST_F(SerialControlTest, OpensOnlyExistingFreePortsInRange)
{
    ports.addPort(7);
    ports.setBusy(9, true);
    struct Case {
        int port;
        bool opens;
    };
    const Case cases[] = {{0, false}, {256, false}, {-1, false}, {5, false},
                          {7, true},  {9, false},   {3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        control.setCommPort(c.port);
        QString error;
        EXPECT_EQ(control.open(&error), c.opens);
        EXPECT_EQ(control.isOpen(), c.opens);
        EXPECT_EQ(error.isEmpty(), c.opens);
        control.close();
    }
    EXPECT_EQ(fake.tickCount(), 0u) << "failed opens must not wait";
}

TEST_F(SerialControlTest, SecondOpenOfTheSamePortIsRefused)
{
    SerialControl other;
    other.setCommPort(3);
    ASSERT_TRUE(control.open());
    EXPECT_FALSE(other.open());
    control.close();
    EXPECT_TRUE(other.open());
}

TEST_F(SerialControlTest, SettingsAreCheckedAndKept)
{
    EXPECT_EQ(control.settings(), "57600,n,8,1");
    const char* bad[] = {"", "57600", "abc,n,8,1", "57600,x,8,1", "57600,n,9,1", "57600,n,8,3", "0,n,8,1"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(control.setSettings(QString::fromLatin1(text)));
        EXPECT_EQ(control.settings(), "57600,n,8,1");
    }
    EXPECT_TRUE(control.setSettings(QStringLiteral("9600,E,7,2")));
    EXPECT_EQ(control.settings(), "9600,e,7,2");
}

TEST_F(SerialControlTest, DtrIsOffAfterOpenAndOnlyTheProgramSwitchesIt)
{
    EXPECT_FALSE(control.setDtrEnable(true)) << "a closed port has no line to switch";
    ASSERT_TRUE(control.open());
    EXPECT_FALSE(control.dtrEnable());
    EXPECT_TRUE(peer.dtr.isEmpty());
    EXPECT_TRUE(control.setDtrEnable(true));
    EXPECT_TRUE(control.setDtrEnable(true));
    EXPECT_TRUE(control.setDtrEnable(false));
    EXPECT_EQ(peer.dtr, (QStringList{"on", "off"})) << "a repeat is no transition";
    control.setDtrEnable(true);
    control.close();
    EXPECT_EQ(peer.dtr, (QStringList{"on", "off", "on", "off"})) << "closing drops the line";
}

TEST_F(SerialControlTest, BytesTakeTheirWireTimeAndArriveOnlyWithMatchingSettings)
{
    ASSERT_TRUE(control.open());
    for (char c : QByteArray("ABCDEFGHIJ"))
        control.write(quint8(c));
    fake.advance(1);
    EXPECT_EQ(peer.bytes, QByteArray("ABCDE")) << "one character takes 10 bits at 57600 baud";
    fake.advance(1);
    EXPECT_EQ(peer.bytes, QByteArray("ABCDEFGHIJ"));

    peer.setPeerSettings(*SerialSettings::parse(QStringLiteral("9600,n,8,1")));
    control.write(0x43);
    fake.advance(5);
    EXPECT_EQ(peer.bytes, QByteArray("ABCDEFGHIJ"));
}

TEST_F(SerialControlTest, EveryByteRaisesItsOwnEventAlsoInsideAWaitingHandler)
{
    ASSERT_TRUE(control.open());
    QByteArray seen;
    int depth = 0;
    int deepest = 0;
    control.setOnComm([&] {
        ++depth;
        deepest = qMax(deepest, depth);
        const auto byte = control.read();
        ASSERT_TRUE(byte.has_value());
        seen.append(char(*byte));
        if (*byte == 'x') {
            // The handler waits; the bytes behind it still arrive.
            bool done = false;
            platform::startTimer(
                10, [&done] { done = true; }, true);
            while (!done)
                platform::doEvents();
            seen.append('|');
        }
        --depth;
    });
    peer.send(QByteArray("xyz"));
    run(20);
    EXPECT_EQ(seen, QByteArray("xyz|"));
    EXPECT_EQ(deepest, 2);
}

TEST_F(SerialControlTest, ClosingDropsUnreadBytesAndWhatArrivesWhileClosed)
{
    ASSERT_TRUE(control.open());
    int events = 0;
    control.setOnComm([&] {
        ++events;
        control.close();
    });
    peer.send(QByteArray("abc"));
    run(5);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(control.inBufferCount(), 0);
    ASSERT_TRUE(control.open());
    run(5);
    EXPECT_EQ(events, 1);
    EXPECT_FALSE(control.read().has_value());
}

TEST_F(SerialControlTest, WritesFailOnAClosedOrBrokenPortAndALostDeviceClosesIt)
{
    EXPECT_FALSE(control.write(1));
    ASSERT_TRUE(control.open());
    ports.setBroken(3, true);
    EXPECT_FALSE(control.write(1));
    EXPECT_FALSE(control.lastError().isEmpty());
    ports.setBroken(3, false);

    bool lost = false;
    control.setOnLost([&] { lost = true; });
    ports.unplug(3);
    run(1);
    EXPECT_TRUE(lost);
    EXPECT_FALSE(control.isOpen());
    EXPECT_FALSE(control.open()) << "the device is gone";
}

// The bytes a lost device sent before it went can still be read in the loss
// handler and after it, without receive events, until the port closes or
// opens again.
TEST_F(SerialControlTest, BytesUnreadWhenTheDeviceGoesStayReadable)
{
    for (bool reopen : {false, true}) {
        SCOPED_TRACE(reopen ? "opened again" : "closed");
        ports.addPort(3, &peer);
        ASSERT_TRUE(control.open());
        int events = 0;
        control.setOnComm([&] { ++events; });
        peer.send(QByteArray("abcdef"));
        run(2); // the bytes have crossed the wire; none has been read
        ASSERT_EQ(control.inBufferCount(), 6);
        int unreadAtTheLoss = -1;
        int eventsAtTheLoss = -1;
        control.setOnLost([&] {
            unreadAtTheLoss = control.inBufferCount();
            eventsAtTheLoss = events;
        });
        ports.unplug(3);
        run(5);
        EXPECT_EQ(unreadAtTheLoss, 6);
        EXPECT_EQ(events, eventsAtTheLoss);
        EXPECT_EQ(control.read(), std::optional<quint8>('a'));
        ports.addPort(3, &peer);
        if (reopen)
            ASSERT_TRUE(control.open());
        else
            control.close();
        EXPECT_EQ(control.inBufferCount(), 0);
        control.close();
    }
}

// A pulled cable takes with it whatever was still crossing it, either way;
// once plugged in again, only what is sent from then on arrives.
TEST_F(SerialControlTest, BytesOnTheLineWhenTheDeviceGoesAreLost)
{
    ASSERT_TRUE(control.open());
    ASSERT_TRUE(control.writeBytes(QByteArray("abcdefghij")));
    peer.send(QByteArray("klmnopqrst"));
    fake.advance(1);
    ASSERT_EQ(peer.bytes, QByteArray("abcde")) << "half of each run is still on the line";
    ASSERT_EQ(control.inBufferCount(), 5);

    ports.unplug(3);
    run(5);
    EXPECT_EQ(peer.bytes, QByteArray("abcde"));
    EXPECT_EQ(control.inBufferCount(), 5);

    ports.addPort(3, &peer);
    ASSERT_TRUE(control.open());
    ASSERT_TRUE(control.writeBytes(QByteArray("u")));
    peer.send(QByteArray("v"));
    run(5);
    EXPECT_EQ(peer.bytes, QByteArray("abcdeu"));
    EXPECT_EQ(control.read(), std::optional<quint8>('v'));
    EXPECT_FALSE(control.read().has_value());
}

TEST(SystemSerialPortsTest, NumbersMapToDevicesAndTheRestToNothing)
{
    struct Case {
        int port;
        const char* device;
    };
    const Case cases[] = {{1, "/dev/ttyUSB0"},
                          {64, "/dev/ttyUSB63"},
                          {65, "/dev/ttyACM0"},
                          {128, "/dev/ttyACM63"},
                          {129, "/dev/ttyS0"},
                          {160, "/dev/ttyS31"},
                          {161, ""},
                          {255, ""},
                          {0, ""},
                          {256, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(SystemSerialPorts::deviceName(c.port), QString::fromLatin1(c.device));
    }
}

} // namespace
} // namespace platform

namespace platform {
namespace {

// A pseudo terminal stands in for a serial device: the control drives its
// far side through the real device backend.
class DeviceBackendTest : public ::testing::Test, public SerialPortProvider {
protected:
    void SetUp() override
    {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(m_master, 0);
        ASSERT_EQ(grantpt(m_master), 0);
        ASSERT_EQ(unlockpt(m_master), 0);
        m_path = QString::fromLocal8Bit(ptsname(m_master));
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    }
    void TearDown() override
    {
        control.close();
        if (m_master >= 0)
            ::close(m_master);
    }
    std::unique_ptr<SerialBackend> create(int portNumber) override
    {
        return portNumber == 1 ? SystemSerialPorts::device(m_path) : nullptr;
    }

    // Reads what the control wrote, up to `expected` bytes. A loaded machine
    // may hand them over in pieces, so it waits for them, but never longer
    // than a generous bound.
    QByteArray farSideReads(int expected)
    {
        QByteArray received;
        QDeadlineTimer deadline(kPatienceMs);
        while (received.size() < expected && !deadline.hasExpired()) {
            pollfd ready{m_master, POLLIN, 0};
            if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0)
                break;
            char buffer[64];
            const auto n = ::read(m_master, buffer, sizeof buffer);
            if (n > 0)
                received.append(buffer, int(n));
        }
        return received;
    }

    static constexpr int kPatienceMs = 5000;

    int m_master = -1;
    QString m_path;
    SerialControl control;
};

TEST_F(DeviceBackendTest, WritesAndReceivesThroughTheDevice)
{
    ScopedSerialPortProvider installed(*this);
    control.setCommPort(1);
    ASSERT_TRUE(control.open()) << control.lastError().toStdString();
    EXPECT_FALSE(control.dtrEnable());
    ASSERT_TRUE(control.write(0x5A));
    ASSERT_TRUE(control.write(0xFF));
    EXPECT_EQ(farSideReads(2), QByteArray("\x5A\xFF"));

    QByteArray seen;
    control.setOnComm([&] {
        if (const auto byte = control.read())
            seen.append(char(*byte));
    });
    ASSERT_EQ(::write(m_master, "ok", 2), 2);
    // The bytes are waiting on the device already; the event loop only has
    // to notice them and raise one event per byte, which a loaded machine
    // may take a while to do.
    QDeadlineTimer deadline(kPatienceMs);
    while (seen.size() < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(seen, QByteArray("ok"));
}

// A run of bytes goes out in one write, in order, as the single-byte writes
// would have put them on the line; a closed port refuses it.
TEST_F(DeviceBackendTest, WritesARunOfBytesInOrder)
{
    ScopedSerialPortProvider installed(*this);
    control.setCommPort(1);
    EXPECT_FALSE(control.writeBytes(QByteArray("\x01\x02", 2)));
    ASSERT_TRUE(control.open()) << control.lastError().toStdString();
    QByteArray run;
    for (int i = 0; i < 262; ++i)
        run.append(char(i * 7));
    ASSERT_TRUE(control.write(0x00));
    ASSERT_TRUE(control.writeBytes(run));
    ASSERT_TRUE(control.write(0xFF));
    EXPECT_EQ(farSideReads(264), QByteArray(1, '\0') + run + QByteArray(1, '\xFF'));
}

// Pulling the device (here: closing the far side of the pseudo terminal)
// hangs the line up; the control hears of it, closes the port, and a byte
// written afterwards is refused.
TEST_F(DeviceBackendTest, ADeviceThatGoesAwayIsReportedLostAndClosed)
{
    ScopedSerialPortProvider installed(*this);
    control.setCommPort(1);
    ASSERT_TRUE(control.open()) << control.lastError().toStdString();
    int lost = 0;
    control.setOnLost([&] { ++lost; });
    ::close(m_master);
    m_master = -1;
    QDeadlineTimer deadline(kPatienceMs);
    while (lost == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Let any further reports of the same loss arrive.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(control.isOpen());
    EXPECT_FALSE(control.write(0x41));
}

} // namespace
} // namespace platform
