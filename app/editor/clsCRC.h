#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace ostrel {

// Cyclic redundancy checksum over bytes, texts or files, as CRC-16/XMODEM or
// as the CRC-32 of ISO-HDLC. Each variant keeps its own running register, so
// AddBytes/AddString continue a checksum across calls while the Calculate
// functions start afresh.
class clsCRC {
public:
    // A new object has CRC-32 selected, as the class always has.
    clsCRC();

    qint32 AddBytes(const QByteArray& ByteArray);
    // One byte per character, in the project file's single-byte character set.
    qint32 AddString(const QString& Text);

    // 0 selects CRC-16/XMODEM, anything else CRC-32; reads back -1 for CRC-32
    // and 0 for CRC-16. Every write clears both registers.
    void setAlgorithm(qint32 algorithm);
    qint32 Algorithm() const;

    qint32 CalculateBytes(const QByteArray& ByteArray);
    // No value for a file of length 0; a missing or unreadable file raises a
    // platform::RuntimeError.
    std::optional<qint32> CalculateFile(const QString& Filename);
    qint32 CalculateString(const QString& Text);

    // CRC-16: the register's low 16 bits; CRC-32: the inverted register as a
    // signed value.
    qint32 Value() const;
    void setValue(qint32 value);

    void Clear();

private:
    void buildCrc16Table();
    void buildCrc32Table();

    bool m_useCrc32 = true;
    qint32 m_crc16 = 0;
    std::uint32_t m_crc32 = 0xFFFFFFFFu;
    // m_crc16Tables[k][b]: the register after byte b and k zero bytes, so
    // that eight bytes are taken in one step (a project file is checked
    // whole at every Save and Open).
    std::array<std::array<std::uint32_t, 256>, 8> m_crc16Tables{};
    std::array<std::uint32_t, 256> m_crc32Table{};
    bool m_crc16TableBuilt = false;
    bool m_crc32TableBuilt = false;
};

} // namespace ostrel
