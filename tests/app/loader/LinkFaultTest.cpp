// Faults on the line between the program and the robot: each run must end
// with a clear message and the Program button available again, and the next
// Program must program the robot.
#include "tests/app/loader/LinkFixture.h"

#include <QStringList>

namespace ostrel::testing {
namespace {

// The boot loader with faults injected into what it receives. Positions
// count the wire bytes of the page frames of the current session, from 0 at
// the first frame's first byte.
class FaultyRobot : public test::BootLoaderModel {
public:
    using BootLoaderModel::BootLoaderModel;

    int corruptAt = -1;   // this byte arrives with a bit flipped
    int duplicateAt = -1; // this byte arrives twice
    int abortAt = -1;     // "@" goes out right after this byte
    int resetAt = -1;     // restarts on its own right after this byte
    int frameBytes = 0;
    qsizetype abortedAtReceived = -1;

    void clearFaults() { corruptAt = duplicateAt = abortAt = resetAt = -1; }

protected:
    void hostDtrChanged(bool on) override
    {
        frameBytes = 0;
        BootLoaderModel::hostDtrChanged(on);
    }

    void hostByte(quint8 byte) override
    {
        if (state() != State::Receiving) {
            BootLoaderModel::hostByte(byte);
            return;
        }
        const int position = frameBytes++;
        if (position == corruptAt)
            byte ^= 0x10;
        BootLoaderModel::hostByte(byte);
        if (position == duplicateAt)
            BootLoaderModel::hostByte(byte);
        if (position == abortAt) {
            abortedAtReceived = received().size();
            abortSession(QStringLiteral("aborted by the test"));
        }
        if (position == resetAt)
            announce(); // the robot restarted in the middle of a page
    }
};

// One robot on port 5 with the link in front of it, made afresh for each
// case of a table.
class FaultRun : public LinkBench<FaultyRobot> {
public:
    static constexpr int kRobotPort = 5;
    static constexpr int kFrameWireBytes = 2 * (2 + 128 + 1);

    explicit FaultRun(bool erased)
    {
        SetUp();
        program.setCode(std::vector<quint8>(300, 1)); // three pages: 73 to 75
        ports.addPort(kRobotPort, &robot);
        if (!erased)
            installFirmware();
    }
    ~FaultRun() override { TearDown(); }
    void TestBody() override {}

    // Runs Program to its end; false when it never ended.
    bool program_() { link->programCommand(); return runUntilIdle(); }

    // The run after the fault: the same robot, nothing injected.
    void expectTheNextRunProgramsTheRobot()
    {
        robot.clearFaults();
        fake.onDoEvents = nullptr;
        ports.addPort(kRobotPort, &robot);
        run(2500);
        ASSERT_TRUE(program_());
        EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
        EXPECT_TRUE(flashHoldsFirmware());
        EXPECT_TRUE(std::equal(program.image.begin() + 9217, program.image.begin() + 9217 + 3 * 128,
                               robot.flash().begin() + 9216));
    }

    FakeProgram program;
    ProgramSource& programSource() override { return program; }
    using LinkBench::fake;
    using LinkBench::ports;
    using LinkBench::robot;
    using LinkBench::surface;
    using LinkBench::link;
    using LinkBench::flashHoldsFirmware;
    using LinkBench::endOfRun;
    using LinkBench::run;
    using LinkBench::runUntilIdle;
};

constexpr int kFrameWireBytes = FaultRun::kFrameWireBytes;

TEST(LinkFault, EachFaultEndsTheRunVisiblyAndTheNextRunSucceeds)
{
    const QString noConnection = "Program Failed, no connection!!!";
    const QString tryAgain = "Error Occoured, Please try again";
    struct Case {
        const char* name;
        bool erased; // the robot holds no firmware yet
        std::function<void(FaultRun&)> arm;
        QString status; // the status line when the run has ended
        bool portOpen;  // the port stays open (the robot is still there)
    };
    const Case cases[] = {
        {"port vanishes in the middle of a page", false,
         [](FaultRun& t) {
             t.fake.onDoEvents = [&t] {
                 if (t.robot.frameBytes >= kFrameWireBytes + 100)
                     t.ports.unplug(FaultRun::kRobotPort);
             };
         },
         noConnection, false},
        {"a byte arrives corrupted", false, [](FaultRun& t) { t.robot.corruptAt = kFrameWireBytes + 41; }, tryAgain,
         true},
        {"a byte arrives twice", false, [](FaultRun& t) { t.robot.duplicateAt = 7; }, tryAgain, true},
        {"the checksum arrives corrupted", false, [](FaultRun& t) { t.robot.corruptAt = kFrameWireBytes - 1; },
         tryAgain, true},
        {"the robot resets during the firmware update", true, [](FaultRun& t) { t.robot.resetAt = 10 * kFrameWireBytes + 100; },
         "Update Failed, Marlo restarted.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FaultRun t(c.erased);
        c.arm(t);
        ASSERT_TRUE(t.program_()) << "the run ends";

        EXPECT_EQ(t.surface.statusText(), c.status);
        EXPECT_TRUE(t.surface.programButtonEnabled());
        EXPECT_EQ(t.link->port().CM1().isOpen(), c.portOpen);
        EXPECT_NE(t.surface.statusHistory.last(), "Program Complete.");
        t.expectTheNextRunProgramsTheRobot();
    }
}

// A failing run ends with its boxes, and only then is Program enabled: a
// press while a box of the run is up would find the run still active and do
// nothing. The run after a cut-off firmware update warns before it starts,
// and Program stays disabled under that box too.
TEST(LinkFault, ProgramStaysDisabledWhileABoxOfAFailingRunIsUp)
{
    const QString noConnection = "Program Failed, no connection!!!";
    const QString tryAgain = "Error Occoured, Please try again";
    const QString warning = "Marlo is in Hex file programming mode.";
    const QString lost = "The connection to Marlo was lost";
    const QString restarted = "Marlo restarted";
    // Acts once, as soon as the robot has written so many pages of this run.
    const auto afterPages = [](FaultRun& t, int pages, std::function<void(FaultRun&)> act) {
        t.fake.onDoEvents = [&t, pages, act, done = false]() mutable {
            if (!done && int(t.robot.pagesWritten().size()) >= pages) {
                done = true;
                act(t);
            }
        };
    };
    const auto breakWrites = [](FaultRun& t) { t.ports.setBroken(FaultRun::kRobotPort, true); };
    const auto unplug = [](FaultRun& t) { t.ports.unplug(FaultRun::kRobotPort); };
    const auto abort = [](FaultRun& t) { t.robot.abortSession(QStringLiteral("aborted by the test")); };
    const auto restart = [](FaultRun& t) { t.robot.announce(); };
    struct Case {
        const char* name;
        bool erased; // the robot holds no firmware yet: the run updates it first
        std::function<void(FaultRun&)> arm;
        std::function<void(FaultRun&)> whileTheWarningIsUp;
        QStringList boxes; // how the run's boxes begin, in order
        QString status;    // the status line when the run has ended
    };
    const Case cases[] = {
        {"write error after 5 firmware pages", true, [&](FaultRun& t) { afterPages(t, 5, breakWrites); }, {},
         {warning, lost}, noConnection},
        {"unplugged after 5 firmware pages", true, [&](FaultRun& t) { afterPages(t, 5, unplug); }, {},
         {warning, lost}, noConnection},
        {"unplugged after the last firmware page", true, [&](FaultRun& t) { afterPages(t, 72, unplug); }, {},
         {warning, lost}, "Update Failed, try again."},
        {"\"@\" after 5 firmware pages", true, [](FaultRun& t) { t.robot.setAbortAfterPages(5); }, {},
         {warning}, tryAgain},
        {"restarted after 5 firmware pages", true, [&](FaultRun& t) { afterPages(t, 5, restart); }, {},
         {warning, restarted}, "Update Failed, Marlo restarted."},
        {"write error after a program page", false, [&](FaultRun& t) { afterPages(t, 1, breakWrites); }, {},
         {lost}, noConnection},
        {"unplugged after a program page", false, [&](FaultRun& t) { afterPages(t, 1, unplug); }, {}, {lost},
         noConnection},
        {"unplugged after the last program page", false, [&](FaultRun& t) { afterPages(t, 3, unplug); }, {},
         {lost}, "Program Failed, try again."},
        {"\"@\" after a program page", false, [](FaultRun& t) { t.robot.setAbortAfterPages(1); }, {}, {},
         tryAgain},
        {"restarted after a program page", false, [&](FaultRun& t) { afterPages(t, 1, restart); }, {},
         {restarted}, "Program Failed, Marlo restarted."},
        {"write error while the warning is up", true, [](FaultRun&) {}, breakWrites, {warning, lost},
         noConnection},
        {"unplugged while the warning is up", true, [](FaultRun&) {}, unplug, {warning, lost}, noConnection},
        {"\"@\" while the warning is up", true, [](FaultRun&) {}, abort, {warning}, "Program Failed"},
        {"restarted while the warning is up", true, [](FaultRun&) {}, restart, {warning, restarted},
         "Program Failed, Marlo restarted."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultRun t(c.erased);
        struct Shown {
            QString text;
            bool programEnabled;
        };
        std::vector<Shown> shown;
        bool faultDone = false;
        t.fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
            shown.push_back({request.text, t.surface.programButtonEnabled()});
            if (request.text.startsWith(warning) && c.whileTheWarningIsUp && !faultDone) {
                faultDone = true;
                t.fake.advance(500);
                c.whileTheWarningIsUp(t);
                t.fake.advance(500);
            }
            return platform::MessageResult::Ok;
        };
        c.arm(t);
        ASSERT_TRUE(t.program_()) << "the run ends";

        ASSERT_EQ(int(shown.size()), int(c.boxes.size()));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            SCOPED_TRACE(shown[i].text.toStdString());
            EXPECT_TRUE(shown[i].text.startsWith(c.boxes[int(i)]));
            EXPECT_FALSE(shown[i].programEnabled) << "Program was offered while the run went on";
        }
        EXPECT_EQ(t.surface.statusText(), c.status);
        EXPECT_TRUE(t.surface.programButtonEnabled());

        // The next run: a cut-off update is warned of before the run starts.
        shown.clear();
        faultDone = true;
        t.ports.setBroken(FaultRun::kRobotPort, false);
        t.robot.setAbortAfterPages(-1);
        t.expectTheNextRunProgramsTheRobot();
        for (const Shown& box : shown) {
            SCOPED_TRACE(box.text.toStdString());
            EXPECT_FALSE(box.programEnabled) << "Program was offered under the next run's box";
        }
    }
}

// The window's 2-second wait puts it back to "Ready..." and enables Program.
// A wait that runs out while the warning of a cut-off update is up must
// leave both alone: the run is about to start, and a press would do nothing.
TEST(LinkFault, AWaitRunningOutUnderTheWarningLeavesProgramDisabledUntilTheRunEnds)
{
    struct Case {
        const char* name;
        std::function<void(FaultRun&)> startTheWait; // right before Program is pressed
    };
    const Case cases[] = {
        {"a project saved",
         [](FaultRun& t) {
             t.surface.setStatusText(QStringLiteral("File Saved Successfully"));
             t.endOfRun.start();
         }},
        {"a run refused at compile just before",
         [](FaultRun& t) {
             t.program.compiles = false;
             ASSERT_TRUE(t.program_());
             ASSERT_EQ(t.surface.statusText(), "Programming Failed, Compile Error!!!");
             t.program.compiles = true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaultRun t(true);
        t.robot.setAbortAfterPages(3);
        ASSERT_TRUE(t.program_());
        ASSERT_EQ(t.robot.pagesWritten().size(), 3u) << "the update was cut off";
        t.robot.setAbortAfterPages(-1);
        t.run(2500);

        c.startTheWait(t);
        ASSERT_TRUE(t.endOfRun.running());
        int warnings = 0;
        t.fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
            if (request.text.startsWith(QStringLiteral("Marlo is in Hex file programming mode."))) {
                ++warnings;
                t.fake.advance(2500);
            }
            return platform::MessageResult::Ok;
        };
        QStringList offered; // what the window showed while Program was enabled
        t.fake.onDoEvents = [&] {
            if (t.surface.programButtonEnabled() && t.link->runActive())
                offered << t.surface.statusText();
        };
        const qsizetype statusBefore = t.surface.statusHistory.size();
        t.link->programCommand();
        EXPECT_FALSE(t.surface.programButtonEnabled());
        ASSERT_TRUE(t.runUntilIdle());

        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(offered.isEmpty()) << "Program was enabled during the run, under \""
                                       << offered.value(0).toStdString() << "\"";
        const QStringList during = t.surface.statusHistory.mid(statusBefore);
        EXPECT_FALSE(during.contains("Ready...")) << during.join(" | ").toStdString();
        EXPECT_EQ(during.last(), "Program Complete.");
        EXPECT_TRUE(t.flashHoldsFirmware());
        EXPECT_TRUE(t.surface.programButtonEnabled());
        // The run's own wait, then, puts the window back to "Ready...".
        t.fake.onDoEvents = nullptr;
        t.run(2100);
        EXPECT_EQ(t.surface.statusText(), "Ready...");
        EXPECT_TRUE(t.surface.programButtonEnabled());
    }
}

// "@" from the robot after each wire byte of a program page: the run stops
// there, no later page goes out, and the next run programs the robot.
TEST(LinkFault, AbortAtEveryBytePositionOfAPage)
{
    for (int position = 0; position < kFrameWireBytes; ++position) {
        SCOPED_TRACE(position);
        FaultRun t(false);
        t.robot.abortAt = kFrameWireBytes + position; // in the second page
        ASSERT_TRUE(t.program_());

        EXPECT_EQ(t.surface.statusText(), "Error Occoured, Please try again");
        EXPECT_TRUE(t.surface.statusHistory.contains("Program Failed"));
        EXPECT_TRUE(t.surface.programButtonEnabled());
        const bool lastByte = position == kFrameWireBytes - 1;
        const std::vector<int> pages = lastByte ? std::vector<int>{72, 73} : std::vector<int>{72};
        EXPECT_EQ(t.robot.pagesWritten(), pages);
        // The "@" is read in the wait after the page: the link sends no
        // more than the next frame's start and one data byte.
        const qsizetype pageEnd = t.robot.abortedAtReceived - position - 1 + kFrameWireBytes;
        EXPECT_LE(t.robot.received().size(), pageEnd + 6);
        t.expectTheNextRunProgramsTheRobot();
    }
}

// A modal box that the user opens while the transfer waits between pages (a
// question of Save As, a refused value) holds that wait until it closes,
// while the boot loader starts whatever firmware it holds after a second of
// quiet. The run may go on or end as failed, but it reports "...Complete."
// only for what the robot's flash holds, and the next Program finishes the
// job, the whole firmware included.
TEST(LinkFault, ABoxOpenedDuringTheTransferNeverMakesAFailedRunLookComplete)
{
    struct Point {
        const char* name;
        bool erased;
        int pagesWritten; // the box opens once this run has written so many pages; -1: during the scan
    };
    const Point points[] = {
        {"erased robot, during the scan", true, -1},
        {"erased robot, before the first firmware page", true, 0},
        {"erased robot, after the first firmware page", true, 1},
        {"erased robot, after 40 firmware pages", true, 40},
        {"erased robot, between the firmware and the program", true, 72},
        {"erased robot, after the first program page", true, 73},
        {"robot with a firmware, during the scan", false, -1},
        {"robot with a firmware, before the first program page", false, 0},
        {"robot with a firmware, after the first program page", false, 1},
    };
    const quint32 holds[] = {0, 500, 1500, 10'000};
    const QString userBox = "Do you want to replace existing file?";
    for (const Point& point : points) {
        for (const quint32 hold : holds) {
            SCOPED_TRACE(std::string(point.name) + ", box up " + std::to_string(hold) + " ms");
            FaultRun t(point.erased);
            t.fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
                if (request.text == userBox)
                    t.fake.advance(hold);
                return platform::MessageResult::Ok;
            };
            bool opened = false;
            t.fake.onDoEvents = [&] {
                const LinkState& state = t.link->state();
                const bool due = point.pagesWritten < 0
                                     ? t.link->runActive() && !state.robotDetected && t.link->Tm1().isEnabled()
                                     : state.robotDetected && state.transferOk != 0 &&
                                           int(t.robot.pagesWritten().size()) == point.pagesWritten;
                if (due && !opened) {
                    opened = true;
                    platform::messageBox(userBox, platform::MessageButtons::YesNo, platform::MessageIcon::Exclamation);
                }
            };
            ASSERT_TRUE(t.program_()) << "the run ends";
            ASSERT_TRUE(opened);

            const QStringList& said = t.surface.statusHistory;
            if (said.contains("Firmware Update Complete."))
                EXPECT_TRUE(t.flashHoldsFirmware());
            if (said.contains("Program Complete.")) {
                EXPECT_TRUE(t.flashHoldsFirmware());
                EXPECT_TRUE(std::equal(t.program.image.begin() + 9217, t.program.image.begin() + 9217 + 3 * 128,
                                       t.robot.flash().begin() + 9216));
            } else {
                EXPECT_EQ(t.surface.statusText(), "Error Occoured, Please try again");
            }
            if (hold <= 500)
                EXPECT_EQ(said.last(), "Program Complete.") << "the robot waited for a box closed so soon";
            EXPECT_TRUE(t.surface.programButtonEnabled());
            t.expectTheNextRunProgramsTheRobot();
        }
    }
}

} // namespace
} // namespace ostrel::testing
