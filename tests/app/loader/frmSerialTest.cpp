#include "app/loader/frmSerial.h"
#include "app/data/FirmwareImage.h"
#include "app/data/KeyTable.h"
#include "app/loader/RobotLink.h"
#include "app/loader/Scrambler.h"
#include "app/loader/ScramblerSettings.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/VirtualSerialPort.h"
#include "platform/core/OleColor.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/Form.h"
#include "tests/app/LibraryStore.h"
#include "tests/support/BulkSerialLine.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"
#include "tests/support/SimulatedRobot.h"

#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QTest>

#include <gtest/gtest.h>

namespace ostrel::testing {
namespace {

constexpr int kRobotPort = 4;
constexpr quint32 kExitWait = frmSerial::kExitDelayMs + 10;

// A device that answers every reset with one fixed start-up text.
class StartUpTextDevice : public platform::VirtualSerialPeer {
public:
    explicit StartUpTextDevice(QByteArray text) : m_text(std::move(text)) {}

protected:
    void hostDtrChanged(bool on) override
    {
        if (!on)
            send(m_text);
    }

private:
    QByteArray m_text;
};

// The terminal against the simulated robot holding a firmware.
class SerialTerminal : public ::testing::Test {
protected:
    testsupport::FakeServices fake;
    platform::VirtualSerialPorts ports;
    platform::ScopedSerialPortProvider installedPorts{ports};
    KeyTable keyTable = builtInKeyTable();
    test::SimulatedRobot robot{[this](int position) { return int(keyTable.key(position)); }};
    std::unique_ptr<frmSerial> terminal;
    int unloads = 0;

    void SetUp() override
    {
        FirmwareImage firmware{};
        buildFirmwareImage(firmware);
        std::copy(firmware.begin(), firmware.begin() + 9216, robot.flash().begin());
        ports.addPort(kRobotPort, &robot);
        terminal = std::make_unique<frmSerial>(libraryStore());
        terminal->setOnUnload([this] { ++unloads; });
    }
    void TearDown() override { terminal.reset(); }

    quint32 now() { return fake.tickCount(); }
    bool runUntil(const std::function<bool()>& done, quint32 maxMs)
    {
        const quint32 end = now() + maxMs;
        while (!done() && now() < end)
            platform::doEvents();
        return done();
    }
    void run(quint32 ms)
    {
        runUntil([] { return false; }, ms);
    }

    bool connectAt(const QString& rate)
    {
        EXPECT_TRUE(terminal->selectBaud(rate));
        terminal->cmdSerialConnect_Click();
        return runUntil([this] { return terminal->terminalMode() && terminal->disconnectEnabled(); }, 30'000);
    }

    // What went onto the robot's line (the robot's firmware listens at its
    // own rate, which this program leaves unset).
    QByteArray writtenBytes() const
    {
        QByteArray written;
        for (const auto& e : ports.events())
            if (e.kind == platform::VirtualSerialPorts::Event::Write)
                written.append(char(e.byte));
        return written;
    }

    // A key as the window system delivers it to the focused output box, with
    // the text it gives the key.
    void press(int key, Qt::KeyboardModifiers modifiers, const QString& text)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(terminal->outputBox(), &event);
    }
    void showWithTheOutputBoxFocused()
    {
        terminal->show();
        terminal->outputBox()->setFocus();
        ASSERT_EQ(terminal->focusWidget(), terminal->outputBox());
    }

    // The robot's side speaks at the terminal's chosen rate.
    void robotSends(const QByteArray& bytes, int baud)
    {
        platform::SerialSettings settings = robot.peerSettings();
        settings.baud = baud;
        robot.setPeerSettings(settings);
        robot.send(bytes);
        run(quint32(bytes.size()) * 2 + 20);
    }
};

TEST_F(SerialTerminal, LoadsWithItsRateListAndHint)
{
    EXPECT_EQ(terminal->baudEntries(),
              (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"}));
    EXPECT_EQ(terminal->selectedBaud(), "57600");
    EXPECT_TRUE(terminal->connectEnabled());
    EXPECT_FALSE(terminal->disconnectEnabled());
    EXPECT_EQ(terminal->statusText(), "Ready...");
    EXPECT_EQ(terminal->outputText(), frmSerial::outputHint + "\r\n\r\n");
}

// The form as it is laid out: places in twips, captions, the library's
// tool buttons with their colours and font.
TEST_F(SerialTerminal, SitesItsControlsWithTheirCaptionsPlacesAndLooks)
{
    struct Placed {
        const char* name;
        const char* caption; // null for controls without one
        double left, top, width, height;
    };
    const Placed kControls[] = {
        {"txtRTFSerial", nullptr, 240, 480, 13335, 5775},
        {"txtRTFOutput", nullptr, 240, 6600, 13335, 2295},
        {"cmbBaud", nullptr, 240, 9000, 2175, 360},
        {"cmdSerialConnect", "&Connect to Marlo", 2520, 9000, 1965, 495},
        {"cmdSerialDis", "&Disconnect", 4560, 9000, 1965, 495},
        {"cmdClear", "Clea&r Console", 6600, 9000, 1965, 495},
        {"chkEcho", nullptr, 9600, 9070, 1965, 375},
        {"cmdExitSerial", "E&xit", 12360, 9000, 1185, 495},
    };
    EXPECT_EQ(terminal->windowTitle(), "Marlo Serial Terminal");
    EXPECT_TRUE(terminal->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(terminal->size(), QSize(921, 679));
    for (const Placed& c : kControls) {
        SCOPED_TRACE(c.name);
        platform::forms::Extender* ext = terminal->control(QString::fromLatin1(c.name));
        ASSERT_NE(ext, nullptr);
        EXPECT_DOUBLE_EQ(ext->left(), c.left);
        EXPECT_DOUBLE_EQ(ext->top(), c.top);
        EXPECT_DOUBLE_EQ(ext->width(), c.width);
        EXPECT_DOUBLE_EQ(ext->height(), c.height);
        if (!c.caption)
            continue;
        ASSERT_TRUE(ext->object()) << "a tool button of the control library";
        EXPECT_EQ(ext->object()->getByName(u"Caption").toString(), c.caption);
        // Without pictures the library leaves an empty icon box before the
        // caption and cuts the caption off.
        for (const char* property : {"Picture", "DisabledPicture"})
            EXPECT_FALSE(
                platform::toPicture(ext->object()->getByName(QString::fromLatin1(property))).isNull())
                << property;
        EXPECT_EQ(ext->object()->getByName(u"FontName").toString(), "Tahoma");
        EXPECT_FLOAT_EQ(ext->object()->getByName(u"FontSize").toFloat(), 8.25f);
        for (const char* property : {"BackColor", "BgColorNormal"})
            EXPECT_EQ(ext->object()->getByName(QString::fromLatin1(property)).value<platform::OleColor>(),
                      platform::OleColor(0xF5F5F5))
                << property;
        for (const char* property : {"BgColorDown", "BorderColor"})
            EXPECT_EQ(ext->object()->getByName(QString::fromLatin1(property)).value<platform::OleColor>(),
                      platform::OleColor(0xC0C0C0))
                << property;
    }
    EXPECT_EQ(terminal->consoleTitle().caption(), "Console");
    EXPECT_EQ(terminal->consoleTitle().font().family(), "Arial Black");
    EXPECT_TRUE(terminal->consoleTitle().font().bold());
    EXPECT_EQ(terminal->statusLabel().font().family(), "Tahoma");
    EXPECT_DOUBLE_EQ(terminal->statusLabel().font().pointSizeF(), 9.75);
    EXPECT_EQ(terminal->statusLabel().alignment(), platform::forms::Label::Center);
}

// The buttons answer the mouse through the library's Click event, and a
// disabled one does not.
TEST_F(SerialTerminal, TheToolButtonsRunTheirHandlersOnAClick)
{
    terminal->show();
    // The library asks the window system where the cursor is.
    auto click = [](platform::forms::Extender* control) {
        QWidget* button = control->window();
        const QPoint centre = button->rect().center();
        QCursor::setPos(button->mapToGlobal(centre));
        testsupport::MouseDriver::click(button, centre);
    };
    terminal->console()->setText(QStringLiteral("old text"));
    click(terminal->control("cmdClear"));
    EXPECT_EQ(terminal->consoleText(), "");
    EXPECT_EQ(terminal->outputText(), "");

    click(terminal->control("cmdSerialDis")); // disabled at load
    EXPECT_EQ(terminal->statusText(), "Ready...");
    click(terminal->control("cmdSerialConnect"));
    EXPECT_EQ(terminal->statusText(), "Checking COM4 For Marlo...");
    EXPECT_FALSE(terminal->connectEnabled());
    click(terminal->control("cmdExitSerial"));
    EXPECT_EQ(terminal->statusText(), "Marlo Disconnected");
    run(kExitWait);
    EXPECT_EQ(unloads, 1);
}

TEST_F(SerialTerminal, DetectsTheRobotAndSwitchesToTheChosenRate)
{
    ports.addPort(1); // a silent port first
    ASSERT_TRUE(connectAt("9600"));
    EXPECT_EQ(terminal->statusText(), "Connected to the Marlo on COM4");
    EXPECT_FALSE(terminal->connectEnabled());
    EXPECT_EQ(terminal->port().CM1().settings(), "9600,n,8,1");
    EXPECT_TRUE(terminal->port().CM1().isOpen());

    // While detecting every 0xFF got the handshake answer with key 0; the
    // reset after the switch is not answered, so the robot starts its firmware.
    ASSERT_GE(robot.handshakeKeys().size(), 1u);
    for (int key : robot.handshakeKeys())
        EXPECT_EQ(key, 0);
    const int resetsAfterSwitch = robot.resets();
    EXPECT_GE(resetsAfterSwitch, 2) << "the detection's reset and the switch's own";
    ASSERT_TRUE(runUntil([this] { return robot.chip() != nullptr; }, 5'000))
        << "no handshake: firmware starts";
    EXPECT_EQ(robot.handshakeKeys().size(), 1u);
    run(1000);
    EXPECT_EQ(robot.resets(), resetsAfterSwitch) << "the banner after the switch starts no second switch";
}

// The application banner counts the moment its last byte arrives, on the
// line still being received, at its start or end, blanks trimmed; a boot
// loader's banner does not count, so the scan goes on to the robot on the
// later port.
TEST_F(SerialTerminal, RecognisesTheApplicationBannerOnThePartialLine)
{
    struct Case {
        QByteArray text;
        int connectedPort;
    };
    const Case kCases[] = {
        {QByteArray("\xFFMR32"), 1},
        {QByteArray("noise\xFFMR32"), 1},
        {QByteArray("  \xFFMR32  "), 1},
        {QByteArray("\xFFMR32 and more"), 1},
        {QByteArray("a\xFFMR32b"), 1}, // matched before the "b" arrives
        {QByteArray("\xFFMR 32\r\n"), kRobotPort},
        {QByteArray("\xFF"
                    "B32\r\n"),
         kRobotPort},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text.toStdString());
        StartUpTextDevice device(c.text);
        ports.addPort(1, &device);
        terminal = std::make_unique<frmSerial>(libraryStore());
        ASSERT_TRUE(connectAt("57600"));
        EXPECT_EQ(terminal->statusText(), "Connected to the Marlo on COM" + QString::number(c.connectedPort));
        terminal.reset();
        ports.removePort(1);
    }
}

// While detecting, received characters are not shown but LF still adds a
// line end, and every 0xFF gets a handshake answer (two wire bytes).
TEST_F(SerialTerminal, WhileDetectingOnlyLineEndsReachTheConsole)
{
    StartUpTextDevice device(QByteArray("\xFF"
                                        "ab\r\ncd\n\xFF"));
    ports.addPort(1, &device);
    terminal->cmdSerialConnect_Click();
    run(500);
    ASSERT_EQ(terminal->port().CM1().commPort(), 1);
    EXPECT_EQ(terminal->consoleText(), "\r\n\r\n");
    int answerBytes = 0;
    for (const auto& e : ports.events())
        answerBytes += e.port == 1 && e.kind == platform::VirtualSerialPorts::Event::Write;
    EXPECT_EQ(answerBytes, 4);
    terminal.reset(); // before the device goes
    ports.removePort(1);
}

// At the detection rate the robot's banner after the switch's own reset
// reaches the terminal: it is shown, and starts no second switch.
TEST_F(SerialTerminal, TheBannerAfterTheSwitchIsShownAndStartsNoOtherSwitch)
{
    ASSERT_TRUE(connectAt("57600"));
    const int resets = robot.resets();
    run(2000);
    EXPECT_EQ(robot.resets(), resets);
    EXPECT_EQ(terminal->statusText(), "Connected to the Marlo on COM4");
    EXPECT_TRUE(terminal->consoleText().startsWith("MR32\r\n")) << terminal->consoleText().toStdString();
}

TEST_F(SerialTerminal, ShowsReceivedTextWithoutLineEndsAndFillers)
{
    ASSERT_TRUE(connectAt("9600"));
    terminal->cmdClear_Click();
    robotSends(QByteArray("Hi\r\n\xFF"
                          "42\x80"),
               9600);
    // Bytes map to characters through the ANSI code page: 0x80 is the euro sign.
    EXPECT_EQ(terminal->consoleText(), QStringLiteral("Hi\r\n42\u20AC"));
}

TEST_F(SerialTerminal, TheConsoleIsEmptiedPastItsLimitButNotByEcho)
{
    ASSERT_TRUE(connectAt("57600"));
    terminal->cmdClear_Click();
    robotSends(QByteArray(frmSerial::kConsoleLimit, 'x'), 57600);
    EXPECT_EQ(terminal->consoleText().size(), frmSerial::kConsoleLimit);
    terminal->setEcho(true);
    terminal->txtRTFOutput_KeyPress('e');
    EXPECT_EQ(terminal->consoleText().size(), frmSerial::kConsoleLimit + 1) << "echo never empties it";
    robotSends("y", 57600);
    EXPECT_EQ(terminal->consoleText(), "") << "the character past the limit empties it, itself included";
}

// A long stream reaches the open console whole and in order, the console
// emptied each time a character takes it past its limit.
TEST_F(SerialTerminal, ALongStreamReachesTheOpenConsoleWhole)
{
    ASSERT_TRUE(connectAt("57600"));
    run(2000); // the robot's own banner
    terminal->show();
    terminal->cmdClear_Click();
    QByteArray stream;
    for (int line = 0; stream.size() < 30'000; ++line)
        stream += QByteArray::number(line).rightJustified(5, '0') + " the robot reports all is well\r\n";
    stream += "and the last";
    QString expected;
    for (char c : stream) {
        if (c == '\n') {
            expected += QStringLiteral("\r\n");
        } else if (c != '\r') {
            expected += QLatin1Char(c);
            if (expected.size() > frmSerial::kConsoleLimit)
                expected.clear();
        }
    }
    robot.send(stream);
    run(quint32(stream.size()) / 5 + 10); // 174 us a byte on the wire
    ASSERT_TRUE(runUntil([this] { return terminal->port().CM1().inBufferCount() == 0; }, 60'000));
    EXPECT_EQ(terminal->consoleText(), expected);
}

// A robot program that prints without line ends, for hours: the terminal
// keeps a bounded part of the line, while it looks for the banner and once
// connected, a banner that ends the line still connects it, and the console
// shows what arrives within its limit.
TEST_F(SerialTerminal, ALineThatNeverEndsIsKeptBounded)
{
    testsupport::BulkSerialLine line(1);
    platform::ScopedSerialPortProvider installed(line);
    const auto receive = [&](const QByteArray& bytes) {
        ASSERT_TRUE(line.deliver(bytes));
        while (terminal->port().CM1().inBufferCount() > 0)
            terminal->CM2_OnComm();
    };
    const QByteArray megabyte(1024 * 1024, 'x');
    const auto flood = [&] {
        qsizetype keptAt8Mb = -1;
        for (int megabytes = 1; megabytes <= 16; ++megabytes) {
            receive(megabyte);
            if (megabytes == 8)
                keptAt8Mb = terminal->lineBuffer().size();
        }
        EXPECT_LE(keptAt8Mb, BannerLineReader::kLongestKept);
        EXPECT_EQ(terminal->lineBuffer().size(), keptAt8Mb) << "what is kept does not grow with the line";
    };

    terminal->cmdSerialConnect_Click();
    ASSERT_TRUE(terminal->port().CM1().isOpen());
    {
        SCOPED_TRACE("while detecting");
        flood();
    }
    receive(RobotLink::robotBanner);
    ASSERT_TRUE(runUntil([this] { return terminal->terminalMode() && terminal->disconnectEnabled(); }, 1000))
        << "the banner that ends the long line connects";
    EXPECT_EQ(terminal->statusText(), "Connected to the Marlo on COM1");

    terminal->cmdClear_Click();
    {
        SCOPED_TRACE("connected");
        flood();
    }
    const qsizetype received = 16 * megabyte.size();
    EXPECT_EQ(terminal->consoleText(), QString(received % (frmSerial::kConsoleLimit + 1), QLatin1Char('x')))
        << "the console shows what arrived since it was last emptied at its limit";
}

TEST_F(SerialTerminal, TypedCharactersAreSentAsBytesAndEchoedOnRequest)
{
    terminal->txtRTFOutput_KeyPress('a'); // before the switch: nothing goes out
    EXPECT_TRUE(ports.events().empty());
    ASSERT_TRUE(connectAt("57600"));
    terminal->cmdClear_Click();
    ports.clearEvents();
    terminal->txtRTFOutput_KeyPress('o');
    terminal->setEcho(true);
    terminal->txtRTFOutput_KeyPress('k');
    run(10);
    EXPECT_EQ(writtenBytes(), "ok");
    EXPECT_EQ(terminal->consoleText(), "k");
}

// Typed as the user types: the output box's key presses reach the robot as
// ANSI bytes, and a click on the graphical echo box turns the echo on.
TEST_F(SerialTerminal, KeysTypedIntoTheOutputBoxGoOutAsAnsiBytes)
{
    ASSERT_TRUE(connectAt("57600"));
    terminal->show();
    terminal->cmdClear_Click();
    ports.clearEvents();
    platform::CheckBox* echo = terminal->echoBox();
    QTest::mouseClick(echo, Qt::LeftButton, {}, echo->rect().center());
    ASSERT_TRUE(echo->ticked());
    for (const QString& typed : {QStringLiteral("o"), QString(QChar(0x20AC))}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
        QCoreApplication::sendEvent(terminal->outputBox(), &press);
    }
    run(10);
    EXPECT_EQ(writtenBytes(), "o\x80");
    EXPECT_EQ(terminal->consoleText(), QStringLiteral("o\u20AC"));
    EXPECT_EQ(terminal->outputText(), QStringLiteral("o\u20AC"))
        << "the characters also enter the output box";
}

// Alt with the letter a button's caption underlines presses that button as
// a click does, but not while the button is disabled; none of these keys
// reaches the robot.
TEST_F(SerialTerminal, AltWithAButtonsUnderlinedLetterPressesIt)
{
    showWithTheOutputBoxFocused();
    const auto alt = [this](char letter) {
        press(Qt::Key_A + (letter - 'a'), Qt::AltModifier, QString(QChar(letter)));
    };
    alt('d');
    EXPECT_EQ(terminal->statusText(), "Ready...") << "Disconnect is disabled";
    alt('c');
    EXPECT_EQ(terminal->statusText(), "Checking COM4 For Marlo...");
    ASSERT_TRUE(runUntil([this] { return terminal->disconnectEnabled(); }, 30'000));
    run(2000); // the robot's own banner
    ports.clearEvents();
    terminal->txtRTFOutput_Click();
    terminal->outputBox()->setText(QStringLiteral("typed"));
    alt('q'); // no button's letter
    ASSERT_FALSE(terminal->consoleText().isEmpty());
    alt('r');
    EXPECT_EQ(terminal->consoleText(), "");
    EXPECT_EQ(terminal->outputText(), "");
    alt('d');
    EXPECT_EQ(terminal->statusText(), "Marlo Disconnected");
    EXPECT_TRUE(terminal->connectEnabled());
    alt('x');
    run(kExitWait);
    EXPECT_EQ(unloads, 1);
    EXPECT_EQ(writtenBytes(), "");
}

// What enters the output box is what the robot gets: keys that type no
// character send nothing and enter nothing, and a paste sends its text as
// typing it would, each line end as the CR of Enter.
TEST_F(SerialTerminal, TheOutputBoxSendsWhatEntersIt)
{
    ASSERT_TRUE(connectAt("57600"));
    showWithTheOutputBoxFocused();
    terminal->txtRTFOutput_Click();
    ports.clearEvents();
    QGuiApplication::clipboard()->setText(QStringLiteral("go\nstop"));
    press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    press(Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"));
    press(Qt::Key_Left, Qt::NoModifier, QString());
    press(Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    press(Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
    run(10);
    EXPECT_EQ(writtenBytes(), "ago\rstop");
    EXPECT_EQ(terminal->outputText(), "go\r\nstop");
}

TEST_F(SerialTerminal, TheFirstClickIntoTheOutputBoxRemovesTheHint)
{
    terminal->show();
    QTest::mouseClick(terminal->outputBox()->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(terminal->outputText(), "");
    terminal->cmdClear_Click();
    terminal->txtRTFOutput_Click();
    EXPECT_EQ(terminal->outputText(), "");
    terminal->outputBox()->setText(QStringLiteral("typed"));
    terminal->txtRTFOutput_Click();
    EXPECT_EQ(terminal->outputText(), "typed") << "later clicks change nothing";
}

TEST_F(SerialTerminal, DisconnectReleasesThePortAndNothingIsSentAfterwards)
{
    ASSERT_TRUE(connectAt("57600"));
    terminal->cmdSerialDis_Click();
    EXPECT_EQ(terminal->statusText(), "Marlo Disconnected");
    EXPECT_FALSE(terminal->port().CM1().isOpen());
    EXPECT_TRUE(terminal->connectEnabled());
    EXPECT_FALSE(terminal->disconnectEnabled());
    const qsizetype before = robot.received().size();
    terminal->cmdClear_Click();
    terminal->setEcho(true);
    terminal->txtRTFOutput_KeyPress('z');
    run(10);
    EXPECT_EQ(robot.received().size(), before);
    EXPECT_EQ(terminal->consoleText(), "") << "nor is it echoed";
}

TEST_F(SerialTerminal, ExitShowsDisconnectedThenUnloadsAfterItsDelay)
{
    ASSERT_TRUE(connectAt("57600"));
    terminal->cmdExitSerial_Click();
    EXPECT_EQ(terminal->statusText(), "Marlo Disconnected");
    EXPECT_FALSE(terminal->port().CM1().isOpen());
    run(300);
    EXPECT_EQ(unloads, 0);
    run(200);
    EXPECT_EQ(unloads, 1);
    EXPECT_TRUE(terminal->unloaded());
}

TEST_F(SerialTerminal, ExitDuringTheRateSwitchUnloadsOnceTheSwitchIsDone)
{
    // Exit is clicked from inside the switch's first wait; its timer then
    // fires during the switch's reset pulse, under the running switch.
    bool exited = false;
    fake.onDoEvents = [&] {
        auto& cm2 = terminal->port().CM1();
        if (!exited && !cm2.isOpen() && cm2.settings() == "9600,n,8,1" && !terminal->terminalMode()) {
            exited = true;
            terminal->cmdExitSerial_Click();
        }
    };
    terminal->selectBaud("9600");
    terminal->cmdSerialConnect_Click();
    runUntil([this] { return unloads > 0; }, 30'000);
    fake.onDoEvents = {};
    EXPECT_TRUE(exited);
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(terminal->port().CM1().isOpen());
}

TEST_F(SerialTerminal, APortThatVanishesWhileProbedIsPassedOver)
{
    ports.addPort(1);
    terminal->cmdSerialConnect_Click();
    run(50);
    ASSERT_EQ(terminal->port().CM1().commPort(), 1);
    ports.unplug(1);
    run(5);
    EXPECT_EQ(terminal->port().CM1().commPort(), kRobotPort);
    EXPECT_TRUE(terminal->port().CM1().isOpen());
    EXPECT_TRUE(
        runUntil([this] { return terminal->terminalMode() && terminal->disconnectEnabled(); }, 30'000));
}

// A robot pulled out of its port ends the connection as Disconnect does, also
// when it goes at any step of the rate switch: while the port is closed for
// the new rate (so that it cannot open again), with the reset pulse's DTR
// raised, and in the wait after the pulse. One that stays leaves the
// terminal as it was.
TEST_F(SerialTerminal, ARobotPulledOutOfItsPortDisconnectsTheTerminal)
{
    using Step = std::function<bool(frmSerial&)>;
    const Step closedForTheNewRate = [](frmSerial& t) {
        return !t.port().CM1().isOpen() && t.port().CM1().settings() == "9600,n,8,1";
    };
    const Step resetHeld = [](frmSerial& t) { return t.terminalMode() && t.port().CM1().dtrEnable(); };
    const Step afterThePulse = [](frmSerial& t) {
        return t.terminalMode() && t.port().CM1().isOpen() && !t.port().CM1().dtrEnable() &&
               !t.disconnectEnabled();
    };
    struct Case {
        const char* name;
        Step pullWhen; // empty: not during the switch
        bool pullWhileConnected;
    };
    const Case kCases[] = {
        {"stays", {}, false},
        {"pulled out while connected", {}, true},
        {"pulled out while the port is closed for the new rate", closedForTheNewRate, false},
        {"pulled out with the reset held", resetHeld, false},
        {"pulled out in the wait after the reset", afterThePulse, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        terminal = std::make_unique<frmSerial>(libraryStore());
        ports.removePort(kRobotPort);
        ports.addPort(kRobotPort, &robot);
        const bool pulled = c.pullWhen || c.pullWhileConnected;
        if (c.pullWhen) {
            bool done = false;
            fake.onDoEvents = [&] {
                if (!done && c.pullWhen(*terminal)) {
                    done = true;
                    ports.unplug(kRobotPort);
                }
            };
            terminal->selectBaud("9600");
            terminal->cmdSerialConnect_Click();
            ASSERT_TRUE(runUntil([&] { return done; }, 30'000));
            fake.onDoEvents = {};
        } else {
            ASSERT_TRUE(connectAt("9600"));
            robotSends("half a li", 9600);
            ASSERT_EQ(terminal->lineBuffer(), "half a li");
            if (c.pullWhileConnected)
                ports.unplug(kRobotPort);
        }
        run(1000);
        EXPECT_EQ(terminal->statusText().toStdString(),
                  pulled ? "Marlo Disconnected" : "Connected to the Marlo on COM4");
        EXPECT_EQ(terminal->connectEnabled(), pulled);
        EXPECT_EQ(terminal->disconnectEnabled(), !pulled);
        EXPECT_EQ(terminal->port().CM1().isOpen(), !pulled);
        EXPECT_EQ(terminal->lineBuffer().toStdString(), pulled ? "" : "half a li");
        terminal.reset();
    }
}

// The console is slower than the line (one receive event per byte), so bytes
// wait to be shown; a robot pulled out then still has all it sent shown,
// up to its last line, before the window says it went.
TEST_F(SerialTerminal, WhatArrivedBeforeAnUnplugIsShown)
{
    ASSERT_TRUE(connectAt("57600"));
    run(2000); // the robot's own banner
    terminal->cmdClear_Click();
    QByteArray burst;
    for (int line = 0; line < 40; ++line)
        burst += "line " + QByteArray::number(line) + "\r\n";
    burst += "the last words";
    robot.send(burst);
    run(quint32(burst.size()) / 5 + 2); // 174 us a byte on the wire
    ASSERT_GT(terminal->port().CM1().inBufferCount(), 0) << "the burst has not yet been shown whole";
    ports.unplug(kRobotPort);
    run(100);
    EXPECT_EQ(terminal->consoleText(), QString::fromLatin1(burst));
    EXPECT_EQ(terminal->statusText(), "Marlo Disconnected");
    EXPECT_TRUE(terminal->connectEnabled());
}

TEST_F(SerialTerminal, NoRobotOnAnyPortEndsTheScan)
{
    ports.removePort(kRobotPort);
    terminal->cmdSerialConnect_Click();
    ASSERT_TRUE(runUntil([this] { return terminal->statusText() == "Marlo Not Detected"; }, 5'000));
    EXPECT_TRUE(terminal->connectEnabled());
    EXPECT_FALSE(terminal->disconnectEnabled());
}

// The window as the user sees it after text came in; saved when
// OSTREL_SHOT_DIR names a folder.
TEST_F(SerialTerminal, RendersReceivedText)
{
    ASSERT_TRUE(connectAt("9600"));
    terminal->cmdClear_Click();
    terminal->txtRTFOutput_Click();
    terminal->setEcho(true);
    robotSends("Hi\r\nINT1 = -42\r\nMarlo says hello\r\n", 9600);
    for (char c : QByteArray("ping"))
        terminal->txtRTFOutput_KeyPress(quint8(c));
    terminal->show();
    const QImage shot = terminal->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), terminal->size());
    const QString dir = qEnvironmentVariable("OSTREL_SHOT_DIR");
    if (!dir.isEmpty())
        EXPECT_TRUE(shot.save(QDir(dir).filePath("terminal.png")));
}

} // namespace
} // namespace ostrel::testing
