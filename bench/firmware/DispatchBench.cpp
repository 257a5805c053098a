// Cycles per dispatched instruction of the robot firmware, measured on the
// real image in the simulator: a program of 1,000 output bit instructions
// (opcode 3, toggling LED1), timed from the first toggle to the last. The
// simulation is exact, so one run is its own median.
#include "tests/support/simulator/RobotSimulator.h"

#include <cstdio>

int main()
{
    using ostrel::test::RobotSimulator;
    constexpr int kInstructions = 1000;
    std::vector<std::uint8_t> program;
    for (int i = 0; i < kInstructions; ++i)
        program.insert(program.end(), {3, 8});

    const std::vector<std::uint8_t> image = RobotSimulator::builtFirmwareImage();
    RobotSimulator robot(image);
    robot.loadProgram(program);
    robot.runUntil([&] { return robot.beeps().size() == 1; }, 10'000'000);

    std::vector<std::uint64_t> toggles;
    for (const auto& write : robot.portWrites()) {
        if (write.port == 'C' && write.cycle > 0)
            toggles.push_back(write.cycle);
    }
    // The first port C write is the Switch1 pull-up of the set-up.
    toggles.erase(toggles.begin());
    if (toggles.size() != kInstructions) {
        std::fprintf(stderr, "expected %d toggles, saw %zu\n", kInstructions, toggles.size());
        return 1;
    }
    const double perInstruction = double(toggles.back() - toggles.front()) / (kInstructions - 1);
    std::printf("firmware_led_cycles %.1f cycles\n", perInstruction);
    return 0;
}
