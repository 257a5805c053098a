/*
 * Parses and formats GUIDs as text: 32 hex digits grouped 8-4-4-4-12, with the braces optional on
 * input and always present, upper-case, on output. parse reads the digits as one stream of 16
 * bytes and then assembles data1 to data3 from them most significant byte first, so each text
 * group maps directly onto its field.
 */
#include "platform/com/Guid.h"

namespace platform::com {

namespace {

// Returns -1 for any character that is not a hex digit, which makes parse reject it.
int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

std::optional<Guid> Guid::parse(QStringView text)
{
    text = text.trimmed();
    // After trimming, 38 characters means the braced form; it must open and close with braces and
    // is cut down to the inner 36.
    if (text.size() == 38) {
        if (text.front() != u'{' || text.back() != u'}')
            return std::nullopt;
        text = text.mid(1, 36);
    }
    if (text.size() != 36)
        return std::nullopt;

    // Group lengths 8-4-4-4-12; the digits are read as one stream of 32.
    std::array<std::uint8_t, 16> bytes{};
    int digit = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // These are the hyphen positions in the 36-character form.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != u'-')
                return std::nullopt;
            continue;
        }
        const int value = hexValue(text[i]);
        if (value < 0)
            return std::nullopt;
        // Two digits fill each byte, high nibble first: "4E" gives 4, then 4 × 16 + 14 = 0x4E.
        bytes[digit / 2] = static_cast<std::uint8_t>(bytes[digit / 2] * 16 + value);
        ++digit;
    }

    Guid guid;
    // The text "12345678-..." gives a data1 of 0x12345678.
    guid.data1 = (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) |
                 (std::uint32_t(bytes[2]) << 8) | bytes[3];
    guid.data2 = static_cast<std::uint16_t>((bytes[4] << 8) | bytes[5]);
    guid.data3 = static_cast<std::uint16_t>((bytes[6] << 8) | bytes[7]);
    for (int i = 0; i < 8; ++i)
        guid.data4[i] = bytes[8 + i];
    return guid;
}

QString Guid::toString() const
{
    auto hex = [](std::uint64_t value, int width) {
        return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
    };
    // The first two bytes of data4 form the fourth group; the remaining six form the last.
    QString text = QStringLiteral("{") + hex(data1, 8) + u'-' + hex(data2, 4) + u'-' + hex(data3, 4) + u'-' +
                   hex(data4[0], 2) + hex(data4[1], 2) + u'-';
    for (int i = 2; i < 8; ++i)
        text += hex(data4[i], 2);
    text += u'}';
    return text;
}

} // namespace platform::com
