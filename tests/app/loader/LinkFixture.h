#pragma once

#include "app/data/FirmwareImage.h"
#include "app/data/KeyTable.h"
#include "app/editor/EndOfRunTimer.h"
#include "app/loader/ProgramSource.h"
#include "app/loader/RobotLink.h"
#include "platform/controls/VirtualSerialPort.h"
#include "platform/services/Services.h"
#include "tests/support/BootLoaderModel.h"
#include "tests/support/FakeMainSurface.h"
#include "tests/support/FakeServices.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ostrel::testing {

// The compiler as the link sees it: a program image with a given code.
class FakeProgram : public ProgramSource {
public:
    FakeProgram() : image(15001, 0) { std::fill(image.begin() + 1, image.begin() + 14001, quint8(0xFF)); }

    void setCode(const std::vector<quint8>& code)
    {
        image[9217] = 0xFF;
        std::copy(code.begin(), code.end(), image.begin() + 9218);
        image[9218 + code.size()] = 0xFF;
        image[9219 + code.size()] = 0xFF;
        length = int(code.size());
    }

    void prepareRun() override { ++prepared; }
    bool scanElements() override
    {
        ++compiled;
        return compiles;
    }
    QString refusalMessage() const override { return QStringLiteral("Please Set Attribute Value Properly!"); }
    int codeLength() const override { return length; }
    const std::vector<quint8>& programImage() const override { return image; }

    std::vector<quint8> image;
    int length = 0;
    bool compiles = true;
    int prepared = 0;
    int compiled = 0;
};

// The link of the main window in front of a robot model on a virtual port,
// with the platform's clock faked.
template <class RobotModel> class LinkBench : public ::testing::Test {
protected:
    testsupport::FakeServices fake;
    platform::VirtualSerialPorts ports;
    platform::ScopedSerialPortProvider installedPorts{ports};
    KeyTable keyTable = builtInKeyTable();
    FirmwareImage firmware = [] {
        FirmwareImage image{};
        buildFirmwareImage(image);
        return image;
    }();
    RobotModel robot{[this](int position) { return int(keyTable.key(position)); }};
    FakeMainSurface surface;
    EndOfRunTimer endOfRun{surface};
    // The user's state folder, kept from one start of the program to the next.
    QTemporaryDir stateFolder;
    std::unique_ptr<RobotLink> link;

    // What the link compiles and sends.
    virtual ProgramSource& programSource() = 0;

    void SetUp() override { link = makeLink(surface, endOfRun, programSource()); }

    // A link as a start of the program makes it, over the test's state folder.
    std::unique_ptr<RobotLink> makeLink(MainSurface& window, EndOfRun& timer, ProgramSource& program)
    {
        return std::make_unique<RobotLink>(window, timer, program, keyTable, firmware, updateRecord());
    }
    FirmwareUpdateRecord updateRecord() const
    {
        return FirmwareUpdateRecord(stateFolder.filePath(QStringLiteral("ostrel4/") + recordName));
    }
    // The name of the record's file in the state folder.
    QString recordName = QStringLiteral("firmware-update-unfinished");

    void TearDown() override { link.reset(); }

    quint32 now() { return fake.tickCount(); }

    // The event loop runs while virtual time passes, until `done` holds or
    // the span is over; false when it did not hold.
    bool runUntil(const std::function<bool()>& done, quint32 maxMs)
    {
        const quint32 end = now() + maxMs;
        while (!done() && now() < end)
            platform::doEvents();
        return done();
    }

    // The event loop at rest while virtual time passes.
    void run(quint32 ms)
    {
        runUntil([] { return false; }, ms);
    }

    // Runs until the run has ended; false when it did not within the span.
    bool runUntilIdle(quint32 maxMs = 60'000)
    {
        return runUntil([this] { return !link->runActive(); }, maxMs);
    }

    // The robot's flash holds a valid firmware.
    void installFirmware() { std::copy(firmware.begin(), firmware.begin() + 9216, robot.flash().begin()); }

    bool flashHoldsFirmware()
    {
        return std::equal(firmware.begin(), firmware.begin() + 9216, robot.flash().begin());
    }
};

class LinkFixture : public LinkBench<test::BootLoaderModel> {
protected:
    static constexpr int kRobotPort = 5;

    FakeProgram program;

    ProgramSource& programSource() override { return program; }

    void SetUp() override
    {
        LinkBench::SetUp();
        program.setCode({7, 0, 5, 3, 1, 0xE8, 0x03});
    }

    // A robot on port 5 that runs its application (a firmware in flash).
    void robotWithFirmware()
    {
        installFirmware();
        ports.addPort(kRobotPort, &robot);
    }

    void erasedRobot() { ports.addPort(kRobotPort, &robot); }

    bool flashHoldsProgram(int lastPage)
    {
        // Program image entry a + 1 holds flash address a.
        return std::equal(program.image.begin() + 9217, program.image.begin() + lastPage * 128 + 1,
                          robot.flash().begin() + 9216);
    }

    // The bytes the host wrote, decoded into (data, key) pairs.
    std::vector<test::BootLoaderModel::Decoded> decodedWrites(int port)
    {
        std::vector<quint8> bytes;
        for (const auto& e : ports.events()) {
            if (e.port == port && e.kind == platform::VirtualSerialPorts::Event::Write)
                bytes.push_back(e.byte);
        }
        std::vector<test::BootLoaderModel::Decoded> pairs;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            pairs.push_back(test::BootLoaderModel::decodePair(bytes[i], bytes[i + 1]));
        return pairs;
    }
};

} // namespace ostrel::testing
