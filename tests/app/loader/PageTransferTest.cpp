#include "app/loader/PageTransfer.h"

#include "tests/app/loader/LinkFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace ostrel {
namespace {

TEST(PageTransferPages, LastProgramPageRoundsHalvesToEven)
{
    struct Case {
        int codeLength;
        int lastPage;
    };
    const Case cases[] = {
        {0, 73},     {61, 73}, // 63 bytes from 0x2400: under half a page
        {62, 74},              // 73.5 rounds to the even 74
        {126, 74},             // exactly one page
        {190, 74},             // 74.5 rounds to the even 74
        {318, 76},             // 75.5 rounds to 76
        {5054, 112}, {5055, 113},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codeLength);
        EXPECT_EQ(PageTransfer::lastProgramPage(c.codeLength), c.lastPage);
    }
}

TEST(PageTransferPages, OnlyProgramsWhosePagesFindKeysFit)
{
    EXPECT_TRUE(PageTransfer::programFits(0));
    EXPECT_TRUE(PageTransfer::programFits(5054));
    EXPECT_FALSE(PageTransfer::programFits(5055));
    EXPECT_FALSE(PageTransfer::programFits(5781));
}

TEST(PageTransferKeys, EveryByteSentFindsAPositionInTheTable)
{
    struct Case {
        int imageIndex;
        int firmwarePosition;
        int userPosition;
    };
    const Case cases[] = {
        {1, 1, -7169},      {7170, 7170, 0},    {7171, 1, 1},
        {9216, 2046, 2046}, {9217, 2047, 2047}, {14336, 7166, 7166},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imageIndex);
        EXPECT_EQ(PageTransfer::firmwareKeyPosition(c.imageIndex), c.firmwarePosition);
        EXPECT_EQ(PageTransfer::userKeyPosition(c.imageIndex), c.userPosition);
    }
    // All firmware bytes (pages 1 to 72) and all bytes of program pages 73 to 112.
    for (int imageIndex = 1; imageIndex <= 72 * 128; ++imageIndex)
        ASSERT_TRUE(KeyTable::isKeyEntry(PageTransfer::firmwareKeyPosition(imageIndex))) << imageIndex;
    for (int imageIndex = 72 * 128 + 1; imageIndex <= 112 * 128; ++imageIndex)
        ASSERT_TRUE(KeyTable::isKeyEntry(PageTransfer::userKeyPosition(imageIndex))) << imageIndex;
    // Page 113 runs out of keys after its fourth byte.
    EXPECT_TRUE(KeyTable::isKeyEntry(PageTransfer::userKeyPosition(112 * 128 + 4)));
    EXPECT_FALSE(KeyTable::isKeyEntry(PageTransfer::userKeyPosition(112 * 128 + 5)));
}

// Page runs on a port whose far side takes every byte and answers nothing,
// driven straight, without the robot link around them; the platform's clock
// is faked.
class PageTransferRun : public ::testing::Test {
public:
    static constexpr int kPort = 1;
    // Each data byte, the frame start, the page number and the checksum go
    // out as two wire bytes.
    static constexpr int kFrameBytes = 2 * (PageTransfer::kPageSize + 3);

    testsupport::FakeServices fake;
    platform::VirtualSerialPorts ports;
    platform::ScopedSerialPortProvider installedPorts{ports};
    KeyTable keyTable = builtInKeyTable();
    FirmwareImage firmware = [] {
        FirmwareImage image{};
        buildFirmwareImage(image);
        return image;
    }();
    testing::FakeProgram program; // one program page
    testing::FakeMainSurface surface;
    EndOfRunTimer endOfRun{surface};
    LinkPort port;
    LinkState state;
    Scrambler scrambler;
    std::optional<PageTransfer> transfer;

    void SetUp() override
    {
        ports.addPort(kPort);
        port.CM1().setCommPort(kPort);
        program.setCode({7, 0, 5, 3, 1, 0xE8, 0x03});
    }

    void openPort() { ASSERT_TRUE(port.CM1().isOpen() || port.CM1().open()); }

    void createTransfer()
    {
        surface.statusHistory.clear();
        transfer.emplace(port, state, surface, endOfRun, scrambler, keyTable, firmware, program);
    }

    int framesWritten()
    {
        const auto writes = std::count_if(ports.events().begin(), ports.events().end(), [](const auto& e) {
            return e.kind == platform::VirtualSerialPorts::Event::Write;
        });
        ports.clearEvents();
        EXPECT_EQ(writes % kFrameBytes, 0) << "a frame went out cut";
        return int(writes / kFrameBytes);
    }

    // Pages 1 to 72; true when all went out and the update says it is complete.
    bool updateSent()
    {
        openPort();
        transfer->updateFirmware();
        return framesWritten() == PageTransfer::kFirmwarePages && state.firmwareOk &&
               surface.statusText() == "Firmware Update Complete.";
    }

    // A page run of `frames` frames whose port is lost in the pause after
    // the last: the robot may not have taken that page, so the run fails
    // with `status` instead of saying `complete`.
    void losePortInTheLastPause(int frames, void (PageTransfer::*pageRun)(), const char* status,
                                const char* complete)
    {
        openPort();
        const auto lastFrameWritten = [this, frames] {
            return std::count_if(ports.events().begin(), ports.events().end(), [](const auto& e) {
                       return e.kind == platform::VirtualSerialPorts::Event::Write;
                   }) == frames * kFrameBytes;
        };
        fake.onDoEvents = [this, lastFrameWritten] {
            if (lastFrameWritten() && port.CM1().isOpen())
                ports.unplug(kPort);
        };
        try {
            ((*transfer).*pageRun)();
            ADD_FAILURE() << "the run ended as if the robot had taken its last page";
        } catch (const LinkFailure& failure) {
            EXPECT_EQ(failure.status, status);
        }
        fake.onDoEvents = nullptr;
        EXPECT_TRUE(lastFrameWritten());
        EXPECT_FALSE(surface.statusHistory.contains(complete))
            << surface.statusHistory.join(" | ").toStdString();
        ports.addPort(kPort);
        ports.clearEvents();
    }

    // The program's one page to a robot that holds a firmware; the run
    // releases the port at its end.
    bool programSent()
    {
        openPort();
        state.firmwareOk = true;
        transfer->programPages();
        return framesWritten() == 1 && surface.statusText() == "Program Complete.";
    }
};

// A caller that starts a page run without saying when the robot was last
// answered gets its pages sent, whenever the transfer was made and however
// long the machine has been up: the line's quiet counts from the run's start.
TEST_F(PageTransferRun, ARunStartedWithoutTheQuietMomentSendsItsPages)
{
    struct Case {
        const char* what;
        quint32 upMs;   // the tick count when the transfer is made
        quint32 idleMs; // from then until the run starts
        bool firmware;  // the firmware pages, else the program pages
    };
    const Case cases[] = {
        {"update at once", 0, 0, true},
        {"update on a machine up an hour", 3'600'000, 0, true},
        {"update a minute after the transfer was made", 0, 60'000, true},
        {"program pages on a machine up an hour", 3'600'000, 0, false},
        {"program pages a minute after the transfer was made", 0, 60'000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.setTickCount(c.upMs);
        createTransfer();
        fake.advance(c.idleMs);
        EXPECT_TRUE(c.firmware ? updateSent() : programSent())
            << surface.statusHistory.join(" | ").toStdString();
    }
}

// The benchmark's way: one transfer, updates one after the other.
TEST_F(PageTransferRun, UpdatesOneAfterTheOtherEachSendTheirPages)
{
    fake.setTickCount(3'600'000);
    createTransfer();
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(updateSent()) << surface.statusHistory.join(" | ").toStdString();
    }
}

// A run that ended, however it ended, leaves nothing that fails the next
// run's first frame; within a run, a pause held past the quiet limit still
// stops the pages.
TEST_F(PageTransferRun, AnEndedRunLeavesNoQuietForTheNextRun)
{
    struct Case {
        const char* what;
        std::function<void(PageTransferRun&)> earlierRun;
    };
    const Case cases[] = {
        {"program pages done", [](PageTransferRun& t) { EXPECT_TRUE(t.programSent()); }},
        {"program pages held past the quiet limit behind the update",
         [](PageTransferRun& t) {
             EXPECT_TRUE(t.updateSent());
             t.fake.advance(PageTransfer::kLongestQuietMs + 100);
             t.transfer->programPages();
             EXPECT_EQ(t.framesWritten(), 0);
             EXPECT_EQ(t.surface.statusText(), "Error Occoured, Please try again");
         }},
        {"a write refused by the port",
         [](PageTransferRun& t) {
             t.openPort();
             t.ports.setBroken(kPort, true);
             EXPECT_THROW(t.transfer->updateFirmware(), LinkFailure);
             t.ports.setBroken(kPort, false);
             t.ports.clearEvents();
             t.port.cmdDisconnect_Click();
         }},
        {"the port lost in the pause after the last firmware page",
         [](PageTransferRun& t) {
             t.state.firmwareOk = true;
             t.losePortInTheLastPause(PageTransfer::kFirmwarePages, &PageTransfer::updateFirmware,
                                      "Update Failed, try again.", "Firmware Update Complete.");
             EXPECT_FALSE(t.state.firmwareOk);
         }},
        {"the port lost in the pause after the last program page",
         [](PageTransferRun& t) {
             t.state.firmwareOk = true;
             t.state.programRequested = true;
             t.losePortInTheLastPause(1, &PageTransfer::programPages, "Program Failed, try again.",
                                      "Program Complete.");
             EXPECT_TRUE(t.state.programRequested) << "the run was counted as done";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fake.setTickCount(3'600'000);
        createTransfer();
        c.earlierRun(*this);
        fake.advance(5'000);
        EXPECT_TRUE(updateSent()) << surface.statusHistory.join(" | ").toStdString();
        EXPECT_TRUE(programSent()) << surface.statusHistory.join(" | ").toStdString();
    }
}

} // namespace
} // namespace ostrel
