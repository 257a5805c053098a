/*
 * Tests the firmware against random byte programs. randomProgram builds programs from a seeded
 * generator, so a seed always gives the same sequence. runProgram loads each one into a fresh
 * RobotSimulator at kProgramAddress and steps the core: before each avr_run call it checks the
 * pending instruction against the layout taken from the firmware's ELF symbols, and after each
 * call it checks the stack pointer. A run ends Halted when the program counter reaches the halt
 * routine's entry, Fault with a text report, or Running when the cycle budget is spent. run
 * tallies the outcomes and keeps the first ten fault reports together with their program bytes.
 */
#include "tests/support/soak/FirmwareSoak.h"

#include "tests/support/simulator/RobotSimulator.h"

#include <simavr/sim_avr.h>

#include <fcntl.h>
#include <gelf.h>
#include <libelf.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace ostrel::test {

namespace {

constexpr std::uint32_t kProgramStart = RobotSimulator::kProgramAddress;
// The exclusive end of the flash area that byte programs may be read from, starting at
// kProgramStart.
constexpr std::uint32_t kFlashEnd = 0x4000;
// Data addresses below this are registers and I/O, which the store check ignores.
constexpr std::uint16_t kFirstRamAddress = 0x60;
constexpr std::uint16_t kStackPointerLow = 0x5D; // SPL in data space
// Data addresses in the ELF's symbol table carry this offset.
constexpr std::uint32_t kDataSpaceOffset = 0x800000;

// Pads to at least four hex digits: 0xAB gives "0x00AB".
std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
    return text;
}

// Little-endian word at a byte address; byteAddress + 1 must still be in flash.
std::uint16_t word(const avr_t& avr, std::uint32_t byteAddress)
{
    return static_cast<std::uint16_t>(avr.flash[byteAddress] | (avr.flash[byteAddress + 1] << 8));
}

// low is the lower register of a pair, e.g. 26 for X (r27:r26), 28 for Y and 30 for Z.
std::uint16_t registerPair(const avr_t& avr, int low)
{
    return static_cast<std::uint16_t>(avr.data[low] | (avr.data[low + 1] << 8));
}

std::uint16_t stackPointer(const avr_t& avr)
{
    return registerPair(avr, kStackPointerLow);
}

// The data address a store instruction writes, if `op` is one. PUSH is
// reported apart: it writes at the stack pointer by definition.
struct Store {
    bool isStore = false;
    bool isPush = false;
    std::uint16_t address = 0;
};

// Reads X, Y, Z and SP as they stand, so it must be called before the instruction executes. For
// STD, q collects op bits 13, 11..10 and 2..0, and bit 3 picks Y over Z: op 0xAE0F gives q = 0x20
// | 0x18 | 7 = 63, that is, Y + 63.
Store decodeStore(const avr_t& avr, std::uint16_t op, std::uint32_t pc)
{
    const std::uint16_t x = registerPair(avr, 26), y = registerPair(avr, 28), z = registerPair(avr, 30);
    // ST/STD through Y or Z with a displacement (ST Y and ST Z are q = 0).
    if ((op & 0xD200) == 0x8200) {
        const int q = ((op >> 8) & 0x20) | ((op >> 7) & 0x18) | (op & 0x07);
        return {true, false, static_cast<std::uint16_t>(((op & 0x0008) ? y : z) + q)};
    }
    // The remaining stores share the 1001 001r rrrr xxxx pattern, and the low nibble selects the
    // mode; other nibbles in that group are not stores.
    if ((op & 0xFE00) != 0x9200)
        return {};
    switch (op & 0x000F) {
    // STS takes its address from the instruction's second word, at pc + 2 in bytes.
    case 0x0: return {true, false, word(avr, pc + 2)}; // STS k
    case 0x1: return {true, false, z};                                          // ST Z+
    case 0x2: return {true, false, static_cast<std::uint16_t>(z - 1)};          // ST -Z
    case 0x9: return {true, false, y};                                          // ST Y+
    case 0xA: return {true, false, static_cast<std::uint16_t>(y - 1)};          // ST -Y
    case 0xC:                                                                   // ST X
    case 0xD: return {true, false, x};                                          // ST X+
    case 0xE: return {true, false, static_cast<std::uint16_t>(x - 1)};          // ST -X
    case 0xF: return {true, true, stackPointer(avr)};                           // PUSH
    default: return {};
    }
}

bool isProgramMemoryRead(std::uint16_t op)
{
    // The mask ignores the destination register and bit 0, so it matches both LPM Rd, Z (low
    // nibble 4) and LPM Rd, Z+ (low nibble 5).
    return op == 0x95C8 || (op & 0xFE0E) == 0x9004; // LPM; LPM Rd, Z and Z+
}

} // namespace

FirmwareLayout FirmwareLayout::ofBuiltFirmware()
{
    // Assumes the .bin path ends in a four-character extension and that an .elf of the same name
    // lies beside it.
    std::string elf = OSTREL_FIRMWARE_BIN;
    elf.replace(elf.size() - 4, 4, ".elf");
    return fromElf(elf);
}

FirmwareLayout FirmwareLayout::fromElf(const std::string& path)
{
    // libelf needs elf_version to be called before any other libelf call.
    if (elf_version(EV_CURRENT) == EV_NONE)
        throw std::runtime_error("libelf is too old");
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path);
    // If elf_begin fails, the loop never runs and the missing-symbol error below is thrown after
    // the file is closed.
    Elf* elf = elf_begin(fd, ELF_C_READ, nullptr);
    FirmwareLayout layout;
    bool haveCode = false, haveVariables = false, haveHalt = false;
    for (Elf_Scn* section = nullptr; elf && (section = elf_nextscn(elf, section));) {
        GElf_Shdr header;
        if (!gelf_getshdr(section, &header) || header.sh_type != SHT_SYMTAB)
            continue;
        Elf_Data* data = elf_getdata(section, nullptr);
        // An entry size of 0 yields no entries rather than a division by zero.
        const std::size_t count = header.sh_entsize ? header.sh_size / header.sh_entsize : 0;
        for (std::size_t i = 0; data && i < count; ++i) {
            GElf_Sym symbol;
            if (!gelf_getsym(data, static_cast<int>(i), &symbol))
                continue;
            const std::string name = elf_strptr(elf, header.sh_link, symbol.st_name);
            // When a name occurs more than once, the last occurrence wins.
            if (name == "_etext") {
                layout.codeEnd = static_cast<std::uint32_t>(symbol.st_value);
                haveCode = true;
            } else if (name == "__bss_end") {
                // For example, a symbol value of 0x800160 gives data address 0x0160.
                layout.variablesEnd = static_cast<std::uint16_t>(symbol.st_value - kDataSpaceOffset);
                haveVariables = true;
            } else if (name == "haltProgram") {
                layout.haltEntry = static_cast<std::uint32_t>(symbol.st_value);
                haveHalt = true;
            }
        }
    }
    if (elf)
        elf_end(elf);
    ::close(fd);
    if (!haveCode || !haveVariables || !haveHalt)
        throw std::runtime_error(path + " lacks _etext, __bss_end or haltProgram");
    return layout;
}

FirmwareSoak::FirmwareSoak(std::vector<std::uint8_t> firmwareImage, FirmwareLayout layout)
    : m_image(std::move(firmwareImage)), m_layout(layout)
{
}

// Returns an empty string when the instruction at PC is acceptable. Execution must stay below
// codeEnd, since a byte program is read as data and never executed. LPM may read the firmware's
// own constants below codeEnd or the program area. Stores may target only [0x60, variablesEnd) or
// the used stack (SP, RAMEND], and a push must not land below variablesEnd.
std::string FirmwareSoak::checkInstruction(const avr_t& avr) const
{
    const std::uint32_t pc = avr.pc;
    if (pc >= m_layout.codeEnd)
        return "executes flash outside its code at " + hex(pc);
    const std::uint16_t op = word(avr, pc);
    if (isProgramMemoryRead(op)) {
        const std::uint16_t z = registerPair(avr, 30);
        const bool ownConstant = z < m_layout.codeEnd;
        const bool programArea = z >= kProgramStart && z < kFlashEnd;
        if (!ownConstant && !programArea)
            return "reads flash " + hex(z) + " outside the program area at " + hex(pc);
    }
    const Store store = decodeStore(avr, op, pc);
    if (!store.isStore || store.address < kFirstRamAddress)
        return {};
    if (store.address > avr.ramend)
        return "writes " + hex(store.address) + " past the end of RAM at " + hex(pc);
    const std::uint16_t sp = stackPointer(avr);
    if (store.isPush) {
        if (sp < m_layout.variablesEnd)
            return "pushes onto its variables at " + hex(sp) + " at " + hex(pc);
        return {};
    }
    // The used stack is (SP, RAMEND]; between the variables and it lies
    // memory nothing may write.
    if (store.address >= m_layout.variablesEnd && store.address <= sp)
        return "writes " + hex(store.address) + " between its variables and its stack at " + hex(pc);
    return {};
}

std::string FirmwareSoak::checkStack(const avr_t& avr) const
{
    const std::uint16_t sp = stackPointer(avr);
    // SP may sit one byte below variablesEnd, where it rests after a push into the last allowed
    // slot: with variablesEnd 0x0200, SP 0x01FF passes and 0x01FE faults.
    if (sp + 1 < m_layout.variablesEnd || sp > avr.ramend)
        return "stack pointer at " + hex(sp);
    return {};
}

SoakOutcome FirmwareSoak::runProgram(const std::vector<std::uint8_t>& code, std::uint64_t cycles,
                                     std::string* report)
{
    // Each program gets a fresh chip with no LCD attached and no inputs driven apart from the
    // constructor's idle infrared line.
    RobotSimulator robot(m_image);
    robot.loadProgram(code);
    avr_t& avr = *robot.avr();
    // Sleeping lets the simulated clock jump ahead; it must not cost real time.
    avr.sleep = [](avr_t*, avr_cycle_count_t) {};
    const std::uint64_t end = avr.cycle + cycles;
    auto fault = [&](const std::string& what) {
        if (report)
            *report = what;
        return SoakOutcome::Fault;
    };
    while (avr.cycle < end) {
        // Tested before the instruction checks, so reaching the halt entry ends the run as Halted
        // even if a later check would fault.
        if (avr.pc == m_layout.haltEntry)
            return SoakOutcome::Halted;
        if (std::string what = checkInstruction(avr); !what.empty())
            return fault(what);
        const int state = avr_run(&avr);
        if (state == cpu_Crashed || state == cpu_Done)
            return fault("the simulated chip stopped");
        if (std::string what = checkStack(avr); !what.empty())
            return fault(what);
    }
    return SoakOutcome::Running;
}

std::vector<std::uint8_t> FirmwareSoak::randomProgram(std::mt19937& rng)
{
    // Uses the modulus of the raw generator output, which keeps the sequence for a given seed
    // fixed.
    auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto byte = [&] { return static_cast<std::uint8_t>(rng() & 0xFF); };
    // Mostly variable numbers that exist, sometimes any byte.
    auto variable = [&] { return below(8) ? static_cast<std::uint8_t>(below(98)) : byte(); };
    auto width = [](std::uint8_t number) {
        // Numbers 34..65 take 2-byte constants, 66..77 take 4 bytes and all others 1 byte,
        // including the arbitrary bytes that variable() sometimes returns.
        return number >= 34 && number <= 65 ? 2 : number >= 66 && number <= 77 ? 4 : 1;
    };
    std::vector<std::uint8_t> code;
    auto put = [&](std::initializer_list<int> bytes) {
        for (int b : bytes)
            code.push_back(static_cast<std::uint8_t>(b));
    };
    auto putConstant = [&](int bytes) {
        for (int i = 0; i < bytes; ++i)
            code.push_back(byte());
    };
    auto putCondition = [&] {
        const int clauses = 1 + below(3);
        if (!below(10)) { // a count that need not match its tokens
            put({byte()});
            return;
        }
        // The count is three tokens per clause plus one connector between clauses: 1 clause gives
        // 3, 2 give 7 and 3 give 11, although 2- and 4-byte constants make the byte length longer.
        put({clauses * 3 + clauses - 1});
        for (int c = 0; c < clauses; ++c) {
            const std::uint8_t number = variable();
            put({number, below(9)});
            putConstant(width(number));
            if (c + 1 < clauses)
                put({6 + below(2)});
        }
    };

    const int instructions = 1 + below(24);
    for (int i = 0; i < instructions; ++i) {
        if (!below(20)) { // a stray byte
            put({byte()});
            continue;
        }
        // Opcodes 14, 19 and 23 have no case and are emitted alone by the default branch.
        const int opcode = below(24);
        switch (opcode) {
        case 0: case 1: put({opcode, below(40), 0}); break; // short waits keep the run moving
        case 2: case 3: case 5: case 12: case 17: case 18: put({opcode, byte()}); break;
        case 4: { const int sub = below(10); put({4, sub}); if (sub < 8) put({byte()}); break; }
        case 6: put({6}); if (below(2)) putCondition(); else put({0xFF}); break;
        case 7: { const std::uint8_t number = variable(); put({7, number}); putConstant(width(number)); break; }
        case 8: case 9: put({opcode, below(8) ? 0xFF : byte()}); putCondition(); break;
        case 10: case 11: put({opcode, below(8) ? 0xFF : byte()}); break;
        // A length n in 0..19, followed by n random bytes.
        case 13: case 16: { const int n = below(20); put({opcode, n}); putConstant(n); break; }
        case 15: { const int sub = below(6); put({15, sub}); if (sub == 3) put({byte()}); break; }
        case 20: case 21: put({opcode}); putConstant(4); break;
        case 22: put({22}); putConstant(2); break;
        default: put({opcode}); break;
        }
    }
    return code;
}

SoakTotals FirmwareSoak::run(std::uint32_t seed, std::uint64_t programs, std::uint64_t cycles)
{
    std::mt19937 rng(seed);
    SoakTotals totals;
    // n counts from 0, so a report's program number is its position in the seed's sequence.
    for (std::uint64_t n = 0; n < programs; ++n) {
        const std::vector<std::uint8_t> code = randomProgram(rng);
        std::string report;
        ++totals.programs;
        switch (runProgram(code, cycles, &report)) {
        case SoakOutcome::Halted: ++totals.halts; break;
        case SoakOutcome::Running: ++totals.running; break;
        case SoakOutcome::Fault:
            ++totals.faults;
            // Faults past the tenth are counted but not reported.
            if (totals.faultReports.size() < 10) {
                std::string bytes;
                for (std::uint8_t b : code)
                    bytes += hex(b).substr(4) + " ";
                totals.faultReports.push_back("program " + std::to_string(n) + ": " + report + "; bytes " + bytes);
            }
            break;
        }
    }
    return totals;
}

} // namespace ostrel::test
