// The long firmware soak: `firmware_soak N [seed] [cycles]` runs N random
// byte programs on the real firmware in the simulator and prints the totals,
// one figure a line, then the first faults found.
#include "tests/support/simulator/RobotSimulator.h"
#include "tests/support/soak/FirmwareSoak.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    using namespace ostrel::test;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s programs [seed] [cycles per program]\n", argv[0]);
        return 2;
    }
    const auto programs = std::strtoull(argv[1], nullptr, 10);
    const auto seed = static_cast<std::uint32_t>(argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20261214);
    const auto cycles = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 200'000ULL;

    FirmwareSoak soak(RobotSimulator::builtFirmwareImage(), FirmwareLayout::ofBuiltFirmware());
    const SoakTotals totals = soak.run(seed, programs, cycles);
    std::printf("soak_programs %llu programs\n", static_cast<unsigned long long>(totals.programs));
    std::printf("soak_halts %llu programs\n", static_cast<unsigned long long>(totals.halts));
    std::printf("soak_still_running %llu programs\n", static_cast<unsigned long long>(totals.running));
    std::printf("soak_faults %llu programs\n", static_cast<unsigned long long>(totals.faults));
    for (const std::string& report : totals.faultReports)
        std::fprintf(stderr, "%s\n", report.c_str());
    return totals.faults == 0 ? 0 : 1;
}
