#include "app/data/FirmwareImage.h"
#include "app/data/KeyTable.h"
#include "app/editor/EndOfRunTimer.h"
#include "app/loader/CompileFlags.h"
#include "app/loader/Compiler.h"
#include "app/loader/ProgramBuffers.h"
#include "app/loader/RobotLink.h"
#include "platform/controls/VirtualSerialPort.h"
#include "tests/app/loader/CompilerFixture.h"
#include "tests/app/loader/LinkFixture.h"
#include "tests/support/FakeMainSurface.h"
#include "tests/support/FakeServices.h"
#include "tests/support/SimulatedRobot.h"
#include "tests/support/simulator/LcdModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <numeric>
#include <tuple>

namespace ostrel::testing {
namespace {

constexpr int kRobotPort = 3;
constexpr int kLed1 = 5;
constexpr int kLed2 = 6;

// The project as the Program command hands it to the link.
class ProjectProgram : public ProgramSource {
public:
    FakeProject project;
    ProgramBuffers buffers;
    CompileFlags flags;
    Compiler compiler{project, buffers, flags};
    CompileResult result;
    bool treeHoldsUart = false;

    void prepareRun() override
    {
        flags.uartUsed = treeHoldsUart;
        flags.secondPassPending = true;
    }
    bool scanElements() override
    {
        result = compiler.scanElements();
        return result.ok();
    }
    QString refusalMessage() const override { return result.message; }
    int codeLength() const override { return buffers.codeLength(); }
    const std::vector<quint8>& programImage() const override { return buffers.programImage(); }
};

// The program, the link and the whole simulated robot (boot loader and
// firmware) on a virtual port.
class EndToEnd : public LinkBench<test::SimulatedRobot> {
protected:
    ProjectProgram compiled;
    FakeProject& project = compiled.project;

    ProgramSource& programSource() override { return compiled; }

    void SetUp() override
    {
        LinkBench::SetUp();
        ports.addPort(kRobotPort, &robot);
    }

    bool programAndWait()
    {
        link->programCommand();
        return runUntilIdle();
    }

    std::vector<int> pagesFrom(int first)
    {
        std::vector<int> out;
        for (int page : robot.pagesWritten()) {
            if (page >= first)
                out.push_back(page);
        }
        return out;
    }

    // The robot's flash holds every page of the program last compiled.
    bool flashHoldsProgram()
    {
        const std::vector<quint8>& image = compiled.programImage();
        const int pages = PageTransfer::lastProgramPage(compiled.codeLength()) - PageTransfer::kFirmwarePages;
        const auto first = image.begin() + std::ptrdiff_t(ProgramBuffers::kMarkerIndex);
        return std::equal(first, first + pages * PageTransfer::kPageSize,
                          robot.flash().begin() + std::ptrdiff_t(ProgramBuffers::kMarkerIndex - 1));
    }

    bool chipHasRun(double ms)
    {
        return runUntil(
            [&] { return robot.chip() && test::RobotSimulator::millisecondsOf(robot.chip()->cycle()) >= ms; },
            10'000);
    }

    void ledProgram()
    {
        project.add("LED", {{"Select Output", "LED1 ON"}});
        project.add("TIMER", {{"Unit of Measure", "Millisecond"}, {"Timer Value", "50"}});
        project.add("LED", {{"Select Output", "LED2 ON"}});
    }

    // The LEDs, then "Hi" and INT1's value on the serial line at 9600 baud
    // and a text on the display.
    void wholeRobotProgram()
    {
        project.setAttribute(0, "LCD INIT", "Yes");
        project.setAttribute(0, "UART Baud Rate", "9600");
        ledProgram();
        project.add("VARIABLE",
                    {{"VARIABLE NAME", "INT1"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "-42"}});
        project.add("UART", {{"UART Output Type", "TEXT"}, {"Output Text", "Hi"}});
        project.add("UART", {{"UART Output Type", "VARIABLE"}, {"Output Variable", "INT1"}});
        showOnDisplay();
        compiled.treeHoldsUart = true;
    }

    // A clear, then "Hi Marlo" from column 2 of the second line.
    void showOnDisplay()
    {
        project.add("LCD", {{"Clear Screen", "Yes"},
                            {"Home", "No"},
                            {"Goto X(0-15)", "2"},
                            {"Goto Y(0-1)", "1"},
                            {"LCD Output Type", "TEXT"},
                            {"Output Text", "Hi Marlo"},
                            {"Output Variable", ""}});
    }

    // Counts the pages the robot had written when the firmware warning showed.
    void watchFirmwareWarning()
    {
        fake.onMessageBox = [this](const platform::MessageBoxRequest& request) {
            if (request.text.startsWith(QStringLiteral("Marlo is in Hex file programming mode.")))
                pagesAtFirmwareWarning = int(robot.pagesWritten().size());
            return platform::MessageResult::Ok;
        };
    }

    int pagesAtFirmwareWarning = -1;
};

TEST_F(EndToEnd, AnErasedRobotGetsTheFirmwareAndTheProgramThenRunsIt)
{
    wholeRobotProgram();
    watchFirmwareWarning();
    ASSERT_TRUE(programAndWait());
    EXPECT_EQ(pagesAtFirmwareWarning, 0) << "the boot loader was reported before any page went over";
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
    EXPECT_TRUE(flashHoldsFirmware());
    const std::vector<int> firmwarePages = [&] {
        std::vector<int> out;
        for (int page : robot.pagesWritten())
            if (page < 72)
                out.push_back(page);
        return out;
    }();
    EXPECT_EQ(firmwarePages.size(), 72u) << "the whole firmware went over";
    EXPECT_EQ(pagesFrom(72), std::vector<int>{72});

    // The robot restarts on its own once the line is quiet, and runs the program.
    ASSERT_TRUE(chipHasRun(200)) << "the application started";
    EXPECT_GE(robot.applicationStarts(), 1);
    const auto* chip = robot.chip();
    EXPECT_TRUE(chip->outputBit('C', kLed1));
    EXPECT_TRUE(chip->outputBit('C', kLed2));
    const auto on1 = chip->bitChanges('C', kLed1, true);
    const auto on2 = chip->bitChanges('C', kLed2, true);
    ASSERT_FALSE(on1.empty());
    ASSERT_FALSE(on2.empty());
    EXPECT_NEAR(test::RobotSimulator::millisecondsOf(on2.front() - on1.front()), 50.0, 2.0);
    EXPECT_EQ(robot.applicationBaud(), 9600);
    const auto& sent = chip->serialOutput();
    EXPECT_EQ(std::string(sent.begin(), sent.end()), "Hi-42");
    EXPECT_EQ(robot.chip()->lcd().line(1), "  Hi Marlo      ");
}

TEST_F(EndToEnd, ARobotWithAValidFirmwareReceivesOnlyTheProgramPages)
{
    installFirmware();
    ledProgram();
    watchFirmwareWarning();
    ASSERT_TRUE(programAndWait());
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
    EXPECT_EQ(pagesAtFirmwareWarning, -1) << "no firmware update was announced";
    EXPECT_EQ(robot.pagesWritten(), std::vector<int>{72});
    ASSERT_TRUE(chipHasRun(200));
    EXPECT_TRUE(robot.chip()->outputBit('C', kLed1));
    EXPECT_TRUE(robot.chip()->outputBit('C', kLed2));
}

TEST_F(EndToEnd, AnAbortFromTheRobotShowsProgramFailedAndLeavesTheRestOfTheFlash)
{
    // Stale bytes behind an erased first page: the robot reports its boot
    // loader, and every byte it is not sent must stay as it was.
    auto& stale = robot.flash();
    for (std::size_t i = 128; i < stale.size(); ++i)
        stale[i] = quint8(i * 7 + 1);
    const std::vector<quint8> before = stale;
    robot.setAbortAfterPages(3);
    ledProgram();
    link->programCommand();
    runUntil([this] { return surface.statusHistory.contains("Program Failed"); }, 60'000);
    EXPECT_TRUE(surface.statusHistory.contains("Program Failed"));
    runUntil([this] { return !link->runActive(); }, 10'000);
    // The page run in progress stops at its next byte.
    EXPECT_EQ(surface.statusHistory.mid(surface.statusHistory.size() - 2),
              (QStringList{"Program Failed", "Error Occoured, Please try again"}));
    EXPECT_EQ(robot.pagesWritten(), (std::vector<int>{0, 1, 2}));
    const auto& flash = robot.flash();
    EXPECT_TRUE(std::equal(firmware.begin(), firmware.begin() + 3 * 128, flash.begin()));
    EXPECT_TRUE(std::equal(flash.begin() + 3 * 128, flash.end(), before.begin() + 3 * 128))
        << "nothing beyond the pages written";
    EXPECT_TRUE(surface.programButtonEnabled());
}

// A firmware update cut off part-way leaves the first pages behind, and the
// robot then reports its application. The next Program writes the whole
// firmware again, so the user must be warned again not to touch the robot.
// Its boot loader starts the half firmware once the line has been quiet for
// a second, so the whole firmware must reach it however long the user takes
// to read the warning.
class CutFirmwareUpdate;
struct FirmwareCut {
    const char* name;
    void (CutFirmwareUpdate::*cut)();
    void (CutFirmwareUpdate::*mend)();

    friend void PrintTo(const FirmwareCut& c, std::ostream* out) { *out << c.name; }
};

class CutFirmwareUpdate : public EndToEnd,
                          public ::testing::WithParamInterface<std::tuple<FirmwareCut, quint32>> {
protected:
    static constexpr std::size_t kPagesBeforeTheCut = 3;

public:
    const FirmwareCut& cut() const { return std::get<0>(GetParam()); }
    // How long the user reads the warning of the run after the cut.
    quint32 warningUpMs() const { return std::get<1>(GetParam()); }

    bool firmwarePagesWritten(std::size_t pages) { return robot.pagesWritten().size() >= pages; }
    void unplugAfterSomePages()
    {
        fake.onDoEvents = [this] {
            if (firmwarePagesWritten(kPagesBeforeTheCut) && !cutDone) {
                cutDone = true;
                ports.unplug(kRobotPort);
            }
        };
    }
    void breakWritesAfterSomePages()
    {
        fake.onDoEvents = [this] {
            if (firmwarePagesWritten(kPagesBeforeTheCut))
                ports.setBroken(kRobotPort, true);
        };
    }
    void plugBackIn()
    {
        fake.onDoEvents = nullptr;
        ports.setBroken(kRobotPort, false);
        ports.addPort(kRobotPort, &robot);
    }
    void abortAfterSomePages() { robot.setAbortAfterPages(int(kPagesBeforeTheCut)); }
    void abortNoMore() { robot.setAbortAfterPages(-1); }

    // After the first `pagesBefore` pages: firmware pages 0 to 71, then the
    // program's page, a run that ends complete, and the firmware in flash.
    void expectWholeFirmwareThenTheProgram(std::size_t pagesBefore, const QStringList& statusHistory)
    {
        std::vector<int> expected(72);
        std::iota(expected.begin(), expected.end(), 0);
        expected.push_back(72);
        EXPECT_EQ(std::vector<int>(robot.pagesWritten().begin() + std::ptrdiff_t(pagesBefore),
                                   robot.pagesWritten().end()),
                  expected);
        EXPECT_EQ(statusHistory.last(), "Program Complete.");
        EXPECT_TRUE(flashHoldsFirmware());
    }

    bool cutDone = false;
};

TEST_P(CutFirmwareUpdate, TheNextProgramWarnsBeforeItWritesTheFirmwareAgain)
{
    // The pages left behind are no firmware the chip could run; what
    // crosses the wire is the question here.
    robot.setRunLimitMs(0);
    ledProgram();
    std::vector<platform::MessageBoxRequest> warnings;
    std::size_t pagesAtWarning = 0;
    fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
        if (request.text.startsWith(QStringLiteral("Marlo is in Hex file programming mode."))) {
            warnings.push_back(request);
            pagesAtWarning = robot.pagesWritten().size();
            if (warnings.size() == 2)
                fake.advance(warningUpMs());
        }
        return platform::MessageResult::Ok;
    };
    (this->*cut().cut)();
    ASSERT_TRUE(programAndWait());
    ASSERT_EQ(warnings.size(), 1u) << "the erased robot's update was announced";
    ASSERT_NE(surface.statusHistory.last(), "Program Complete.");
    ASSERT_LT(robot.pagesWritten().size(), 72u) << "the update was cut off";
    ASSERT_TRUE(robot.firmwarePresent()) << "the pages left behind make the robot report its application";

    (this->*cut().mend)();
    run(2500);
    const std::size_t pagesBefore = robot.pagesWritten().size();
    ASSERT_TRUE(programAndWait());

    ASSERT_EQ(warnings.size(), 2u) << "the firmware was written again without its warning";
    EXPECT_EQ(pagesAtWarning, pagesBefore) << "the warning comes before any page of the run";
    EXPECT_EQ(warnings[1].text, warnings[0].text);
    EXPECT_EQ(warnings[1].buttons, warnings[0].buttons);
    EXPECT_EQ(warnings[1].icon, warnings[0].icon);
    EXPECT_EQ(platform::effectiveTitle(warnings[1]), platform::effectiveTitle(warnings[0]));
    expectWholeFirmwareThenTheProgram(pagesBefore, surface.statusHistory);
}

// Each way an update is cut off, and how to undo it for the next run.
const auto everyCut = ::testing::Values(
    FirmwareCut{"Unplugged", &CutFirmwareUpdate::unplugAfterSomePages, &CutFirmwareUpdate::plugBackIn},
    FirmwareCut{"AbortedByTheRobot", &CutFirmwareUpdate::abortAfterSomePages, &CutFirmwareUpdate::abortNoMore},
    FirmwareCut{"WriteError", &CutFirmwareUpdate::breakWritesAfterSomePages, &CutFirmwareUpdate::plugBackIn});

std::string cutCaseName(const ::testing::TestParamInfo<std::tuple<FirmwareCut, quint32>>& info)
{
    return std::string(std::get<0>(info.param).name) + "_WarningUp" + std::to_string(std::get<1>(info.param)) + "ms";
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, CutFirmwareUpdate,
                         ::testing::Combine(everyCut, ::testing::Values(0u, 1500u, 3000u, 20000u)), cutCaseName);

// One start of the program: its window (the surface and the end-of-run
// timer), the project opened and compiled as the window compiles it, and
// the link, over what the program keeps on disk between starts.
struct ProgramStart {
    explicit ProgramStart(const FakeProject& openedProject) { compiled.project = openedProject; }
    ~ProgramStart() { link.reset(); }

    FakeMainSurface surface;
    EndOfRunTimer endOfRun{surface};
    ProjectProgram compiled;
    std::unique_ptr<RobotLink> link;
};

// The program closed after an update was cut off, and started again. The
// robot reports its application, as its boot loader holds the first pages
// of a firmware; only the program knows that they are no whole firmware.
class CutFirmwareUpdateAcrossARestart : public CutFirmwareUpdate {};

TEST_P(CutFirmwareUpdateAcrossARestart, TheNextStartWarnsAndWritesTheWholeFirmwareThenTheProgram)
{
    robot.setRunLimitMs(0);
    ledProgram();
    std::unique_ptr<ProgramStart> started;
    struct Warning {
        std::size_t pagesBefore;
        bool programEnabled;
    };
    std::vector<Warning> warnings;
    fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
        if (request.text.startsWith(QStringLiteral("Marlo is in Hex file programming mode."))) {
            const MainSurface& window = started ? started->surface : surface;
            warnings.push_back({robot.pagesWritten().size(), window.programButtonEnabled()});
            if (started)
                fake.advance(warningUpMs());
        }
        return platform::MessageResult::Ok;
    };
    (this->*cut().cut)();
    ASSERT_TRUE(programAndWait());
    ASSERT_EQ(warnings.size(), 1u);
    ASSERT_LT(robot.pagesWritten().size(), 72u) << "the update was cut off";
    ASSERT_TRUE(robot.firmwarePresent()) << "the pages left behind make the robot report its application";

    (this->*cut().mend)();
    link.reset();
    run(2500);
    started = std::make_unique<ProgramStart>(project);
    started->link = makeLink(started->surface, started->endOfRun, started->compiled);
    const std::size_t pagesBefore = robot.pagesWritten().size();
    started->link->programCommand();
    ASSERT_TRUE(runUntil([&] { return !started->link->runActive(); }, 60'000));

    ASSERT_EQ(warnings.size(), 2u) << "the firmware was written again without its warning, or not at all";
    EXPECT_EQ(warnings[1].pagesBefore, pagesBefore) << "the warning comes before any page of the run";
    EXPECT_FALSE(warnings[1].programEnabled);
    expectWholeFirmwareThenTheProgram(pagesBefore, started->surface.statusHistory);
    EXPECT_TRUE(started->surface.programButtonEnabled());
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, CutFirmwareUpdateAcrossARestart,
                         ::testing::Combine(everyCut, ::testing::Values(0u, 3000u)), cutCaseName);

// The robot writes each page in the pause after its frame and never says
// that it has. A cable pulled while the last frame is still on the line
// takes that page with it: the run is cut off as one cut between two pages
// is, and the next Program, in this start or the next, writes what is
// missing (the whole firmware when its last page was lost).
TEST_F(EndToEnd, APortLostInThePauseAfterTheLastPageFailsTheRun)
{
    std::vector<int> firmwareThenProgram(73);
    std::iota(firmwareThenProgram.begin(), firmwareThenProgram.end(), 0);
    struct Case {
        const char* name;
        std::size_t frame;  // the run's frame on the line when the cable goes
        bool firmwareWhole; // every firmware page arrived before it
        const char* notSaid;
        const char* status;
        std::vector<int> nextRunPages;
    };
    const Case cases[] = {
        {"the last firmware page", 72, false, "Firmware Update Complete.", "Update Failed, try again.",
         firmwareThenProgram},
        {"the last program page", 73, true, "Program Complete.", "Program Failed, try again.", {72}},
    };
    robot.setRunLimitMs(0);
    ledProgram();
    for (const Case& c : cases) {
        for (const bool restarted : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (restarted ? ", after a restart" : ", in the same start"));
            robot.flash().assign(robot.flash().size(), 0xFF);
            ports.addPort(kRobotPort, &robot);
            link = makeLink(surface, endOfRun, compiled);
            surface.statusHistory.clear();
            int warnings = 0;
            int losses = 0;
            fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
                warnings += request.text.startsWith(QStringLiteral("Marlo is in Hex file programming mode."));
                losses += request.text.startsWith(QStringLiteral("The connection to Marlo was lost"));
                return platform::MessageResult::Ok;
            };
            ports.clearEvents();
            const std::size_t pagesBefore = robot.pagesWritten().size();
            const qsizetype receivedBefore = robot.received().size();
            const auto lastFrameOnTheLine = [&] {
                if (robot.pagesWritten().size() != pagesBefore + c.frame - 1)
                    return false;
                const auto handedOver =
                    std::count_if(ports.events().begin(), ports.events().end(), [](const auto& e) {
                        return e.kind == platform::VirtualSerialPorts::Event::Write;
                    });
                return handedOver > robot.received().size() - receivedBefore;
            };
            fake.onDoEvents = [&, done = false]() mutable {
                if (!done && lastFrameOnTheLine()) {
                    done = true;
                    ports.unplug(kRobotPort);
                }
            };
            ASSERT_TRUE(programAndWait());
            fake.onDoEvents = nullptr;
            ASSERT_EQ(warnings, 1);
            EXPECT_FALSE(surface.statusHistory.contains(c.notSaid))
                << surface.statusHistory.join(" | ").toStdString();
            EXPECT_EQ(surface.statusText().toStdString(), c.status);
            EXPECT_EQ(losses, 1);
            EXPECT_TRUE(surface.programButtonEnabled());
            EXPECT_FALSE(surface.connectionIconVisible());
            EXPECT_EQ(robot.pagesWritten().size(), pagesBefore + c.frame - 1) << "the last frame arrived";
            EXPECT_EQ(surface.statusHistory.contains("Programming. . . ."), c.firmwareWhole);
            EXPECT_EQ(updateRecord().unfinished(), !c.firmwareWhole);
            EXPECT_FALSE(flashHoldsProgram());
            ASSERT_TRUE(robot.firmwarePresent());

            ports.addPort(kRobotPort, &robot);
            run(2500);
            std::unique_ptr<ProgramStart> started;
            if (restarted) {
                link.reset();
                started = std::make_unique<ProgramStart>(project);
                started->link = makeLink(started->surface, started->endOfRun, started->compiled);
            }
            RobotLink& next = started ? *started->link : *link;
            const FakeMainSurface& window = started ? started->surface : surface;
            const std::size_t pagesAfterTheCut = robot.pagesWritten().size();
            next.programCommand();
            ASSERT_TRUE(runUntil([&] { return !next.runActive(); }, 60'000));
            EXPECT_EQ(warnings, c.firmwareWhole ? 1 : 2) << "the firmware update was announced, or not, again";
            EXPECT_EQ(std::vector<int>(robot.pagesWritten().begin() + std::ptrdiff_t(pagesAfterTheCut),
                                       robot.pagesWritten().end()),
                      c.nextRunPages);
            EXPECT_EQ(window.statusHistory.last(), "Program Complete.");
            EXPECT_TRUE(flashHoldsFirmware());
            EXPECT_TRUE(flashHoldsProgram());
            EXPECT_FALSE(updateRecord().unfinished());
            started.reset();
            run(2500);
        }
    }
}

// The robot restarts while it is being programmed, and says so with its
// banner: its boot loader gives up after firmware page 30 (a flat battery, a
// switch pressed despite the warning) and starts the half firmware, which
// announces the application; or its boot loader announces itself again
// before the program's page. The run ends as failed, with a box that asks
// for Program again; a cut firmware update keeps its record, so that the
// next start of the program writes the whole firmware.
TEST_F(EndToEnd, ARobotThatRestartsDuringTheTransferFailsTheRunAndTheNextStartMendsIt)
{
    std::vector<int> wholeFirmwareThenProgram(73);
    std::iota(wholeFirmwareThenProgram.begin(), wholeFirmwareThenProgram.end(), 0);
    struct Case {
        const char* name;
        bool erased;
        std::function<void()> arm;
        std::size_t pagesTaken; // by the robot before it restarted
        const char* status;
        bool recordStands;
        std::vector<int> nextStartPages;
    };
    const Case cases[] = {
        {"the half firmware's banner after firmware page 30", true,
         [this] { robot.setStartApplicationAfterPages(30); }, 30, "Update Failed, Marlo restarted.", true,
         wholeFirmwareThenProgram},
        {"the boot loader's banner before the program page", false,
         [this] {
             fake.onDoEvents = [this, done = false]() mutable {
                 if (!done && link->runActive() && link->state().robotDetected) {
                     done = true;
                     robot.announceBootLoader();
                 }
             };
         },
         0, "Program Failed, Marlo restarted.", false, {72}},
    };
    robot.setRunLimitMs(0);
    ledProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        robot.flash().assign(robot.flash().size(), 0xFF);
        if (!c.erased)
            installFirmware();
        link = makeLink(surface, endOfRun, compiled);
        surface.statusHistory.clear();
        fake.clearMessageBoxes();
        const int beeps = fake.beepCount();
        c.arm();
        const std::size_t pagesBefore = robot.pagesWritten().size();
        ASSERT_TRUE(programAndWait());
        fake.onDoEvents = nullptr;
        robot.setStartApplicationAfterPages(-1);

        EXPECT_EQ(robot.pagesWritten().size() - pagesBefore, c.pagesTaken);
        EXPECT_EQ(surface.statusText().toStdString(), c.status)
            << surface.statusHistory.join(" | ").toStdString();
        EXPECT_FALSE(surface.statusHistory.contains("Firmware Update Complete."));
        EXPECT_FALSE(surface.statusHistory.contains("Program Complete."));
        EXPECT_EQ(fake.beepCount(), beeps) << "no beep of success";
        ASSERT_FALSE(fake.messageBoxes().empty());
        const QString box = fake.messageBoxes().back().request.text;
        EXPECT_TRUE(box.startsWith("Marlo restarted")) << box.toStdString();
        EXPECT_TRUE(box.contains("press Program again")) << box.toStdString();
        EXPECT_EQ(fake.messageBoxes().back().request.icon, platform::MessageIcon::Critical);
        EXPECT_EQ(fake.messageBoxes().back().title, "Ostrel 4.0");
        EXPECT_TRUE(surface.programButtonEnabled());
        EXPECT_EQ(updateRecord().unfinished(), c.recordStands);

        // The program closed and started again.
        link.reset();
        run(2500);
        ProgramStart started(project);
        started.link = makeLink(started.surface, started.endOfRun, started.compiled);
        const std::size_t pagesAtTheStart = robot.pagesWritten().size();
        started.link->programCommand();
        ASSERT_TRUE(runUntil([&] { return !started.link->runActive(); }, 60'000));
        EXPECT_EQ(std::vector<int>(robot.pagesWritten().begin() + std::ptrdiff_t(pagesAtTheStart),
                                   robot.pagesWritten().end()),
                  c.nextStartPages);
        EXPECT_EQ(started.surface.statusHistory.last(), "Program Complete.");
        EXPECT_TRUE(flashHoldsFirmware());
        EXPECT_TRUE(flashHoldsProgram());
        EXPECT_FALSE(updateRecord().unfinished());
        started.link.reset();
        run(2500);
    }
}

// An erased robot's boot loader has nothing to start and waits while the
// user reads the warning; once the update has finished, the next Program
// sends only the program.
TEST_F(EndToEnd, TheFirstUpdateWaitsForTheWarningAndAFinishedUpdateIsNotRepeated)
{
    robot.setRunLimitMs(0);
    ledProgram();
    int warnings = 0;
    fake.onMessageBox = [&](const platform::MessageBoxRequest& request) {
        if (request.text.startsWith(QStringLiteral("Marlo is in Hex file programming mode."))) {
            ++warnings;
            fake.advance(20'000);
        }
        return platform::MessageResult::Ok;
    };
    ASSERT_TRUE(programAndWait());
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(pagesFrom(0).size(), 73u);
    EXPECT_EQ(pagesFrom(72), std::vector<int>{72});
    EXPECT_TRUE(flashHoldsFirmware());
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");

    run(2500);
    const std::size_t pagesBefore = robot.pagesWritten().size();
    ASSERT_TRUE(programAndWait());
    EXPECT_EQ(warnings, 1) << "no warning once the firmware is whole";
    EXPECT_EQ(std::vector<int>(robot.pagesWritten().begin() + std::ptrdiff_t(pagesBefore),
                               robot.pagesWritten().end()),
              std::vector<int>{72});
    EXPECT_EQ(surface.statusHistory.last(), "Program Complete.");
}

// An update that ended whole leaves no record, and the program started
// again sends a robot that reports its application only the program.
TEST_F(EndToEnd, AnUpdateThatEndedWholeIsNotRepeatedAfterARestart)
{
    robot.setRunLimitMs(0);
    ledProgram();
    watchFirmwareWarning();
    ASSERT_TRUE(programAndWait());
    ASSERT_EQ(pagesAtFirmwareWarning, 0);
    ASSERT_EQ(surface.statusHistory.last(), "Program Complete.");
    EXPECT_FALSE(updateRecord().unfinished());

    link.reset();
    run(2500);
    pagesAtFirmwareWarning = -1;
    ProgramStart started(project);
    started.link = makeLink(started.surface, started.endOfRun, started.compiled);
    const std::size_t pagesBefore = robot.pagesWritten().size();
    started.link->programCommand();
    ASSERT_TRUE(runUntil([&] { return !started.link->runActive(); }, 60'000));
    EXPECT_EQ(pagesAtFirmwareWarning, -1) << "no warning";
    EXPECT_EQ(std::vector<int>(robot.pagesWritten().begin() + std::ptrdiff_t(pagesBefore),
                               robot.pagesWritten().end()),
              std::vector<int>{72});
    EXPECT_EQ(started.surface.statusHistory.last(), "Program Complete.");
}

// The firmware's own serial line, at the rate the program sets.
TEST_F(EndToEnd, TheProgramsTextAndAVariablesValueArriveOnTheSerialLine)
{
    installFirmware();
    project.setAttribute(0, "UART Baud Rate", "9600");
    project.add("VARIABLE",
                {{"VARIABLE NAME", "INT1"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "-42"}});
    project.add("UART", {{"UART Output Type", "TEXT"}, {"Output Text", "Hi"}});
    project.add("UART", {{"UART Output Type", "VARIABLE"}, {"Output Variable", "INT1"}});
    project.add("UART", {{"UART Output Type", "NEWLINE"}});
    compiled.treeHoldsUart = true;
    ASSERT_TRUE(programAndWait());

    ASSERT_TRUE(runUntil([this] { return robot.applicationBaud() != 0; }, 5'000));
    EXPECT_EQ(robot.applicationBaud(), 9600);
    ASSERT_TRUE(chipHasRun(100));
    EXPECT_TRUE(robot.applicationOutput().contains("Hi")) << robot.applicationOutput().toHex().toStdString();
    EXPECT_TRUE(robot.applicationOutput().contains("-42")) << robot.applicationOutput().toStdString();
}

TEST_F(EndToEnd, TheProgramsTextAppearsOnTheDisplay)
{
    installFirmware();
    project.setAttribute(0, "LCD INIT", "Yes");
    showOnDisplay();
    ASSERT_TRUE(programAndWait());
    ASSERT_TRUE(chipHasRun(300));
    EXPECT_EQ(robot.chip()->lcd().line(1).substr(2, 8), "Hi Marlo") << robot.chip()->lcd().line(1);
}

} // namespace
} // namespace ostrel::testing
