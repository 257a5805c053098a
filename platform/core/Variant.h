#pragma once

#include <QMetaType>
#include <QVariant>
#include <cstdint>

namespace platform {

// An OLE colour: an RGB value 0x00BBGGRR, or a system colour when the top bit
// is set (0x800000nn names system colour nn). Kept as its own type so that a
// Variant can tell a colour from a plain 32-bit number.
struct OleColor {
    std::uint32_t value = 0;

    constexpr OleColor() = default;
    constexpr explicit OleColor(std::uint32_t v) : value(v) {}
    friend constexpr bool operator==(OleColor a, OleColor b) { return a.value == b.value; }
};

// The runtime's variant value. Typed payloads: bool, qint16 (Integer),
// qint32 (Long), float (Single), double, QString, OleColor, QFont, QImage
// (picture); an invalid QVariant is Empty.
using Variant = QVariant;

} // namespace platform

Q_DECLARE_METATYPE(platform::OleColor)
