#pragma once

#include <QtGlobal>

#include <vector>

namespace ostrel {

// The buffers that carry a compiled program from the compiler to the page
// transfer: the code buffer, one 16-bit slot per program byte (only the low
// byte reaches the robot), and the program image, indexed by the robot's
// flash byte address plus one.
class ProgramBuffers {
public:
    static constexpr int kCodeSlots = 15001;
    static constexpr int kImageSize = 15001;
    // Image index of flash address 0x2400, the first byte of page 73, where
    // the robot looks for the program marker.
    static constexpr int kMarkerIndex = 9217;
    // The longest program the transfer can send: its last frame must still
    // find key-table positions, which also keeps it below the boot section.
    static constexpr int kMaxCodeLength = 5054;

    // The state of the main window's load: an empty code buffer and an
    // image whose entries 1 to 14,000 read as erased flash.
    ProgramBuffers();

    const std::vector<qint16>& codeBuffer() const { return m_codeBuffer; }
    int codeLength() const { return m_codeLength; }
    const std::vector<quint8>& programImage() const { return m_programImage; }

    // Start of a pass: nothing written, every slot 0.
    void clearForPass();

    // Stores the byte at codeLength and moves on. A program that outgrows
    // the buffer keeps being counted, so the length check can refuse it,
    // but nothing is stored beyond the last slot.
    void write(int byte);
    // Moves on over one slot without storing, so it keeps the 0 of the pass.
    void advance();
    // Replaces a byte that was written earlier in the pass.
    void overwrite(int slot, int byte);
    // The byte of an earlier slot (0 outside the written part).
    int slot(int index) const;

    // The low bytes of slots 0 to codeLength - 1.
    std::vector<quint8> code() const;

    // Lays the program into the image: the marker 0xFF at flash 0x2400, the
    // code from 0x2401, then the end mark 0xFF, 0xFF. Bytes behind the end
    // mark keep what they held. Returns false, writing nothing, for a
    // program that the image cannot hold.
    bool layProgramImage();

private:
    std::vector<qint16> m_codeBuffer;
    int m_codeLength = 0;
    std::vector<quint8> m_programImage;
};

} // namespace ostrel
