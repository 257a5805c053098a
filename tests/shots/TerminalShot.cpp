// Hosts the serial terminal against the simulated robot (boot loader and the
// real firmware) running a small program that writes on its serial line,
// lets the terminal find the robot and switch to the program's rate, types a
// few characters with echo, and saves a picture of the window.
//
//     terminal_shot <picture.png>
//
// Time is virtual, so the run takes a moment whatever the machine's load.

#include "app/data/FirmwareImage.h"
#include "app/data/KeyTable.h"
#include "app/loader/ProgramBuffers.h"
#include "app/loader/frmSerial.h"
#include "platform/controls/RichTextBox.h"
#include "platform/controls/VirtualSerialPort.h"
#include "platform/gdi/FormFonts.h"
#include "tests/app/LibraryStore.h"
#include "tests/app/loader/CompilerFixture.h"
#include "tests/support/FakeServices.h"
#include "tests/support/SimulatedRobot.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include <cstdio>

namespace {

using namespace ostrel;
using namespace ostrel::testing;

constexpr int kRobotPort = 4;

// What the robot says once it runs the program.
FakeProject greetingProgram()
{
    FakeProject project;
    project.setAttribute(0, "UART Baud Rate", "9600");
    const auto text = [&](const char* line) {
        project.add("UART", {{"UART Output Type", "TEXT"}, {"Output Text", line}});
        project.add("UART", {{"UART Output Type", "NEWLINE"}});
    };
    text("Hello from Marlo!");
    project.add("VARIABLE",
                {{"VARIABLE NAME", "INT1"}, {"VAR Value Type", "CONSTANT"}, {"CONSTANT Value", "-42"}});
    project.add("UART", {{"UART Output Type", "TEXT"}, {"Output Text", "INT1 = "}});
    project.add("UART", {{"UART Output Type", "VARIABLE"}, {"Output Variable", "INT1"}});
    project.add("UART", {{"UART Output Type", "NEWLINE"}});
    text("Ready for commands.");
    return project;
}

bool runUntil(testsupport::FakeServices& fake, const std::function<bool()>& done, quint32 maxMs)
{
    const quint32 end = fake.tickCount() + maxMs;
    while (!done() && fake.tickCount() < end)
        platform::doEvents();
    return done();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: terminal_shot <picture.png>\n");
        return 2;
    }
    QApplication app(argc, argv);
    platform::gdi::installFormFonts();
    testsupport::FakeServices fake;
    platform::VirtualSerialPorts ports;
    platform::ScopedSerialPortProvider installedPorts{ports};
    const KeyTable keyTable = builtInKeyTable();
    test::SimulatedRobot robot([&](int position) { return int(keyTable.key(position)); });

    // A robot with the firmware and the program in its flash.
    FirmwareImage firmware{};
    buildFirmwareImage(firmware);
    std::copy(firmware.begin(), firmware.begin() + 9216, robot.flash().begin());
    ProgramBuffers buffers;
    const CompileRun compiled = compileProject(greetingProgram(), true, true, &buffers);
    if (!compiled.result.ok()) {
        std::fprintf(stderr, "the program does not compile\n");
        return 1;
    }
    // Image entry a + 1 holds flash address a.
    const auto& image = buffers.programImage();
    std::copy(image.begin() + ProgramBuffers::kMarkerIndex,
              image.begin() + ProgramBuffers::kMarkerIndex + buffers.codeLength() + 3,
              robot.flash().begin() + ProgramBuffers::kMarkerIndex - 1);
    ports.addPort(kRobotPort, &robot);

    frmSerial terminal(libraryStore());
    terminal.show();
    terminal.selectBaud(QStringLiteral("9600"));
    terminal.setEcho(true);
    terminal.cmdSerialConnect_Click();
    const bool greeted = runUntil(
        fake, [&] { return terminal.consoleText().contains(QStringLiteral("Ready for commands.")); }, 30'000);
    if (!greeted) {
        std::fprintf(stderr, "the robot's text did not arrive: %s\n", qPrintable(terminal.consoleText()));
        return 1;
    }
    // Typed into the output box as the user would: sent, echoed and shown.
    terminal.txtRTFOutput_Click();
    QTest::keyClicks(terminal.outputBox(), QStringLiteral("ping"));
    runUntil(
        fake, [] { return false; }, 50);

    const QImage shot = terminal.grab().toImage();
    if (!shot.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
