#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

struct avr_t;

namespace ostrel::test {

// Where things lie in the firmware, read from the symbols of its ELF file.
struct FirmwareLayout {
    std::uint32_t codeEnd = 0;     // first flash byte past the code and its constants
    std::uint16_t variablesEnd = 0; // first data address past the static variables
    std::uint32_t haltEntry = 0;    // flash byte address of the one stop path
    // The ELF file that the build wrote beside the firmware's .bin.
    static FirmwareLayout ofBuiltFirmware();
    static FirmwareLayout fromElf(const std::string& path);
};

// How one program's run ended.
enum class SoakOutcome {
    Halted,  // reached the stop path, as a malformed program must
    Running, // still running or waiting as the program asks when its time was up
    Fault,   // broke one of the firmware's promises; see the report
};

struct SoakTotals {
    std::uint64_t programs = 0;
    std::uint64_t halts = 0;
    std::uint64_t running = 0;
    std::uint64_t faults = 0;
    std::vector<std::string> faultReports; // the first few, with their programs
};

// Runs byte programs on the real firmware in the simulated chip and watches
// every instruction it executes: the firmware must only execute its own
// code, read program bytes only inside the program area (or its own
// constants), and write data memory only into its variables and the used
// part of its stack, which must never grow into the variables.
class FirmwareSoak {
public:
    FirmwareSoak(std::vector<std::uint8_t> firmwareImage, FirmwareLayout layout);

    // Runs one program for at most `cycles`; a fault's description goes to
    // `report`.
    SoakOutcome runProgram(const std::vector<std::uint8_t>& code, std::uint64_t cycles, std::string* report = nullptr);

    // `programs` random programs from `seed`, each run for `cycles`.
    SoakTotals run(std::uint32_t seed, std::uint64_t programs, std::uint64_t cycles);

    // A random program: mostly instructions of the robot's kinds with random
    // operands and conditions, now and then a stray byte.
    static std::vector<std::uint8_t> randomProgram(std::mt19937& rng);

private:
    // The fault the instruction at the program counter is about to commit,
    // or empty.
    std::string checkInstruction(const avr_t& avr) const;
    std::string checkStack(const avr_t& avr) const;

    std::vector<std::uint8_t> m_image;
    FirmwareLayout m_layout;
};

} // namespace ostrel::test
