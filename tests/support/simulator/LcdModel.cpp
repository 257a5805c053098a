/*
 * Models the robot's character display: each PORTB write goes to portWritten, which watches the E
 * bit. A rising edge with RW high answers a read by driving PB4-PB7; a falling edge with RW low
 * takes a write nibble. In 4-bit mode two nibbles, high first, make one byte. execute passes the
 * byte to instruction or writeData and sets a busy deadline in chip cycles that status reads
 * report. The address counter steps through the two 40-character lines of m_memory, and line()
 * shows their first 16 columns.
 */
#include "tests/support/simulator/LcdModel.h"

#include "tests/support/simulator/RobotSimulator.h"

#include <simavr/avr_ioport.h>
#include <simavr/sim_avr.h>

#include <algorithm>

namespace ostrel::test {

namespace {

constexpr int kRs = 0;
constexpr int kRw = 1;
constexpr int kE = 3;
constexpr int kLineLength = 40;
constexpr int kVisibleColumns = 16;
// Execution times of the controller at its usual 270 kHz clock.
constexpr double kInstructionMicroseconds = 37.0;
constexpr double kClearMicroseconds = 1520.0;

} // namespace

LcdModel::LcdModel(RobotSimulator& robot) : m_robot(robot)
{
    // The display memory starts as spaces; m_port starts from the chip's current PORTB so the
    // first write's E edge compares against the real pins.
    std::fill(std::begin(m_memory), std::end(m_memory), ' ');
    m_port = robot.portRegister('B');
}

void LcdModel::portWritten(std::uint8_t value)
{
    // Only a change of E matters; writes that leave E as it was just update the stored pins.
    const bool enableWas = (m_port >> kE) & 1;
    const bool enableIs = (value >> kE) & 1;
    m_port = value;
    if (!enableWas && enableIs)
        enableRose();
    else if (enableWas && !enableIs)
        enableFell();
}

bool LcdModel::busy() const
{
    // Busy until the cycle set by the last execute, or always once setStuckBusy(true) is called.
    return m_stuckBusy || m_robot.cycle() < m_busyUntil;
}

void LcdModel::enableRose()
{
    if (!((m_port >> kRw) & 1))
        return;
    // A read: the controller puts the nibble on D7..D4 while E is high.
    if (m_readHighNext) {
        // RS high reads display memory at the address counter. RS low reads status: bit 7 the busy
        // flag, the low seven bits the address.
        const bool data = (m_port >> kRs) & 1;
        m_readByte = data ? static_cast<std::uint8_t>(m_memory[index(m_address)])
                          : static_cast<std::uint8_t>((busy() ? 0x80 : 0) | (m_address & 0x7F));
        // Counted on the high-nibble phase only, so each status byte counts once in 4-bit mode.
        if (!data)
            ++m_statusReads;
        driveDataLines(m_readByte >> 4);
    } else {
        driveDataLines(m_readByte & 0x0F);
    }
    // In 8-bit mode m_readHighNext stays true, so every read drives the high nibble.
    if (m_fourBit)
        m_readHighNext = !m_readHighNext;
}

void LcdModel::driveDataLines(std::uint8_t nibble)
{
    // Nibble bit 0 drives PB4 and bit 3 drives PB7.
    for (int bit = 0; bit < 4; ++bit)
        m_robot.setInputPin('B', 4 + bit, (nibble >> bit) & 1);
}

void LcdModel::enableFell()
{
    if ((m_port >> kRw) & 1)
        return;
    const bool data = (m_port >> kRs) & 1;
    // Only PB4-PB7 carry data, so the low nibble is always 0: a start-up write of 0x30 arrives as
    // 0x30.
    const std::uint8_t nibble = m_port & 0xF0;
    if (!m_fourBit) {
        // 8-bit interface: D3..D0 are not wired, so they read as 0.
        execute(nibble, data);
        return;
    }
    if (m_highNibbleNext) {
        m_pendingHigh = nibble;
        m_highNibbleNext = false;
        return;
    }
    m_highNibbleNext = true;
    // Joins the stored high nibble with this one: 0x20 then 0x80 on the pins gives 0x28.
    execute(static_cast<std::uint8_t>(m_pendingHigh | (nibble >> 4)), data);
}

void LcdModel::execute(std::uint8_t byte, bool data)
{
    if (data)
        writeData(byte);
    else
        instruction(byte);
    const double microseconds =
        (!data && (byte == 0x01 || (byte & 0xFE) == 0x02)) ? kClearMicroseconds : kInstructionMicroseconds;
    m_busyUntil = m_robot.cycle() + RobotSimulator::cyclesOf(microseconds / 1000.0);
}

void LcdModel::instruction(std::uint8_t byte)
{
    m_instructions.push_back(byte);
    // The highest set bit picks the instruction, so the tests run from bit 7 down.
    if (byte & 0x80) {
        m_address = byte & 0x7F;
    } else if (byte & 0x40) {
        // Character generator address: the robot never defines characters.
    } else if (byte & 0x20) {
        // 0x28 gives four-bit, two lines. Both nibble phases restart at high, so a function set
        // sent during start-up leaves reads and writes aligned.
        m_fourBit = !(byte & 0x10);
        m_twoLines = byte & 0x08;
        m_highNibbleNext = true;
        m_readHighNext = true;
    } else if (byte & 0x10) {
        // Cursor or display shift: the robot never sends it.
    } else if (byte & 0x08) {
        m_displayOn = byte & 0x04;
        m_cursorShown = byte & 0x02;
        m_blinking = byte & 0x01;
    } else if (byte & 0x04) {
        m_increment = byte & 0x02;
    } else if (byte & 0x02) {
        m_address = 0;
    } else if (byte & 0x01) {
        std::fill(std::begin(m_memory), std::end(m_memory), ' ');
        m_address = 0;
        m_increment = true;
    }
}

int LcdModel::index(std::uint8_t address) const
{
    // Two-line mode: 0x00-0x27 is the first line, 0x40-0x67 the second.
    const int line = address >= 0x40 ? 1 : 0;
    const int column = (address & 0x3F) % kLineLength;
    return line * kLineLength + column;
}

void LcdModel::writeData(std::uint8_t byte)
{
    m_memory[index(m_address)] = static_cast<char>(byte);
    advanceAddress();
}

void LcdModel::advanceAddress()
{
    if (m_increment) {
        if (m_address == 0x27)
            m_address = 0x40;
        else if (m_address >= 0x67)
            m_address = 0x00;
        else
            ++m_address;
    } else {
        if (m_address == 0x40)
            m_address = 0x27;
        else if (m_address == 0x00)
            m_address = 0x67;
        else
            --m_address;
    }
}

std::string LcdModel::memoryLine(int line) const
{
    return std::string(m_memory + line * kLineLength, kLineLength);
}

std::string LcdModel::line(int line) const
{
    return memoryLine(line).substr(0, kVisibleColumns);
}

} // namespace ostrel::test
