#include "platform/core/Windows1252.h"

#include <array>

namespace platform::windows1252 {

namespace {

// 0x80 to 0x9F; every other byte is the Unicode character of the same number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kSubstitute = '?';

// Units that stand for the byte of the same number; the rest go through the
// table. Checked first, as nearly every text of the program is plain ASCII.
inline bool isSameNumberedUnit(char16_t unit)
{
    return unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF);
}

} // namespace

QChar decodeByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 0x80 && value <= 0x9F)
        return QChar(kHighControls[value - 0x80]);
    return QChar(static_cast<char16_t>(value));
}

std::optional<char> encodeChar(QChar ch)
{
    const char16_t unit = ch.unicode();
    if (isSameNumberedUnit(unit))
        return static_cast<char>(unit);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == unit)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

// Project files run to hundreds of kilobytes, so the loops below write into
// buffers of the final size instead of appending unit by unit.
QByteArray encode(const QString& text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const QChar* in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = in[i].unicode();
        out[i] = isSameNumberedUnit(unit) ? static_cast<char>(unit) : encodeChar(in[i]).value_or(kSubstitute);
    }
    return bytes;
}

QString decode(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    const char* in = bytes.constData();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = decodeByte(in[i]);
    return text;
}

bool isRepresentable(const QString& text)
{
    for (const QChar ch : text) {
        if (!isSameNumberedUnit(ch.unicode()) && !encodeChar(ch))
            return false;
    }
    return true;
}

} // namespace platform::windows1252
