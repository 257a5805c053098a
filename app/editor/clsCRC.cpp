/*
 * Computes a running CRC over bytes, over strings encoded as Windows-1252, or over whole files. In
 * CRC-32 mode it uses the reflected polynomial 0xEDB88320 with an all-ones start and a final
 * inversion. In 16-bit mode it uses polynomial 0x1021, shifting most significant bit first and
 * starting from 0. Each mode's tables are built the first time the mode is chosen, and
 * setAlgorithm clears the register. The Add methods continue the current value; the Calculate
 * methods clear it first.
 */
#include "app/editor/clsCRC.h"

#include "platform/core/RuntimeError.h"
#include "platform/core/Windows1252.h"

#include <QFile>

namespace ostrel {

namespace {
constexpr std::uint32_t kCrc16Polynomial = 0x1021;
constexpr std::uint32_t kCrc32ReflectedPolynomial = 0xEDB88320u;
} // namespace

clsCRC::clsCRC()
{
    // New instances start in CRC-32 mode.
    setAlgorithm(1);
}

qint32 clsCRC::AddBytes(const QByteArray& ByteArray)
{
    if (m_useCrc32) {
        std::uint32_t reg = m_crc32;
        for (char c : ByteArray) {
            const auto b = static_cast<std::uint8_t>(c);
            reg = (reg >> 8) ^ m_crc32Table[(reg ^ b) & 0xFFu];
        }
        m_crc32 = reg;
    } else {
        auto reg = static_cast<std::uint32_t>(m_crc16);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(ByteArray.constData());
        qsizetype left = ByteArray.size();
        const auto& t = m_crc16Tables;
        // The register is linear in the bytes: its high and low byte join the
        // first two bytes of the run, and each byte's share is looked up.
        for (; left >= 8; left -= 8, bytes += 8) {
            // t[k][i] is the effect of byte i followed by k zero bytes, so bytes[0] uses t[7] and
            // bytes[7] uses t[0]. The 16-bit register reaches only the first two bytes of the run.
            reg = t[7][((reg >> 8) ^ bytes[0]) & 0xFFu] ^ t[6][(reg ^ bytes[1]) & 0xFFu] ^ t[5][bytes[2]]
                  ^ t[4][bytes[3]] ^ t[3][bytes[4]] ^ t[2][bytes[5]] ^ t[1][bytes[6]] ^ t[0][bytes[7]];
        }
        for (; left > 0; --left, ++bytes) {
            const std::uint32_t index = ((reg >> 8) ^ *bytes) & 0xFFu;
            // The mask keeps the register at 16 bits after the left shift.
            reg = ((reg << 8) ^ t[0][index]) & 0xFFFFu;
        }
        m_crc16 = static_cast<qint32>(reg);
    }
    return Value();
}

qint32 clsCRC::AddString(const QString& Text)
{
    return AddBytes(platform::windows1252::encode(Text));
}

void clsCRC::setAlgorithm(qint32 algorithm)
{
    // Any non-zero value selects CRC-32, so setAlgorithm(1) makes Algorithm() return -1.
    m_useCrc32 = algorithm != 0;
    if (m_useCrc32 && !m_crc32TableBuilt)
        buildCrc32Table();
    if (!m_useCrc32 && !m_crc16TableBuilt)
        buildCrc16Table();
    Clear();
}

qint32 clsCRC::Algorithm() const
{
    return m_useCrc32 ? -1 : 0;
}

qint32 clsCRC::CalculateBytes(const QByteArray& ByteArray)
{
    Clear();
    return AddBytes(ByteArray);
}

std::optional<qint32> clsCRC::CalculateFile(const QString& Filename)
{
    QFile file(Filename);
    if (!file.exists())
        throw platform::RuntimeError(53, QStringLiteral("File not found"));
    if (!file.open(QIODevice::ReadOnly))
        throw platform::RuntimeError(75, QStringLiteral("Path/File access error"));
    // An empty file gives no value, rather than the 0 that empty input gives in either mode.
    if (file.size() == 0)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // A short read is reported as an error, not checksummed.
    if (bytes.size() != file.size())
        throw platform::RuntimeError(57, QStringLiteral("Device I/O error"));
    return CalculateBytes(bytes);
}

qint32 clsCRC::CalculateString(const QString& Text)
{
    Clear();
    return AddString(Text);
}

qint32 clsCRC::Value() const
{
    // After the final inversion, a CRC with its top bit set comes out negative as a qint32.
    if (m_useCrc32)
        return static_cast<qint32>(~m_crc32);
    return m_crc16 & 0xFFFF;
}

void clsCRC::setValue(qint32 value)
{
    // The value goes straight into the register, without the inversion that Value applies in
    // CRC-32 mode.
    if (m_useCrc32)
        m_crc32 = static_cast<std::uint32_t>(value);
    else
        m_crc16 = value;
}

void clsCRC::Clear()
{
    m_crc16 = 0;
    // Both registers are reset whatever the mode.
    m_crc32 = 0xFFFFFFFFu;
}

void clsCRC::buildCrc16Table()
{
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t reg = i << 8;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 0x8000u) ? ((reg << 1) ^ kCrc16Polynomial) : (reg << 1);
        m_crc16Tables[0][i] = reg & 0xFFFFu;
    }
    for (size_t k = 1; k < m_crc16Tables.size(); ++k) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            const std::uint32_t reg = m_crc16Tables[k - 1][i];
            // Each table advances the previous one by one zero byte.
            m_crc16Tables[k][i] = ((reg << 8) ^ m_crc16Tables[0][(reg >> 8) & 0xFFu]) & 0xFFFFu;
        }
    }
    m_crc16TableBuilt = true;
}

void clsCRC::buildCrc32Table()
{
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t reg = i;
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg & 1u) ? ((reg >> 1) ^ kCrc32ReflectedPolynomial) : (reg >> 1);
        m_crc32Table[i] = reg;
    }
    m_crc32TableBuilt = true;
}

} // namespace ostrel
