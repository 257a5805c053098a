#pragma once

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform::com {

// A 128-bit globally unique identifier in the field layout the component
// layer uses everywhere (class, interface, library and type identifiers).
// Text form: "{8-4-4-4-12}" hex digits, braces optional when parsing,
// upper case when formatting.
struct Guid {
    std::uint32_t data1 = 0;
    std::uint16_t data2 = 0;
    std::uint16_t data3 = 0;
    std::array<std::uint8_t, 8> data4{};

    // Parses the text form; nothing for anything else.
    static std::optional<Guid> parse(QStringView text);
    static std::optional<Guid> parse(const QString& text) { return parse(QStringView(text)); }

    // Compile-time form for identifiers written in tables; a malformed
    // literal fails to compile when used in a constant expression.
    static consteval Guid literal(const char* text);

    QString toString() const;
    bool isNull() const { return *this == Guid(); }

    friend bool operator==(const Guid&, const Guid&) = default;
    friend auto operator<=>(const Guid&, const Guid&) = default;
};

inline size_t qHash(const Guid& guid, size_t seed = 0) noexcept
{
    return qHashMulti(seed, guid.data1, guid.data2, guid.data3,
                      qHashBits(guid.data4.data(), guid.data4.size()));
}

namespace detail {
constexpr int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    throw "not a hex digit";
}
constexpr std::uint64_t hexField(const char* text, int from, int count)
{
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value * 16 + static_cast<std::uint64_t>(hexDigit(text[from + i]));
    return value;
}
} // namespace detail

consteval Guid Guid::literal(const char* text)
{
    // Only the braced form is accepted, so table rows read like the text form.
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' ||
        text[37] != '}' || text[38] != '\0')
        throw "malformed GUID literal";
    auto hex = [text](int from, int count) constexpr
    {
        return detail::hexField(text, from, count);
    };
    Guid guid;
    guid.data1 = static_cast<std::uint32_t>(hex(1, 8));
    guid.data2 = static_cast<std::uint16_t>(hex(10, 4));
    guid.data3 = static_cast<std::uint16_t>(hex(15, 4));
    guid.data4[0] = static_cast<std::uint8_t>(hex(20, 2));
    guid.data4[1] = static_cast<std::uint8_t>(hex(22, 2));
    for (int i = 0; i < 6; ++i)
        guid.data4[2 + i] = static_cast<std::uint8_t>(hex(25 + 2 * i, 2));
    return guid;
}

} // namespace platform::com

template <> struct std::hash<platform::com::Guid> {
    size_t operator()(const platform::com::Guid& guid) const noexcept { return platform::com::qHash(guid); }
};
