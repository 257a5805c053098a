#include "tests/support/soak/FirmwareSoak.h"
#include "tests/firmware/ByteProgram.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <gtest/gtest.h>

namespace {

using ostrel::test::FirmwareLayout;
using ostrel::test::FirmwareSoak;
using ostrel::test::RobotSimulator;
using ostrel::test::SoakOutcome;

// Random programs from a fixed seed on the real firmware: none may make it
// execute outside its code, read flash outside the program area or write
// memory outside its variables and stack. A longer run: bench/soak.sh.
TEST(FirmwareSoak, ShortSeededRun)
{
    FirmwareSoak soak(RobotSimulator::builtFirmwareImage(), FirmwareLayout::ofBuiltFirmware());
    const auto totals = soak.run(20261214, 300, 200'000);

    EXPECT_EQ(totals.programs, 300u);
    EXPECT_EQ(totals.faults, 0u);
    for (const std::string& report : totals.faultReports)
        ADD_FAILURE() << report;
    // The programs reach both ends: some are refused, some run on.
    EXPECT_GT(totals.halts, 0u);
    EXPECT_GT(totals.running, 0u);
}

// A program stops at its end or at a byte it cannot read, and an endless
// loop runs on.
TEST(FirmwareSoak, OutcomesOfKnownPrograms)
{
    using namespace ostrel::test;
    FirmwareSoak soak(RobotSimulator::builtFirmwareImage(), FirmwareLayout::ofBuiltFirmware());
    EXPECT_EQ(soak.runProgram(kLed1On, 2'000'000), SoakOutcome::Halted);
    EXPECT_EQ(soak.runProgram({0xFE}, 2'000'000), SoakOutcome::Halted);
    const Bytes while1{5, 0}, endWhile1{5, 1};
    EXPECT_EQ(soak.runProgram(concat({while1, kToggleLed1, endWhile1}), 2'000'000), SoakOutcome::Running);
}

// Images that break each promise, in place of the firmware, so the watch is
// known to see what it looks for. Each ends in a jump to itself.
TEST(FirmwareSoak, WatchCatchesEachKindOfFault)
{
    const FirmwareLayout layout = FirmwareLayout::ofBuiltFirmware();
    ASSERT_LT(layout.variablesEnd, 0x0300);
    struct Case {
        const char* name;
        std::vector<std::uint16_t> words;
        const char* expected; // part of the report
    };
    const Case cases[] = {
        {"write between variables and stack", {0x9200, 0x0300, 0xCFFF}, "between its variables and its stack"},
        {"write past the end of RAM", {0x9200, 0x0500, 0xCFFF}, "past the end of RAM"},
        {"flash read outside the program area", {0xE0E0, 0xE5F0, 0x95C8, 0xCFFF}, "outside the program area"},
        {"jump into the byte program", {0x940C, 0x1200}, "executes flash outside its code"},
        {"stack moved into the variables", {0xE011, 0xBF1E, 0xCFFF}, "stack pointer"},
        {"own variables only", {0x9200, 0x0060, 0xCFFF}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint8_t> image;
        for (std::uint16_t w : c.words) {
            image.push_back(static_cast<std::uint8_t>(w & 0xFF));
            image.push_back(static_cast<std::uint8_t>(w >> 8));
        }
        FirmwareSoak soak(image, layout);
        std::string report;
        const SoakOutcome outcome = soak.runProgram({}, 10'000, &report);
        if (!c.expected) {
            EXPECT_EQ(outcome, SoakOutcome::Running) << report;
            continue;
        }
        EXPECT_EQ(outcome, SoakOutcome::Fault);
        EXPECT_NE(report.find(c.expected), std::string::npos) << report;
    }
}

} // namespace
