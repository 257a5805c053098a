#include "tests/app/loader/LinkFixture.h"

#include "app/loader/HeldRecordFile.h"
#include "app/loader/ScramblerSettings.h"
#include "tests/app/loader/SystemAnswers.h"
#include "tests/support/BulkSerialLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <numeric>
#include <optional>

#include <sys/stat.h>

namespace ostrel::testing {
namespace {

using Event = platform::VirtualSerialPorts::Event;

class RobotLinkScan : public LinkFixture {};

TEST_F(RobotLinkScan, PassesOverAbsentPortsAtOnceAndHoldsASilentOneFor800Ms)
{
    ports.addPort(4); // opens, nothing attached
    robotWithFirmware();
    ASSERT_TRUE(link->programCommand());
    EXPECT_EQ(program.prepared, 1);
    EXPECT_EQ(surface.statusHistory.mid(0, 2), (QStringList{"Compiling...", "Checking COM2 For Marlo..."}));
    EXPECT_FALSE(surface.programButtonEnabled());
    ASSERT_TRUE(runUntilIdle());

    const QStringList scan = ports.describe().mid(0, 7);
    EXPECT_EQ(scan, (QStringList{"0 open 4", "100 dtr 4 on", "105 dtr 4 off", "800 close 4", "800 open 5",
                                 "900 dtr 5 on", "905 dtr 5 off"}))
        << "silent port 4: one pulse at 100 ms, closed at 800 ms; then port 5";
    EXPECT_EQ(ports.describe().last().section(' ', 1), "close 5");
    EXPECT_TRUE(surface.statusHistory.contains("Checking COM4 For Marlo..."));
    EXPECT_TRUE(surface.statusHistory.contains("Checking COM5 For Marlo..."));
    EXPECT_TRUE(surface.statusHistory.contains("Connected to the Marlo on COM5"));
}

TEST_F(RobotLinkScan, GivesUpAfterPort255)
{
    struct Case {
        const char* name;
        int silentPort; // 0: none
        quint32 endsAt;
    };
    const Case cases[] = {{"no ports at all", 0, 0}, {"one silent port", 200, 800}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.silentPort)
            ports.addPort(c.silentPort);
        const quint32 start = now();
        ASSERT_TRUE(link->programCommand());
        ASSERT_TRUE(runUntilIdle());
        EXPECT_EQ(now() - start, c.endsAt);
        EXPECT_EQ(surface.statusText(), "Marlo Not Detected");
        EXPECT_TRUE(surface.programButtonEnabled());
        EXPECT_FALSE(link->port().CM1().isOpen());
        EXPECT_EQ(program.compiled, 0);
    }
}

TEST_F(RobotLinkScan, AVanishingPortIsPassedOverWithoutWaitingForItsTimeout)
{
    ports.addPort(4);
    robotWithFirmware();
    link->programCommand();
    run(50);
    ports.unplug(4);
    run(5);
    EXPECT_EQ(link->port().CM1().commPort(), 5);
    EXPECT_TRUE(link->port().CM1().isOpen());
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
}

class RobotLinkTransfer : public LinkFixture {};

TEST_F(RobotLinkTransfer, ApplicationModeSendsOnlyTheProgramPages)
{
    robotWithFirmware();
    std::vector<quint8> code(318); // 320 bytes from 0x2400: page 75.5 rounds to 76
    for (int i = 0; i < 318; ++i)
        code[i] = quint8(i * 7);
    program.setCode(code);
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());

    EXPECT_EQ(robot.pagesWritten(), (std::vector<int>{72, 73, 74, 75}));
    EXPECT_TRUE(flashHoldsFirmware()) << "the firmware pages were not touched";
    EXPECT_TRUE(flashHoldsProgram(76));
    EXPECT_EQ(robot.abortsSent(), 0) << robot.lastError().toStdString();
    EXPECT_TRUE(fake.messageBoxes().empty()) << "no firmware warning in application mode";
    EXPECT_EQ(surface.statusHistory.mid(surface.statusHistory.indexOf("Connected to the Marlo on COM5")),
              (QStringList{"Connected to the Marlo on COM5", "Programming", "Programming. . . .",
                           "Program Complete."}));
    EXPECT_EQ(surface.progressMax(), 4);
    EXPECT_EQ(surface.progressValue(), 4);
    EXPECT_TRUE(surface.programButtonEnabled());
    EXPECT_FALSE(surface.connectionIconVisible());
    EXPECT_FALSE(link->port().CM1().isOpen());
    EXPECT_EQ(fake.beepCount(), 1);

    run(2000);
    EXPECT_EQ(surface.statusText(), "Ready...");
    EXPECT_EQ(surface.progressValue(), 0);
    EXPECT_GE(robot.applicationStarts(), 1) << "the robot runs the new program";
}

TEST_F(RobotLinkTransfer, BootModeWritesTheFirmwareFirstAfterTheWarning)
{
    erasedRobot();
    program.setCode(std::vector<quint8>(50, 0x42)); // one page: 73
    int pagesAtWarning = -1;
    fake.onMessageBox = [&](const platform::MessageBoxRequest&) {
        pagesAtWarning = int(robot.pagesWritten().size());
        return platform::MessageResult::Ok;
    };
    quint32 warnedAt = 0;
    quint32 endedAt = 0;
    fake.onDoEvents = [&] {
        if (!warnedAt && pagesAtWarning >= 0)
            warnedAt = now();
        if (!endedAt && surface.statusText() == "Program Complete.")
            endedAt = now();
    };
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());

    ASSERT_EQ(fake.messageBoxes().size(), 1u) << fake.messageBoxes().back().request.text.toStdString();
    EXPECT_EQ(fake.messageBoxes()[0].title, "Ostrel 4.0");
    EXPECT_EQ(fake.messageBoxes()[0].request.icon, platform::MessageIcon::None);
    EXPECT_TRUE(fake.messageBoxes()[0].request.text.startsWith(
        "Marlo is in Hex file programming mode. Ostrel will update the firmware now.\r\n\r\nDO NOT PRESS"));
    EXPECT_EQ(pagesAtWarning, 0);
    std::vector<int> expected;
    for (int page = 0; page <= 72; ++page)
        expected.push_back(page);
    EXPECT_EQ(robot.pagesWritten(), expected) << robot.lastError().toStdString();
    EXPECT_TRUE(flashHoldsFirmware());
    EXPECT_TRUE(flashHoldsProgram(73));
    EXPECT_TRUE(surface.statusHistory.contains("Updating Firmware. . . ."));
    EXPECT_TRUE(surface.statusHistory.contains("Firmware Update Complete."));
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
    EXPECT_EQ(fake.beepCount(), 2);
    EXPECT_EQ(surface.progressMax(), 1);
    EXPECT_EQ(surface.progressValue(), 1);
    EXPECT_FALSE(updateRecord().unfinished()) << "an update that ended whole leaves no record";

    // From the warning's OK to "Program Complete.": 73 frames, each followed
    // by its 100 ms pause, and the pauses before the two page runs.
    std::printf("[ transfer ] firmware update and a one-page program: %u ms of virtual time\n",
                endedAt - warnedAt);
    EXPECT_GE(endedAt - warnedAt, 75u * 100);
    EXPECT_LT(endedAt - warnedAt, 80u * 100);
}

TEST_F(RobotLinkTransfer, APageFrameOnTheWire)
{
    robotWithFirmware();
    std::vector<quint8> code(126);
    for (int i = 0; i < 126; ++i)
        code[i] = quint8(200 + i);
    program.setCode(code); // marker, 126 bytes and the end mark: one byte beyond page 73
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());

    const auto pairs = decodedWrites(kRobotPort);
    ASSERT_EQ(pairs.size(), 1u + 2 * 131)
        << "the handshake answer and the frames of pages 73 and 74";
    EXPECT_EQ(pairs[0].data, ScramblerSettings::handshakeAnswer);
    EXPECT_EQ(pairs[0].key, 0) << "nothing was sent before";
    // Frame of page 73: 0x00 and the page number 72 with the key register as it stands.
    EXPECT_EQ(pairs[1].data, 0);
    EXPECT_EQ(pairs[2].data, 72);
    EXPECT_EQ(pairs[1].key, 0);
    EXPECT_EQ(pairs[2].key, 0);
    int sum = 0;
    for (int i = 0; i < 128; ++i) {
        const int imageIndex = 9217 + i;
        EXPECT_EQ(pairs[3 + i].data, program.image[imageIndex]) << i;
        EXPECT_EQ(pairs[3 + i].key, keyTable.key(imageIndex - ScramblerSettings::userKeyOffset)) << i;
        sum += program.image[imageIndex];
    }
    EXPECT_EQ(pairs[131].data, sum % 256);
    EXPECT_EQ(pairs[131].key, ScramblerSettings::checksumKey);
    // The next frame's head takes the checksum's key.
    EXPECT_EQ(pairs[132].key, ScramblerSettings::checksumKey);
    EXPECT_EQ(pairs[133].data, 73);

    // With key 0 the page number 72 goes out as 0x00, 0x05 on the wire.
    std::vector<quint8> bytes;
    for (const auto& e : ports.events())
        if (e.kind == Event::Write)
            bytes.push_back(e.byte);
    EXPECT_EQ(bytes[2], 0x00);
    EXPECT_EQ(bytes[3], 0x00);
    EXPECT_EQ(bytes[4], 0x00);
    EXPECT_EQ(bytes[5], 0x05);
}

TEST_F(RobotLinkTransfer, HandshakeKeyIsZeroFirstAndTheChecksumKeyAfterARun)
{
    robotWithFirmware();
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    run(2500);
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(robot.handshakeKeys().size(), 2u);
    EXPECT_EQ(robot.handshakeKeys()[0], 0);
    EXPECT_EQ(robot.handshakeKeys()[1], ScramblerSettings::checksumKey);
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
}

class RobotLinkAbort : public LinkFixture {};

TEST_F(RobotLinkAbort, AtSignDuringTheFirmwareStopsAfterOneDataByteAndSendsNoProgram)
{
    erasedRobot();
    robot.setAbortAfterPages(3);
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());

    EXPECT_EQ(robot.pagesWritten(), (std::vector<int>{0, 1, 2}));
    const auto pairs = decodedWrites(kRobotPort);
    ASSERT_EQ(pairs.size(), 1u + 3 * 131 + 3) << "0x00, the page number and one data byte of page 4";
    EXPECT_EQ(pairs.back().data, firmware[3 * 128]);
    EXPECT_TRUE(surface.statusHistory.contains("Program Failed"));
    EXPECT_EQ(surface.statusText(), "Error Occoured, Please try again");
    EXPECT_FALSE(link->state().firmwareOk);
    EXPECT_TRUE(surface.programButtonEnabled());
    EXPECT_TRUE(surface.connectionIconVisible()) << "a stopped run leaves the connection shown";
    EXPECT_TRUE(link->port().CM1().isOpen()) << "and the port open";
    EXPECT_EQ(fake.beepCount(), 1);
    run(3000);
    EXPECT_EQ(surface.statusText(), "Error Occoured, Please try again") << "no end-of-run timer";
}

TEST_F(RobotLinkAbort, AtSignDuringTheProgramPages)
{
    robotWithFirmware();
    program.setCode(std::vector<quint8>(500, 1)); // pages 73 to 77
    robot.setAbortAfterPages(3);
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(robot.pagesWritten(), (std::vector<int>{72, 73, 74}));
    EXPECT_EQ(decodedWrites(kRobotPort).size(), 1u + 3 * 131 + 3) << "three pairs of page 76 go out";
    EXPECT_EQ(surface.statusText(), "Error Occoured, Please try again");
    EXPECT_FALSE(link->state().handshakeDone);
}

TEST_F(RobotLinkAbort, AWrongHandshakeAnswerFailsTheRun)
{
    robotWithFirmware();
    robot.setExpectedHandshake(ScramblerSettings::handshakeAnswer ^ 0xFF);
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(robot.lastError(), "wrong handshake answer");
    EXPECT_TRUE(surface.statusHistory.contains("Program Failed"));
    EXPECT_EQ(surface.statusText(), "Error Occoured, Please try again");
    EXPECT_TRUE(robot.pagesWritten().empty());
}

// The robot fails while the user reads the firmware warning: the run ends
// there as failed, and nothing is sent to a boot loader that has given up.
TEST_F(RobotLinkAbort, AnAtSignWhileTheWarningIsUpEndsTheRunAsFailed)
{
    struct Case {
        const char* name;
        std::function<void()> beforeTheRun;
        std::function<void()> whileTheWarningIsUp;
    };
    const Case cases[] = {
        {"the handshake answer is refused",
         [&] { robot.setExpectedHandshake(ScramblerSettings::handshakeAnswer ^ 0xFF); }, [] {}},
        {"the robot fails for another reason", [] {},
         [&] { robot.abortSession(QStringLiteral("failed while the warning is up")); }},
    };
    erasedRobot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        robot.setExpectedHandshake(ScramblerSettings::handshakeAnswer);
        c.beforeTheRun();
        fake.onMessageBox = [&](const platform::MessageBoxRequest&) {
            fake.advance(500);
            c.whileTheWarningIsUp();
            fake.advance(500);
            return platform::MessageResult::Ok;
        };
        surface.statusHistory.clear();
        ports.clearEvents();
        const int abortsBefore = robot.abortsSent();
        link->programCommand();
        ASSERT_TRUE(runUntilIdle());

        EXPECT_EQ(robot.abortsSent() - abortsBefore, 1) << robot.lastError().toStdString();
        EXPECT_TRUE(surface.statusHistory.contains("Program Failed"));
        EXPECT_FALSE(surface.statusHistory.contains("Firmware Update Complete."))
            << surface.statusHistory.join(", ").toStdString();
        EXPECT_FALSE(surface.statusHistory.contains("Program Complete."));
        EXPECT_EQ(decodedWrites(kRobotPort).size(), 1u) << "only the handshake answer";
        EXPECT_TRUE(robot.pagesWritten().empty());
        EXPECT_TRUE(surface.programButtonEnabled());
        run(2500);
    }
}

TEST_F(RobotLinkAbort, AtSignIsHonouredOnlyWhileARunHasFoundTheRobot)
{
    // While probing: the robot on port 4 answers "@" before any banner.
    ports.addPort(4, &robot);
    link->programCommand();
    run(10);
    ASSERT_EQ(link->port().CM1().commPort(), 4);
    surface.setStatusText("probing");
    robot.send(QByteArray("@"));
    run(5);
    EXPECT_EQ(surface.statusText(), "probing");
    EXPECT_EQ(fake.beepCount(), 0);
    EXPECT_FALSE(surface.programButtonEnabled());
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(surface.statusHistory.last(), "Program Complete.");

    // While idle on a port left open after a stopped run.
    program.setCode(std::vector<quint8>(300, 1));
    robot.setAbortAfterPages(1);
    run(2500);
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_TRUE(link->port().CM1().isOpen());
    const int beeps = fake.beepCount();
    surface.setStatusText("idle");
    robot.send(QByteArray("@"));
    run(5);
    EXPECT_EQ(surface.statusText(), "idle");
    EXPECT_EQ(fake.beepCount(), beeps);
}

class RobotLinkRunState : public LinkFixture {};

TEST_F(RobotLinkRunState, ABannerOnAPortLeftOpenAfterAnAbortStartsNothing)
{
    robotWithFirmware();
    program.setCode(std::vector<quint8>(300, 1));
    robot.setAbortAfterPages(1);
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_TRUE(link->port().CM1().isOpen());
    const int compiled = program.compiled;
    robot.announce();
    run(50);
    EXPECT_EQ(program.compiled, compiled);
    EXPECT_EQ(surface.statusText(), "Error Occoured, Please try again");
}

TEST_F(RobotLinkRunState, ASecondProgramCommandDuringARunStartsNothing)
{
    erasedRobot();
    std::optional<bool> second;
    fake.onDoEvents = [&] {
        if (!second && now() >= 3000) {
            EXPECT_TRUE(link->runActive());
            second = link->programCommand();
        }
    };
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_TRUE(second.has_value());
    EXPECT_FALSE(*second);
    EXPECT_EQ(program.prepared, 1);
    EXPECT_EQ(robot.bannersSent(), 2);
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
}

// "Program Complete." comes before the run's closing reset and the release of
// the port. A press on the Program button, whenever the button takes it,
// starts a run that programs the robot, and the window returns to "Ready..."
// two seconds after the last run's "Program Complete.".
TEST_F(RobotLinkRunState, AnEnabledProgramButtonAlwaysStartsARun)
{
    robotWithFirmware();
    const quint32 pressesAfterComplete[] = {0, 100, 300, 1000, 1990};
    for (const quint32 after : pressesAfterComplete) {
        SCOPED_TRACE(after);
        const int runsBefore = program.prepared;
        const std::size_t pagesBefore = robot.pagesWritten().size();
        std::optional<quint32> firstCompleteAt;
        quint32 lastCompleteAt = 0;
        QString previousText;
        std::optional<bool> enabledAtPress;
        fake.onDoEvents = [&] {
            const QString text = surface.statusText();
            if (text == "Program Complete." && previousText != text) {
                lastCompleteAt = now();
                if (!firstCompleteAt)
                    firstCompleteAt = now();
            }
            previousText = text;
            if (firstCompleteAt && !enabledAtPress && now() >= *firstCompleteAt + after) {
                // The button raises its Click only while it is enabled.
                enabledAtPress = surface.programButtonEnabled();
                if (*enabledAtPress)
                    link->programCommand();
            }
        };
        link->programCommand();
        ASSERT_TRUE(runUntil([&] { return enabledAtPress && !link->runActive(); }, 30'000));
        if (after >= 1000)
            EXPECT_TRUE(*enabledAtPress) << "the first run has long ended";
        const int runs = *enabledAtPress ? 2 : 1;
        EXPECT_EQ(program.prepared - runsBefore, runs);
        EXPECT_EQ(robot.pagesWritten().size() - pagesBefore, std::size_t(runs)) << "each run wrote the program";
        EXPECT_EQ(surface.statusText(), "Program Complete.");

        ASSERT_TRUE(runUntil([&] { return surface.statusText() == "Ready..."; }, 5'000))
            << "the window returns to Ready...";
        EXPECT_GE(now() - lastCompleteAt, 2000u) << "the end of the last run stands for two seconds";
        EXPECT_EQ(surface.progressValue(), 0);
        EXPECT_TRUE(surface.programButtonEnabled());
        fake.onDoEvents = nullptr;
    }
}

TEST_F(RobotLinkRunState, ASaveDuringARunLeavesTheRunsTextsAlone)
{
    erasedRobot();
    bool saved = false;
    bool checked = false;
    fake.onDoEvents = [&] {
        if (!saved && now() >= 2000) {
            saved = true;
            endOfRun.start(); // what a project save does
        }
        if (!checked && now() >= 4500) {
            checked = true;
            EXPECT_EQ(surface.statusText(), "Updating Firmware. . . .");
            EXPECT_FALSE(surface.programButtonEnabled());
            EXPECT_GT(surface.progressValue(), 0);
        }
    };
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(checked);
    run(2000);
    EXPECT_EQ(surface.statusText(), "Ready...");
    EXPECT_TRUE(surface.programButtonEnabled());
}

// The status says that Program failed, and the robot is let go, before the
// message is up: the window may hold the message back while the user types.
TEST_F(RobotLinkRunState, ACompileErrorEndsTheRunAndReleasesTheRobot)
{
    robotWithFirmware();
    program.compiles = false;
    QString statusUnderTheBox;
    bool portOpenUnderTheBox = true;
    fake.onMessageBox = [&](const platform::MessageBoxRequest&) {
        statusUnderTheBox = surface.statusText();
        portOpenUnderTheBox = link->port().CM1().isOpen();
        return platform::MessageResult::Ok;
    };
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(fake.messageBoxes().size(), 1u);
    EXPECT_EQ(fake.messageBoxes()[0].request.text, "Please Set Attribute Value Properly!");
    EXPECT_EQ(statusUnderTheBox, "Programming Failed, Compile Error!!!");
    EXPECT_FALSE(portOpenUnderTheBox);
    EXPECT_EQ(surface.statusText(), "Programming Failed, Compile Error!!!");
    EXPECT_TRUE(surface.programButtonEnabled());
    EXPECT_FALSE(surface.connectionIconVisible());
    EXPECT_EQ(surface.progressValue(), surface.progressMax());
    EXPECT_FALSE(link->port().CM1().isOpen());
    EXPECT_TRUE(link->state().handshakeDone);
    EXPECT_EQ(decodedWrites(kRobotPort).size(), 1u) << "only the handshake answer";
    EXPECT_EQ(ports.describe().filter("dtr 5").size(), 4) << "the scan's pulse and the release pulse";
    run(2000);
    EXPECT_EQ(surface.statusText(), "Ready...");
}

// A program the key table cannot cover is refused as a compile error is,
// before the robot is written to, its message after the status.
TEST_F(RobotLinkRunState, AProgramTooLargeForTheRobotIsRefusedAsACompileErrorIs)
{
    robotWithFirmware();
    program.length = 5055;
    QString statusUnderTheBox;
    fake.onMessageBox = [&](const platform::MessageBoxRequest&) {
        statusUnderTheBox = surface.statusText();
        return platform::MessageResult::Ok;
    };
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    ASSERT_EQ(fake.messageBoxes().size(), 1u);
    EXPECT_EQ(fake.messageBoxes()[0].request.text, "The program is too large for Marlo's memory.");
    EXPECT_EQ(fake.messageBoxes()[0].request.icon, platform::MessageIcon::Critical);
    EXPECT_EQ(fake.messageBoxes()[0].title, "Ostrel 4.0");
    EXPECT_EQ(statusUnderTheBox, "Programming Failed, Compile Error!!!");
    EXPECT_TRUE(surface.shownBlocks.empty());
    EXPECT_EQ(decodedWrites(kRobotPort).size(), 1u) << "only the handshake answer";
    run(2000);
    EXPECT_EQ(surface.statusText(), "Ready...");
    EXPECT_TRUE(surface.programButtonEnabled());
}

TEST_F(RobotLinkRunState, AProgramBeyondTheKeyTableIsRefusedBeforeAnythingIsSent)
{
    robotWithFirmware();
    program.setCode(std::vector<quint8>(5055, 1));
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_TRUE(robot.pagesWritten().empty());
    EXPECT_EQ(decodedWrites(kRobotPort).size(), 1u);
    ASSERT_EQ(fake.messageBoxes().size(), 1u);
    EXPECT_EQ(fake.messageBoxes()[0].request.icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(surface.programButtonEnabled());
    EXPECT_FALSE(link->port().CM1().isOpen());
}

TEST_F(RobotLinkRunState, APortThatFailsMidTransferEndsTheRunVisibly)
{
    robotWithFirmware();
    program.setCode(std::vector<quint8>(500, 1));
    fake.onDoEvents = [&] {
        if (robot.pagesWritten().size() >= 2)
            ports.setBroken(kRobotPort, true);
    };
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    EXPECT_EQ(robot.pagesWritten().size(), 2u);
    EXPECT_EQ(surface.statusText(), "Program Failed, no connection!!!");
    ASSERT_EQ(fake.messageBoxes().size(), 1u);
    EXPECT_TRUE(fake.messageBoxes()[0].request.text.contains("COM5"));
    EXPECT_TRUE(surface.programButtonEnabled());
    EXPECT_FALSE(surface.connectionIconVisible());
    EXPECT_FALSE(link->port().CM1().isOpen());
}

// What an earlier start of the program left at the record's path decides
// whether a robot that reports its application gets the whole firmware
// first. A record the program cannot make sense of counts as an update cut
// off, and none of them keeps Program from programming the robot.
TEST_F(RobotLinkRunState, WhatAnEarlierStartLeftDecidesWhetherTheFirmwareIsWrittenAgain)
{
    const auto writeFile = [](const QByteArray& bytes) {
        return [bytes](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
    };
    struct Case {
        const char* name;
        std::function<void(const QString& path)> leave;
        bool firmwareWritten;
        bool recordStays;
    };
    const Case cases[] = {
        {"nothing", [](const QString&) {}, false, false},
        {"the record of a cut-off update", writeFile("unfinished\n"), true, false},
        {"an empty file", writeFile({}), true, false},
        {"a file of another version", writeFile("version=7\nstarted=1\xFF\n"), true, false},
        {"a folder, which no update removes", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, true,
         true},
    };
    robotWithFirmware();
    const QString path = updateRecord().filePath();
    int warnings = 0;
    fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
        if (request.text.startsWith(QStringLiteral("Marlo is in Hex file programming mode.")))
            ++warnings;
        return platform::MessageResult::Ok;
    };
    std::vector<int> firmwareAndProgram(73);
    std::iota(firmwareAndProgram.begin(), firmwareAndProgram.end(), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir(QFileInfo(path).absolutePath()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        c.leave(path);
        link = makeLink(surface, endOfRun, program); // the program started again
        warnings = 0;

        std::size_t pagesBefore = robot.pagesWritten().size();
        link->programCommand();
        ASSERT_TRUE(runUntilIdle());
        const std::vector<int> pages(robot.pagesWritten().begin() + std::ptrdiff_t(pagesBefore),
                                     robot.pagesWritten().end());
        EXPECT_EQ(warnings, c.firmwareWritten ? 1 : 0);
        EXPECT_EQ(pages, c.firmwareWritten ? firmwareAndProgram : std::vector<int>{72});
        EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
        EXPECT_TRUE(flashHoldsFirmware());
        EXPECT_TRUE(flashHoldsProgram(73));
        EXPECT_EQ(updateRecord().unfinished(), c.recordStays);

        // The next Program of the same start: the firmware is whole, and only
        // a record that stays has it written again.
        run(2500);
        pagesBefore = robot.pagesWritten().size();
        link->programCommand();
        ASSERT_TRUE(runUntilIdle());
        EXPECT_EQ(warnings, (c.firmwareWritten ? 1 : 0) + (c.recordStays ? 1 : 0));
        EXPECT_EQ(std::vector<int>(robot.pagesWritten().begin() + std::ptrdiff_t(pagesBefore),
                                   robot.pagesWritten().end()),
                  c.recordStays ? firmwareAndProgram : std::vector<int>{72});
        EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
        run(2500);
    }
}

// A run has one verdict: what the robot sends once the run has said how it
// ended changes nothing, and what it sends before still decides it.
class RobotLinkVerdict : public LinkFixture {
protected:
    // The virtual millisecond at which the link handed the robot's port the
    // given page frame of the run (counted from 1), behind the one
    // handshake answer; none before then.
    std::optional<quint32> frameHandedOverAt(int frame)
    {
        const std::size_t last = 2 + std::size_t(frame) * 2 * (2 + 128 + 1);
        std::size_t writes = 0;
        for (const auto& e : ports.events()) {
            if (e.port == kRobotPort && e.kind == Event::Write && ++writes == last)
                return quint32(e.timeMicroseconds / 1000);
        }
        return std::nullopt;
    }

    // The robot sends "@" the given time after the run's last frame (of a
    // one-page program) was handed to the port.
    void atSignAfterTheLastFrame(quint32 ms)
    {
        ports.clearEvents();
        fake.onDoEvents = [this, ms, sent = false]() mutable {
            const auto handedOver = frameHandedOverAt(1);
            if (!sent && handedOver && now() >= *handedOver + ms) {
                sent = true;
                robot.send(QByteArray("@"));
            }
        };
    }
};

// The frame leaves the port in about 45 ms and a 100 ms pause follows it;
// then the run says "Program Complete." and resets the robot for 305 ms.
TEST_F(RobotLinkVerdict, AnAtSignAfterTheLastFrameFailsTheRunOnlyBeforeItsVerdict)
{
    struct Case {
        quint32 after;
        const char* status;
        bool failedShown;
    };
    const Case cases[] = {
        {50, "Program Failed, try again.", true},
        {150, "Program Complete.", false},
        {300, "Program Complete.", false},
    };
    robotWithFirmware();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        surface.statusHistory.clear();
        const int beeps = fake.beepCount();
        atSignAfterTheLastFrame(c.after);
        link->programCommand();
        ASSERT_TRUE(runUntilIdle());
        fake.onDoEvents = nullptr;

        EXPECT_EQ(surface.statusText().toStdString(), c.status)
            << surface.statusHistory.join(" | ").toStdString();
        EXPECT_EQ(surface.statusHistory.contains("Program Failed"), c.failedShown);
        EXPECT_EQ(fake.beepCount() - beeps, 1) << "one beep for one verdict";
        EXPECT_TRUE(surface.programButtonEnabled());
        run(2500);
    }
}

// The robot answers the run's closing reset with its banner, whatever the
// run's verdict: that banner starts nothing and is no restart.
TEST_F(RobotLinkVerdict, TheRobotsBannerAfterTheRunsResetStartsNothingAndChangesNoVerdict)
{
    struct Case {
        const char* name;
        std::function<void()> arm;
        const char* status;
    };
    const Case cases[] = {
        {"a complete run", [] {}, "Program Complete."},
        {"a run the robot aborted in the pause after its last page", [this] { atSignAfterTheLastFrame(50); },
         "Program Failed, try again."},
        {"a run refused at compile", [this] { program.compiles = false; },
         "Programming Failed, Compile Error!!!"},
    };
    robotWithFirmware();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.compiles = true;
        fake.clearMessageBoxes();
        c.arm();
        const int banners = robot.bannersSent();
        const std::size_t answers = robot.handshakeKeys().size();
        const int compiled = program.compiled;
        link->programCommand();
        ASSERT_TRUE(runUntilIdle());
        fake.onDoEvents = nullptr;

        EXPECT_EQ(robot.bannersSent() - banners, 2) << "one for the run, one after its closing reset";
        EXPECT_EQ(program.compiled - compiled, 1);
        EXPECT_EQ(robot.handshakeKeys().size() - answers, 1u) << "the second banner's 0xFF is not answered";
        EXPECT_EQ(surface.statusText().toStdString(), c.status);
        for (const auto& box : fake.messageBoxes())
            EXPECT_FALSE(box.request.text.contains("restarted")) << box.request.text.toStdString();
        run(2500);
    }
}

// A banner between the robot's answer and the run's closing reset: the robot
// restarted (a flat battery, a switch pressed) and lost what it was taking.
// The run sends no further frame and ends as failed with a box that says
// so; an update keeps its record; the next Program programs the robot.
TEST_F(RobotLinkVerdict, ABannerDuringTheRunMeansTheRobotRestarted)
{
    struct Case {
        const char* name;
        bool erased;
        int pagesBefore; // the robot restarts once the run wrote so many pages; -1: under the warning
        const char* status;
        bool recordStands;
    };
    const Case cases[] = {
        {"under the firmware warning", true, -1, "Program Failed, Marlo restarted.", false},
        {"before the first firmware page", true, 0, "Update Failed, Marlo restarted.", true},
        {"between firmware pages", true, 5, "Update Failed, Marlo restarted.", true},
        {"in the pause after the last firmware page", true, 72, "Update Failed, Marlo restarted.", true},
        {"before the first program page", false, 0, "Program Failed, Marlo restarted.", false},
        {"between program pages", false, 1, "Program Failed, Marlo restarted.", false},
        {"in the pause after the last program page", false, 3, "Program Failed, Marlo restarted.", false},
    };
    const QString warning = "Marlo is in Hex file programming mode.";
    program.setCode(std::vector<quint8>(300, 1)); // pages 73 to 75
    ports.addPort(kRobotPort, &robot);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        robot.flash().assign(robot.flash().size(), 0xFF);
        if (!c.erased)
            installFirmware();
        link = makeLink(surface, endOfRun, program);
        surface.statusHistory.clear();
        fake.clearMessageBoxes();
        const std::size_t pagesBefore = robot.pagesWritten().size();
        std::optional<std::size_t> writesAtTheRestart;
        const auto restart = [&] {
            writesAtTheRestart = decodedWrites(kRobotPort).size();
            robot.announce();
        };
        fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
            if (c.pagesBefore < 0 && request.text.startsWith(warning) && !writesAtTheRestart) {
                restart();
                fake.advance(50);
            }
            return platform::MessageResult::Ok;
        };
        fake.onDoEvents = [&] {
            const LinkState& state = link->state();
            if (c.pagesBefore >= 0 && !writesAtTheRestart && state.robotDetected && state.transferOk != 0 &&
                robot.pagesWritten().size() - pagesBefore == std::size_t(c.pagesBefore))
                restart();
        };
        ports.clearEvents();
        link->programCommand();
        ASSERT_TRUE(runUntilIdle());
        fake.onDoEvents = nullptr;
        fake.onMessageBox = nullptr;
        ASSERT_TRUE(writesAtTheRestart.has_value());

        EXPECT_EQ(surface.statusText().toStdString(), c.status)
            << surface.statusHistory.join(" | ").toStdString();
        EXPECT_FALSE(surface.statusHistory.contains("Firmware Update Complete."));
        EXPECT_FALSE(surface.statusHistory.contains("Program Complete."));
        EXPECT_EQ(decodedWrites(kRobotPort).size() - *writesAtTheRestart, 1u)
            << "no frame after the restart, only the answer to its banner's 0xFF";
        EXPECT_EQ(robot.pagesWritten().size() - pagesBefore, std::size_t(std::max(c.pagesBefore, 0)));
        QStringList boxes;
        for (const auto& box : fake.messageBoxes()) {
            if (!box.request.text.startsWith(warning))
                boxes << box.request.text;
        }
        ASSERT_EQ(boxes.size(), 1) << boxes.join(" | ").toStdString();
        EXPECT_TRUE(boxes[0].startsWith("Marlo restarted")) << boxes[0].toStdString();
        EXPECT_TRUE(boxes[0].contains("press Program again")) << boxes[0].toStdString();
        EXPECT_TRUE(surface.programButtonEnabled());
        EXPECT_FALSE(surface.connectionIconVisible());
        EXPECT_FALSE(link->port().CM1().isOpen()) << "the robot is let go";
        EXPECT_EQ(updateRecord().unfinished(), c.recordStands);

        run(2500);
        link->programCommand();
        ASSERT_TRUE(runUntilIdle());
        EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
        EXPECT_TRUE(flashHoldsFirmware());
        EXPECT_TRUE(flashHoldsProgram(75));
        EXPECT_FALSE(updateRecord().unfinished());
        run(2500);
    }
}

// The record of a cut-off update on disk, as the windows of the program
// share it, and what the user is told when it cannot be kept.
class RobotLinkUpdateRecord : public LinkFixture {
protected:
    // A window of the program with its own link, over the same state folder.
    struct Window {
        FakeMainSurface surface;
        EndOfRunTimer endOfRun{surface};
        std::unique_ptr<RobotLink> link;
    };
    struct Shown {
        QString text;
        bool programEnabled;
    };
    struct Run {
        std::vector<int> pages;
        std::vector<Shown> boxes;
    };

    static inline const QString kWarning = QStringLiteral("Marlo is in Hex file programming mode.");
    static inline const QString kLost = QStringLiteral("The connection to Marlo was lost");

    QString recordPath() const { return updateRecord().filePath(); }
    QString recordFolder() const { return QFileInfo(recordPath()).absolutePath(); }
    // The reasons the system gives where the state folder is blocked by a
    // file, or leads to itself.
    QString fileInTheWay() const
    {
        return "a file is in the way: " + recordFolder() + " is a file, where a folder must be";
    }
    QString loopOfLinks() const { return recordFolder() + " is a loop of links"; }
    QString notRecorded() const
    {
        return "The firmware update was cut off and could not be recorded in " + recordFolder() + ", because " +
               fileInTheWay() + ". Move the file " + recordFolder() +
               " away, then press Program again to finish the update before you close Ostrel.";
    }
    QString keptWhileItStands(const QString& path) const
    {
        return "The firmware update was cut off and could not be recorded in " + recordFolder() +
               ", because the system answered \"File name too long\" for " + recordFolder() +
               ". Ostrel still writes the whole firmware again at every Program while " + path +
               " stands: leave it there until a Program has finished the update.";
    }
    QString keptWhileItCannotBeLookedAt() const
    {
        return "The firmware update was cut off and could not be recorded in " + recordFolder() + ", because " +
               loopOfLinks() + ". Ostrel still writes the whole firmware again at every Program while it cannot "
               "look into " + recordFolder() + ": leave it as it is until a Program has finished the update.";
    }
    // No firmware page went out: the update could not be recorded, for
    // `reason`; the user is told to act on `advice`.
    QString refused(const QString& reason, const QString& advice) const
    {
        return "Ostrel did not update Marlo's firmware: it cannot record the update in " + recordFolder() +
               ", because " + reason +
               ". An update that is cut off, by a pulled cable or a crash, must be recorded there, or the next "
               "start of Ostrel would not know to finish it and Marlo would be left with part of a firmware. " +
               advice + ", then press Program again.";
    }
    QString cannotBeRemoved() const
    {
        return "The firmware update ended, but its record could not be removed: " + recordPath() + ", because " +
               recordPath() + " is a folder. Remove " + recordPath() +
               " by hand; until then Ostrel writes the whole firmware again at every Program.";
    }
    QString cannotBeLookedAt() const
    {
        return "Ostrel cannot look into " + recordFolder() + ", where it records unfinished firmware updates, "
               "because " + loopOfLinks() + ", so it wrote the whole firmware again to be safe. Replace the link " +
               recordFolder() + " with a folder; until then Ostrel writes the whole firmware again at every "
               "Program.";
    }
    QString lockCannotBeTested(const QString& path) const
    {
        return "The firmware update ended, but Ostrel could not tell whether another window of Ostrel still needs "
               "the record " + path + ", because the disk that holds " + recordFolder() +
               " does not lock files (the system answered: No locks available), so it left it there. If no "
               "Ostrel runs on any computer that shares " + recordFolder() + ", remove " + path +
               " by hand; until then Ostrel writes the whole firmware again at every Program.";
    }

    std::unique_ptr<Window> openWindow()
    {
        auto window = std::make_unique<Window>();
        window->link = makeLink(window->surface, window->endOfRun, program);
        return window;
    }

    // One Program of a window, to the end of its run: the pages the robot
    // wrote and the boxes shown, each with whether Program was offered under
    // it. `whileUp` may act while a box is up.
    Run programIn(RobotLink& runLink, const MainSurface& window,
                  std::function<void(const QString& text)> whileUp = nullptr)
    {
        Run result;
        const std::size_t pagesBefore = robot.pagesWritten().size();
        fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
            result.boxes.push_back({request.text, window.programButtonEnabled()});
            if (whileUp)
                whileUp(request.text);
            return platform::MessageResult::Ok;
        };
        runLink.programCommand();
        EXPECT_TRUE(runUntil([&] { return !runLink.runActive(); }, 60'000)) << "the run ends";
        fake.onMessageBox = nullptr;
        result.pages.assign(robot.pagesWritten().begin() + std::ptrdiff_t(pagesBefore), robot.pagesWritten().end());
        return result;
    }
    Run programHere(std::function<void(const QString& text)> whileUp = nullptr)
    {
        return programIn(*link, surface, std::move(whileUp));
    }

    static std::vector<int> firmwareAndProgram()
    {
        std::vector<int> pages(73);
        std::iota(pages.begin(), pages.end(), 0);
        return pages;
    }
    static QStringList textsOf(const Run& run)
    {
        QStringList texts;
        for (const Shown& box : run.boxes)
            texts << box.text;
        return texts;
    }
    static void expectProgramNeverOffered(const Run& run)
    {
        for (const Shown& box : run.boxes)
            EXPECT_FALSE(box.programEnabled) << "Program was offered under: " << box.text.toStdString();
    }
    // The run's boxes begin with these texts, in order, and then, when
    // given, one box says `told` in full.
    static void expectBoxes(const Run& run, const QStringList& beginnings, const QString& told = {})
    {
        const QStringList texts = textsOf(run);
        ASSERT_EQ(texts.size(), beginnings.size() + (told.isEmpty() ? 0 : 1)) << texts.join(" | ").toStdString();
        for (int i = 0; i < beginnings.size(); ++i)
            EXPECT_TRUE(texts[i].startsWith(beginnings[i])) << texts[i].toStdString();
        if (!told.isEmpty())
            EXPECT_EQ(texts.back().toStdString(), told.toStdString());
    }

    // A Program here that writes the whole firmware after the warning, ends
    // with "Program Complete." and leaves no record behind.
    void programTheWholeUpdateHere()
    {
        const Run finished = programHere();
        EXPECT_EQ(finished.pages, firmwareAndProgram());
        expectBoxes(finished, {kWarning});
        EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
        EXPECT_TRUE(flashHoldsFirmware());
        EXPECT_FALSE(updateRecord().unfinished());
        run(2500);
    }

    // Pulls the robot's cable once the run has written so many more pages.
    void unplugAfter(std::size_t pages)
    {
        const std::size_t at = robot.pagesWritten().size() + pages;
        fake.onDoEvents = [this, at, done = false]() mutable {
            if (!done && robot.pagesWritten().size() >= at) {
                done = true;
                ports.unplug(kRobotPort);
            }
        };
    }
    void breakWritesAfter(std::size_t pages)
    {
        const std::size_t at = robot.pagesWritten().size() + pages;
        fake.onDoEvents = [this, at] {
            if (robot.pagesWritten().size() >= at)
                ports.setBroken(kRobotPort, true);
        };
    }
    void plugBackIn()
    {
        fake.onDoEvents = nullptr;
        robot.setAbortAfterPages(-1);
        ports.setBroken(kRobotPort, false);
        ports.addPort(kRobotPort, &robot);
        run(2500);
    }
    void eraseRobot() { std::fill(robot.flash().begin(), robot.flash().end(), quint8(0xFF)); }

    // Every record in the state folder, as a user removes them by hand.
    void removeRecordsByHand()
    {
        QDir folder(recordFolder());
        for (const QString& name : folder.entryList({recordName + "*"}, QDir::AllEntries | QDir::System))
            ASSERT_TRUE(folder.remove(name)) << name.toStdString();
    }
    // A file where the state folder should be: no record can be written,
    // even by the administrator.
    void blockTheFolder()
    {
        QFile::remove(recordFolder());
        ASSERT_TRUE(QDir(recordFolder()).removeRecursively());
        QFile blocker(recordFolder());
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    void unblockTheFolder() { ASSERT_TRUE(QFile::remove(recordFolder())); }

    // Notes, as each firmware page reaches the robot, whether a record stood
    // at the path; `alsoNow` may act at each turn of the event loop.
    void watchTheRecordAtEachFirmwarePage(std::vector<bool>& stood, std::function<void()> alsoNow = nullptr)
    {
        fake.onDoEvents = [this, &stood, alsoNow, seen = robot.pagesWritten().size()]() mutable {
            if (alsoNow)
                alsoNow();
            for (; seen < robot.pagesWritten().size(); ++seen) {
                if (robot.pagesWritten()[seen] < PageTransfer::kFirmwarePages)
                    stood.push_back(updateRecord().unfinished());
            }
        };
    }

    // What may stand at the record's path where no update can remove it, and
    // what the user is told of it.
    struct StuckRecord {
        const char* name;
        std::function<void(const QString& path)> leave;
        QString told;
        // What a window whose update is cut is told, when its record cannot
        // be written beside the stuck one.
        QString toldAtACut;
    };
    std::vector<StuckRecord> stuckRecords()
    {
        return {
            {"a folder that is not empty", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path + "/kept")); },
             cannotBeRemoved(), {}},
            {"a folder that cannot be looked into",
             [](const QString& path) {
                 // A folder that leads to itself: no user can look into it.
                 const QString folder = QFileInfo(path).absolutePath();
                 std::error_code error;
                 std::filesystem::create_directory_symlink(QFileInfo(folder).fileName().toStdString(),
                                                           folder.toStdString(), error);
                 ASSERT_FALSE(error) << error.message();
             },
             cannotBeLookedAt(), keptWhileItCannotBeLookedAt()},
            {"a record whose lock cannot be tested",
             [this](const QString& path) {
                 const QString left = recordOfAKilledStart(path);
                 refusedLocks = std::make_unique<RefusedLocks>(left, ENOLCK);
             },
             lockCannotBeTested(recordPath() + ".left"), {}},
        };
    }
    // Locks refused on a record, while the test needs them refused.
    std::unique_ptr<RefusedLocks> refusedLocks;
    // The record that a start of the program killed during its update left,
    // held by nobody.
    static QString recordOfAKilledStart(const QString& path)
    {
        const QString left = path + ".left";
        QDir().mkpath(QFileInfo(path).absolutePath());
        auto held = HeldRecordFile::create(left, "unfinished\n");
        EXPECT_NE(held, nullptr);
        return left;
    }
    void leaveStuck(const StuckRecord& stuck)
    {
        refusedLocks.reset();
        const QString folder = QFileInfo(recordPath()).absolutePath();
        QFile::remove(folder);
        ASSERT_TRUE(QDir(folder).removeRecursively());
        stuck.leave(recordPath());
    }
};

// A window opened before another one cut an update still finishes it: the
// record is read at every Program, not only when the window opens.
TEST_F(RobotLinkUpdateRecord, AWindowOpenedBeforeAnotherOneCutAnUpdateFinishesIt)
{
    erasedRobot();
    const auto other = openWindow();
    unplugAfter(3);
    const Run cut = programHere();
    ASSERT_EQ(cut.pages, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(updateRecord().unfinished());
    plugBackIn();
    ASSERT_TRUE(robot.firmwarePresent()) << "the pages left behind make the robot report its application";

    const Run finished = programIn(*other->link, other->surface);
    EXPECT_EQ(finished.pages, firmwareAndProgram());
    expectBoxes(finished, {kWarning});
    expectProgramNeverOffered(finished);
    EXPECT_EQ(other->surface.statusHistory.last(), "Program Complete.");
    EXPECT_TRUE(flashHoldsFirmware());
    // The window that cut the update holds its record until an update of
    // its own ends whole: it cannot tell whether the other window finished
    // the same robot. The rewrite is needless, and safe.
    EXPECT_TRUE(updateRecord().unfinished());
    run(2500);
    EXPECT_EQ(programHere().pages, firmwareAndProgram());
    EXPECT_FALSE(updateRecord().unfinished());
}

// A record this window could not remove still counts at its next Program,
// without being told again; once the user has removed it by hand, a record
// that another window wrote counts as well.
TEST_F(RobotLinkUpdateRecord, ARecordLeftBehindCountsAsDoesOneAnotherWindowWritesAfterItsRemoval)
{
    robotWithFirmware();
    const auto other = openWindow();
    ASSERT_TRUE(QDir().mkpath(recordPath() + "/kept"));

    const Run first = programHere();
    EXPECT_EQ(first.pages, firmwareAndProgram()) << "what stood there may have been a cut-off update";
    expectBoxes(first, {kWarning}, cannotBeRemoved());
    expectProgramNeverOffered(first);
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");

    run(2500);
    const Run second = programHere();
    EXPECT_EQ(second.pages, firmwareAndProgram()) << "it may hide another window's cut";
    expectBoxes(second, {kWarning});

    // The user removes it by hand; another window cuts an update of a robot
    // plugged in afresh.
    ASSERT_TRUE(QDir(recordPath()).removeRecursively());
    eraseRobot();
    run(2500);
    unplugAfter(3);
    const Run cut = programIn(*other->link, other->surface);
    ASSERT_EQ(cut.pages, (std::vector<int>{0, 1, 2}));
    ASSERT_TRUE(updateRecord().unfinished());
    plugBackIn();

    const Run finished = programHere();
    EXPECT_EQ(finished.pages, firmwareAndProgram()) << "the other window's record was taken for the one left behind";
    expectBoxes(finished, {kWarning});
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
    EXPECT_TRUE(flashHoldsFirmware());
    EXPECT_TRUE(updateRecord().unfinished()) << "the other window holds the record of its cut while it is open";
    other->link.reset(); // it goes, and leaves its record behind
    EXPECT_TRUE(updateRecord().unfinished());
    run(2500);
    EXPECT_EQ(programHere().pages, firmwareAndProgram());
    EXPECT_FALSE(updateRecord().unfinished()) << "nobody holds it any more";
}

// A record that cannot be removed, or looked at, makes every Program write
// the whole firmware again, which is safe; the user is told why once per
// start, after the run and before Program comes back, and the
// window still returns to "Ready..." however long the box is up.
TEST_F(RobotLinkUpdateRecord, ARecordThatCannotBeRemovedOrLookedAtIsToldOfOncePerStart)
{
    robotWithFirmware();
    for (const StuckRecord& c : stuckRecords()) {
        SCOPED_TRACE(c.name);
        leaveStuck(c);
        for (const quint32 boxUpMs : {0u, 3000u}) {
            SCOPED_TRACE(boxUpMs);
            // The program started again; the link that goes releases the
            // end-of-run timer first, as a closed window does.
            link.reset();
            link = makeLink(surface, endOfRun, program);
            run(2500);

            const Run first = programHere([&](const QString& text) {
                if (text == c.told)
                    run(boxUpMs); // a modal box dispatches events while it is up
            });
            EXPECT_EQ(first.pages, firmwareAndProgram());
            expectBoxes(first, {kWarning}, c.told);
            expectProgramNeverOffered(first);
            EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
            EXPECT_TRUE(flashHoldsFirmware());
            EXPECT_TRUE(runUntil([&] { return surface.statusText() == "Ready..."; }, 5'000));
            EXPECT_TRUE(surface.programButtonEnabled());

            const Run second = programHere();
            EXPECT_EQ(second.pages, firmwareAndProgram());
            expectBoxes(second, {kWarning}); // not told again in the same start
            EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
            run(2500);
        }
    }
}

// Where no record of the update can be written and nothing stands that
// makes every Program write the whole firmware, no page is written: a cut
// would leave the robot with part of a firmware that no later start of the
// program knows of. The box names the folder and the reason the system gave,
// with advice that fits it. Refused before the warning when the robot asks
// for its firmware, and before the robot is touched when the rewrite is
// known at the press; Program is back at once, and once the folder can be
// written the update goes on.
TEST_F(RobotLinkUpdateRecord, AnUpdateThatCannotBeRecordedWritesNoPage)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool robotTouched;
    };
    const Case cases[] = {
        {"an erased robot", [] {}, true},
        {"a rewrite this window remembers",
         [this] {
             unplugAfter(3);
             ASSERT_EQ(programHere().pages, (std::vector<int>{0, 1, 2}));
             plugBackIn();
             removeRecordsByHand();
         },
         false},
    };
    struct Block {
        const char* name;
        // Blocks the folder until the returned object goes.
        std::function<std::shared_ptr<void>()> block;
        QString reason;
        QString advice;
    };
    const Block blocks[] = {
        {"a file in the way",
         [this] {
             blockTheFolder();
             return std::shared_ptr<void>(nullptr, [this](void*) { unblockTheFolder(); });
         },
         fileInTheWay(), "Move the file " + recordFolder() + " away"},
        {"a full disk",
         [this] { return std::make_shared<RefusedWrites>(stateFolder.path(), ENOSPC); },
         "there is no space left on the disk that holds " + recordFolder(), "Free some space on that disk"},
        {"a used-up quota",
         [this] { return std::make_shared<RefusedWrites>(stateFolder.path(), EDQUOT); },
         "your disk quota is used up on the disk that holds " + recordFolder(),
         "Remove files that you no longer need from that disk, or ask your administrator for a larger quota"},
    };
    erasedRobot();
    for (const Block& blocked : blocks) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(blocked.name) + ", " + c.name);
            eraseRobot();
            link.reset(); // the program started again
            link = makeLink(surface, endOfRun, program);
            run(2500);
            c.arrange();
            std::shared_ptr<void> block = blocked.block();

            ports.clearEvents();
            const Run refusedRun = programHere();
            EXPECT_EQ(refusedRun.pages, std::vector<int>{}) << "a firmware page went out with no record";
            expectBoxes(refusedRun, {}, refused(blocked.reason, blocked.advice));
            expectProgramNeverOffered(refusedRun);
            EXPECT_EQ(fake.messageBoxes().back().request.icon, platform::MessageIcon::Critical);
            EXPECT_EQ(surface.statusText(), "Update Failed, try again.");
            EXPECT_TRUE(surface.programButtonEnabled());
            EXPECT_FALSE(surface.connectionIconVisible());
            EXPECT_FALSE(link->port().CM1().isOpen());
            EXPECT_EQ(!ports.events().empty(), c.robotTouched) << ports.describe().join(" | ").toStdString();

            block.reset();
            run(2500);
            programTheWholeUpdateHere();
        }
    }
}

// A cut whose record is gone (removed by hand during the update, its folder
// then blocked) is told at the cut, after the run's own message and before
// Program comes back, with what holds: whether something still stands that
// has every Program write the whole firmware, or nothing does and only this
// start knows. Each way of cutting an update is told alike.
TEST_F(RobotLinkUpdateRecord, ACutThatCannotBeRecordedIsToldAtTheCut)
{
    struct Cut {
        const char* name;
        std::function<void()> arrange;
        QStringList boxes;
        QString status;
    };
    const Cut cuts[] = {
        {"unplugged", [this] { unplugAfter(3); }, {kWarning, kLost}, "Program Failed, no connection!!!"},
        {"write error", [this] { breakWritesAfter(3); }, {kWarning, kLost}, "Program Failed, no connection!!!"},
        {"\"@\" from the robot", [this] { robot.setAbortAfterPages(3); }, {kWarning},
         "Error Occoured, Please try again"},
    };
    // The record's name leaves no room for the name of a record of the
    // update's own, so none can be written beside an earlier version's
    // record: what stands still has every Program write the whole firmware.
    const QString longName = "firmware-update-unfinished" + QString(200, 'x');
    struct Record {
        const char* name;
        QString recordName;
        std::function<void()> duringTheUpdate;
        std::function<QString()> told;
        std::function<void()> mend;
    };
    const Record records[] = {
        {"removed by hand, its folder blocked", "firmware-update-unfinished",
         [this] {
             removeRecordsByHand();
             blockTheFolder();
         },
         [this] { return notRecorded(); }, [this] { unblockTheFolder(); }},
        {"only an earlier version's record stands", longName, [] {},
         [this] { return keptWhileItStands(recordPath()); }, [] {}},
    };
    erasedRobot();
    for (const Record& record : records) {
        for (const Cut& c : cuts) {
            SCOPED_TRACE(std::string(record.name) + ", " + c.name);
            recordName = record.recordName;
            ASSERT_TRUE(QDir().mkpath(recordFolder()));
            if (record.recordName == longName) {
                QFile earlier(recordPath());
                ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
                earlier.write("unfinished\n");
            }
            eraseRobot();
            link.reset(); // the program started again
            link = makeLink(surface, endOfRun, program);
            run(2500);

            c.arrange();
            // Once the first page has gone out.
            fake.onDoEvents = [&, cutting = fake.onDoEvents, at = robot.pagesWritten().size() + 1,
                               done = false]() mutable {
                if (!done && robot.pagesWritten().size() >= at) {
                    done = true;
                    record.duringTheUpdate();
                }
                if (cutting)
                    cutting();
            };
            const Run cut = programHere();
            EXPECT_EQ(cut.pages, (std::vector<int>{0, 1, 2}));
            expectBoxes(cut, c.boxes, record.told());
            expectProgramNeverOffered(cut);
            EXPECT_EQ(surface.statusText(), c.status) << "the run's own status stands";
            EXPECT_TRUE(surface.programButtonEnabled());
            plugBackIn();

            record.mend();
            programTheWholeUpdateHere();
        }
    }
}

// Two windows, each updating a robot of its own: the window whose update
// ends whole while the other one still writes pages leaves the other's
// record standing. A kill of the other window from then on (here the state
// folder is copied as a kill would leave it) still has the next start write
// the whole firmware.
TEST_F(RobotLinkUpdateRecord, AnUpdateThatEndsWholeLeavesAnotherWindowsRecordStanding)
{
    constexpr int kSecondRobotPort = 6;
    test::BootLoaderModel secondRobot{[this](int position) { return int(keyTable.key(position)); }};
    erasedRobot();
    ports.addPort(kSecondRobotPort, &secondRobot);
    const auto other = openWindow();
    QTemporaryDir leftByAKill;

    bool started = false;
    bool caughtUp = false;
    bool copied = false;
    bool secondEndedFirst = false;
    fake.onMessageBox = [](const platform::MessageBoxRequest&) { return platform::MessageResult::Ok; };
    fake.onDoEvents = [&] {
        if (!started && robot.pagesWritten().size() >= 10) {
            started = true; // this window updates the second robot, and ends
            link->programCommand();
        }
        // Two windows write side by side; here this window's whole run
        // passes in one pause of the other, which would then find its line
        // quiet for too long. It goes on as if it had kept writing.
        if (started && !caughtUp && surface.statusHistory.contains("Program Complete.")) {
            caughtUp = other->surface.progressValue() > 11;
            other->link->transfer().lineQuietFromNow();
        }
        if (!copied && started && other->surface.statusText() == "Updating Firmware. . . ." &&
            other->surface.progressValue() >= 40) {
            copied = true;
            secondEndedFirst = surface.statusHistory.contains("Program Complete.");
            QDir folder(recordFolder());
            QDir().mkpath(leftByAKill.filePath("ostrel4"));
            for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
                QFile::copy(folder.filePath(name), leftByAKill.filePath("ostrel4/" + name));
        }
    };
    other->link->programCommand();
    ASSERT_TRUE(runUntil([&] { return !other->link->runActive() && !link->runActive(); }, 120'000));
    fake.onDoEvents = nullptr;
    ASSERT_TRUE(copied);
    ASSERT_TRUE(secondEndedFirst) << "the second robot's update ended while the first was written";
    EXPECT_EQ(secondRobot.pagesWritten(), firmwareAndProgram());

    // A start after the kill, with the second robot alone.
    ports.removePort(kRobotPort);
    run(2500);
    FakeMainSurface afterTheKill;
    EndOfRunTimer timer{afterTheKill};
    RobotLink fresh(afterTheKill, timer, program, keyTable, firmware,
                    FirmwareUpdateRecord(leftByAKill.filePath("ostrel4/firmware-update-unfinished")));
    const std::size_t pagesBefore = secondRobot.pagesWritten().size();
    fresh.programCommand();
    ASSERT_TRUE(runUntil([&] { return !fresh.runActive(); }, 60'000));
    fake.onMessageBox = nullptr;
    EXPECT_EQ(std::vector<int>(secondRobot.pagesWritten().begin() + std::ptrdiff_t(pagesBefore),
                               secondRobot.pagesWritten().end()),
              firmwareAndProgram())
        << "the first robot's update, cut at its page 40, was not recorded";
    EXPECT_EQ(afterTheKill.statusHistory.last(), "Program Complete.");
}

// Two windows, each updating a robot of its own. Window 1's update is cut
// at its page 40, and the window goes (closed, or killed) while window 2's
// update runs. Window 2's update ends whole and leaves window 1's record,
// all that still knows of robot 1's half firmware, so that the next Program
// writes the whole firmware; it removes the record that a killed start had
// left before it began, which is what had it write the whole firmware.
TEST_F(RobotLinkUpdateRecord, ARecordWhoseWindowWentDuringAnUpdateStaysForTheNextProgram)
{
    constexpr int kSecondRobotPort = 6;
    test::BootLoaderModel secondRobot{[this](int position) { return int(keyTable.key(position)); }};
    erasedRobot();
    const QString leftByAKill = recordOfAKilledStart(recordPath());
    auto first = openWindow();
    unplugAfter(40);
    const Run cut = programIn(*first->link, first->surface);
    ASSERT_EQ(cut.pages.size(), 40u);

    ports.addPort(kSecondRobotPort, &secondRobot);
    bool went = false;
    fake.onDoEvents = [&] {
        if (!went && secondRobot.pagesWritten().size() >= 10) {
            went = true;
            first.reset();
        }
    };
    fake.onMessageBox = [](const platform::MessageBoxRequest&) { return platform::MessageResult::Ok; };
    link->programCommand();
    ASSERT_TRUE(runUntilIdle());
    fake.onDoEvents = nullptr;
    fake.onMessageBox = nullptr;
    ASSERT_TRUE(went);
    EXPECT_EQ(secondRobot.pagesWritten(), firmwareAndProgram());
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
    EXPECT_FALSE(QFileInfo::exists(leftByAKill)) << "what stood unheld when the update began";

    // A fresh start of the program, with robot 1 plugged in again: its 40
    // pages make it report its application.
    ports.removePort(kSecondRobotPort);
    plugBackIn();
    ASSERT_TRUE(robot.firmwarePresent());
    link.reset();
    link = makeLink(surface, endOfRun, program);
    const Run finished = programHere();
    EXPECT_EQ(finished.pages, firmwareAndProgram()) << "robot 1's cut was forgotten";
    expectBoxes(finished, {kWarning});
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
    EXPECT_TRUE(flashHoldsFirmware());
    EXPECT_FALSE(updateRecord().unfinished());
}

// On a home folder served over a network the system takes an exclusive lock
// only on a file open for writing. A record that a killed start left, and an
// earlier version's record, are still removed by the next update that ends
// whole, and the Program after it writes the program page alone.
TEST_F(RobotLinkUpdateRecord, WhatNobodyHoldsIsRemovedOnANetworkHomeFolder)
{
    struct Leftover {
        const char* name;
        std::function<void(const QString& path)> leave;
    };
    const Leftover leftovers[] = {
        {"a killed start's record", [](const QString& path) { recordOfAKilledStart(path); }},
        {"an earlier version's record",
         [](const QString& path) {
             ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
             QFile earlier(path);
             ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
             earlier.write("unfinished\n");
         }},
    };
    robotWithFirmware();
    const NetworkFileSystemLocks networkLocks;
    for (const Leftover& leftover : leftovers) {
        SCOPED_TRACE(leftover.name);
        leftover.leave(recordPath());
        const Run rewrite = programHere();
        EXPECT_EQ(rewrite.pages, firmwareAndProgram());
        expectBoxes(rewrite, {kWarning});
        EXPECT_FALSE(updateRecord().unfinished()) << updateRecord().look().path.toStdString();
        run(2500);

        const Run next = programHere();
        EXPECT_EQ(next.pages, std::vector<int>{72});
        expectBoxes(next, {});
        EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
        run(2500);
    }
}

// The state folder that the program makes, and each record, are its user's
// alone whatever the file mask; under a mask that takes the owner's own bits
// away the update still goes through.
TEST_F(RobotLinkUpdateRecord, TheRecordIsPrivateAndWrittenWhateverTheFileMask)
{
    // The folder's mode and the record's, in octal.
    const auto modes = [this] {
        const auto modeOf = [](const QString& path) {
            struct stat info {};
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0u;
        };
        return QString::asprintf("%o %o", modeOf(recordFolder()), modeOf(updateRecord().look().path));
    };
    erasedRobot();
    for (const mode_t mask : {mode_t(022), mode_t(0477)}) {
        SCOPED_TRACE(QString::asprintf("file mask %04o", mask).toStdString());
        ASSERT_TRUE(QDir(recordFolder()).removeRecursively());
        eraseRobot();
        QStringList atEachPage;
        fake.onDoEvents = [&, seen = robot.pagesWritten().size()]() mutable {
            for (; seen < robot.pagesWritten().size(); ++seen) {
                if (robot.pagesWritten()[seen] < PageTransfer::kFirmwarePages)
                    atEachPage << modes();
            }
        };
        const mode_t was = ::umask(mask);
        programTheWholeUpdateHere();
        ::umask(was);
        fake.onDoEvents = nullptr;
        EXPECT_EQ(atEachPage.size(), PageTransfer::kFirmwarePages);
        atEachPage.removeDuplicates();
        EXPECT_EQ(atEachPage, QStringList{"700 600"});
    }
}

// A rewrite writes its record before its first page, whatever this window
// remembers of the cut and whoever removed the record since: a machine that
// goes down during the rewrite finds the record when it starts again.
TEST_F(RobotLinkUpdateRecord, ARecordStandsWhileAnyRewriteWritesTheFirmware)
{
    enum class Removed { AfterTheCut, UnderTheWarning, WhileTheRobotIsLookedFor };
    struct Case {
        const char* name;
        Removed when;
        bool byAnotherWindow;
    };
    const Case cases[] = {
        {"another window finished the update", Removed::AfterTheCut, true},
        {"removed by hand after the cut", Removed::AfterTheCut, false},
        {"removed by hand under the warning", Removed::UnderTheWarning, false},
        {"removed by hand while the robot is looked for", Removed::WhileTheRobotIsLookedFor, false},
    };
    erasedRobot();
    const auto other = openWindow();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eraseRobot();
        unplugAfter(3);
        ASSERT_EQ(programHere().pages, (std::vector<int>{0, 1, 2}));
        ASSERT_TRUE(updateRecord().unfinished());
        plugBackIn();
        if (c.byAnotherWindow) {
            ASSERT_EQ(programIn(*other->link, other->surface).pages, firmwareAndProgram());
            run(2500);
        }
        if (c.when == Removed::AfterTheCut)
            removeRecordsByHand();

        std::vector<bool> stood;
        watchTheRecordAtEachFirmwarePage(stood, [&] {
            if (c.when == Removed::WhileTheRobotIsLookedFor && surface.statusText().startsWith("Checking COM"))
                removeRecordsByHand();
        });
        const Run rewrite = programHere([&](const QString& text) {
            if (c.when == Removed::UnderTheWarning && text.startsWith(kWarning))
                removeRecordsByHand();
        });
        fake.onDoEvents = nullptr;
        EXPECT_EQ(rewrite.pages, firmwareAndProgram());
        EXPECT_EQ(stood, std::vector<bool>(PageTransfer::kFirmwarePages, true))
            << "a firmware page was written while no record stood";
        expectBoxes(rewrite, {kWarning});
        EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
        EXPECT_TRUE(flashHoldsFirmware());
        EXPECT_FALSE(updateRecord().unfinished());
        run(2500);
    }
}

// A record that cannot be removed stands unchanged whatever happens, so it
// carries no news of a later cut: it counts as an unfinished update at every
// Program. Another window's cut is then finished by this window's next
// Program, and the window that cut the update, which cannot record it, says
// so at the cut.
TEST_F(RobotLinkUpdateRecord, AStuckRecordNeverHidesAnotherWindowsCut)
{
    robotWithFirmware();
    for (const StuckRecord& c : stuckRecords()) {
        SCOPED_TRACE(c.name);
        leaveStuck(c);
        link.reset(); // the program started again, with a second window
        link = makeLink(surface, endOfRun, program);
        const auto other = openWindow();
        run(2500);

        const Run first = programHere();
        EXPECT_EQ(first.pages, firmwareAndProgram());
        expectBoxes(first, {kWarning}, c.told);
        run(2500);

        // The other window updates a robot plugged in afresh, and is cut.
        eraseRobot();
        unplugAfter(3);
        const Run cut = programIn(*other->link, other->surface);
        ASSERT_EQ(cut.pages, (std::vector<int>{0, 1, 2}));
        expectBoxes(cut, {kWarning, kLost}, c.toldAtACut);
        expectProgramNeverOffered(cut);
        plugBackIn();
        ASSERT_TRUE(robot.firmwarePresent()) << "the pages left behind make the robot report its application";

        const Run finished = programHere();
        EXPECT_EQ(finished.pages, firmwareAndProgram()) << "the stuck record hid the other window's cut";
        expectBoxes(finished, {kWarning});
        EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
        EXPECT_TRUE(flashHoldsFirmware());
        run(2500);
    }
}

// A robot that says only what the test tells it to.
class ScriptedRobot : public platform::VirtualSerialPeer {
public:
    QByteArray fromHost;

protected:
    void hostByte(quint8 byte) override { fromHost.append(char(byte)); }
};

class RobotLinkReceive : public LinkFixture {
protected:
    ScriptedRobot scripted;

    void SetUp() override
    {
        LinkFixture::SetUp();
        ports.addPort(1, &scripted);
    }
};

TEST_F(RobotLinkReceive, ABannerCountsOnlyAtTheStartOrEndOfACompletedLine)
{
    struct Case {
        const char* name;
        QByteArray line;
        bool detected;
        bool appMode;
    };
    const Case cases[] = {
        {"application banner",
         QByteArray("\xFF"
                    "MR32\r\n"),
         true, true},
        {"not ended by LF",
         QByteArray("\xFF"
                    "MR32\r"),
         false, false},
        {"after other bytes",
         QByteArray("noise\xFF"
                    "MR32\r\n"),
         true, true},
        {"before other text",
         QByteArray("\xFF"
                    "MR32 v1\n"),
         true, true},
        {"boot banner between blanks",
         QByteArray("  \xFF"
                    "B32  \r\n"),
         true, false},
        {"other bytes on both sides",
         QByteArray("x\xFF"
                    "MR32x\r\n"),
         false, false},
    };
    program.compiles = false; // a recognised banner ends in a short compile error
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link = makeLink(surface, endOfRun, program);
        const int compiled = program.compiled;
        link->programCommand();
        run(20);
        scripted.send(c.line);
        run(20);
        EXPECT_EQ(program.compiled - compiled, c.detected ? 1 : 0);
        if (c.detected)
            EXPECT_EQ(link->state().robotInAppMode, c.appMode);
        ASSERT_TRUE(runUntilIdle());
    }
}

TEST_F(RobotLinkReceive, EveryFFIsAnsweredWhileTheHandshakeIsOpenAlsoBetweenPages)
{
    program.setCode(std::vector<quint8>(300, 9));
    bool sent = false;
    fake.onDoEvents = [&] {
        if (!sent && scripted.fromHost.size() >= 2 + 262) {
            sent = true;
            scripted.send(QByteArray("\xFF"));
        }
    };
    link->programCommand();
    run(20);
    scripted.send(QByteArray("\xFF"
                             "MR32\r\n"));
    ASSERT_TRUE(runUntilIdle());
    ASSERT_TRUE(sent);

    const auto pairs = decodedWrites(1);
    ASSERT_EQ(pairs.size(), 2u + 3 * 131);
    EXPECT_EQ(pairs[0].data, ScramblerSettings::handshakeAnswer);
    EXPECT_EQ(pairs[0].key, 0);
    // The answer between the first and second frames, with the checksum's key.
    EXPECT_EQ(pairs[132].data, ScramblerSettings::handshakeAnswer);
    EXPECT_EQ(pairs[132].key, ScramblerSettings::checksumKey);
    EXPECT_EQ(pairs[133].data, 0) << "the next frame follows unchanged";
    EXPECT_EQ(pairs[134].data, 73);
}

// A robot program that prints without line ends, for hours: what the link
// keeps of the line does not grow with what arrives, and a banner that ends
// that line still counts.
TEST_F(RobotLinkReceive, ALineThatNeverEndsIsKeptBoundedAndABannerThatEndsItCounts)
{
    testsupport::BulkSerialLine line(1);
    platform::ScopedSerialPortProvider installed(line);
    program.compiles = false; // a recognised banner ends in a short compile error
    link->programCommand();
    ASSERT_TRUE(link->port().CM1().isOpen());
    const auto receive = [&](const QByteArray& bytes) {
        ASSERT_TRUE(line.deliver(bytes));
        while (link->port().CM1().inBufferCount() > 0)
            link->CM1_OnComm();
    };
    const QByteArray megabyte(1024 * 1024, 'x');
    qsizetype keptAt8Mb = -1;
    for (int megabytes = 1; megabytes <= 16; ++megabytes) {
        receive(megabyte);
        if (megabytes == 8)
            keptAt8Mb = link->lines().line().size();
    }
    EXPECT_LE(keptAt8Mb, BannerLineReader::kLongestKept);
    EXPECT_EQ(link->lines().line().size(), keptAt8Mb) << "what is kept does not grow with the line";
    EXPECT_EQ(program.compiled, 0);

    receive(RobotLink::robotBanner + "\r\n");
    EXPECT_EQ(program.compiled, 1) << "the banner at the end of the long line was recognised";
    ASSERT_TRUE(runUntilIdle());
}

TEST_F(RobotLinkReceive, AnEventWithoutACharacterChangesNothing)
{
    link->programCommand();
    run(20);
    scripted.send(QByteArray("\xFF"
                             "MR"));
    run(20);
    const auto before = decodedWrites(1).size();
    link->CM1_OnComm(); // nothing left to read
    EXPECT_EQ(decodedWrites(1).size(), before);
    program.compiles = false;
    scripted.send(QByteArray("32\r\n"));
    run(20);
    EXPECT_EQ(program.compiled, 1) << "the line went on where it stood";
}

} // namespace
} // namespace ostrel::testing
