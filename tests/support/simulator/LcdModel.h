#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ostrel::test {

class RobotSimulator;

// An HD44780-compatible two-line display on the robot's port B (RS PB0, RW
// PB1, E PB3, D4-D7 PB4-PB7): it follows RS, RW, E and the data nibbles,
// executes instructions and data writes, and answers status reads with its
// busy flag and address counter.
class LcdModel {
public:
    explicit LcdModel(RobotSimulator& robot);

    // The 16 visible columns of line 0 or 1.
    std::string line(int line) const;
    // All 40 characters of a line's display memory.
    std::string memoryLine(int line) const;
    std::uint8_t addressCounter() const { return m_address; }
    bool fourBitInterface() const { return m_fourBit; }
    bool twoLines() const { return m_twoLines; }
    bool displayOn() const { return m_displayOn; }
    bool cursorShown() const { return m_cursorShown; }
    bool blinking() const { return m_blinking; }
    bool entryIncrements() const { return m_increment; }
    // Every instruction byte received, in order (8-bit start-up writes included).
    const std::vector<std::uint8_t>& instructions() const { return m_instructions; }
    // A display whose controller never finishes: the busy flag stays set.
    void setStuckBusy(bool stuck) { m_stuckBusy = stuck; }
    // Status reads the firmware made.
    int statusReads() const { return m_statusReads; }

    // Called by the robot for every write to PORTB.
    void portWritten(std::uint8_t value);

private:
    void enableRose();
    void enableFell();
    void execute(std::uint8_t byte, bool data);
    void instruction(std::uint8_t byte);
    void writeData(std::uint8_t byte);
    void advanceAddress();
    void driveDataLines(std::uint8_t nibble);
    bool busy() const;
    int index(std::uint8_t address) const;

    RobotSimulator& m_robot;
    std::uint8_t m_port = 0;
    bool m_fourBit = false;
    bool m_highNibbleNext = true; // 4-bit transfers: the high nibble comes first
    std::uint8_t m_pendingHigh = 0;
    bool m_readHighNext = true;
    std::uint8_t m_readByte = 0;
    std::uint8_t m_address = 0;
    bool m_twoLines = false;
    bool m_displayOn = false;
    bool m_cursorShown = false;
    bool m_blinking = false;
    bool m_increment = true;
    bool m_stuckBusy = false;
    std::uint64_t m_busyUntil = 0;
    int m_statusReads = 0;
    char m_memory[80];
    std::vector<std::uint8_t> m_instructions;
};

} // namespace ostrel::test
