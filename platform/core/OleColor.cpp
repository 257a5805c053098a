/*
 * Keeps one process-wide table of the 31 system colours, filled from the grey default scheme on
 * first use and then read and overridden entry by entry through SystemColors. resolveColor and
 * toQColor turn an OLE colour into 0x00BBGGRR or a QColor, and send a colour with the high bit set
 * through the current table, so an override shows the next time that colour is resolved.
 * ScopedSystemColor saves one entry when it is built and writes it back in its destructor.
 */
#include "platform/core/OleColor.h"

#include "platform/core/RuntimeError.h"

namespace platform {

namespace {

// Packs the triple as 0x00BBGGRR at compile time, so the table below reads as plain red, green and
// blue values.
constexpr std::uint32_t rgb(int red, int green, int blue)
{
    return rgbOleColor(red, green, blue).value;
}

// The classic grey desktop scheme; its button face is RGB 212, 208, 200.
constexpr std::array<std::uint32_t, kSystemColorCount> kDefaults = {
    rgb(212, 208, 200), // ScrollBar
    rgb(58, 110, 165),  // Desktop
    rgb(10, 36, 106),   // ActiveCaption
    rgb(128, 128, 128), // InactiveCaption
    rgb(212, 208, 200), // Menu
    rgb(255, 255, 255), // Window
    rgb(0, 0, 0),       // WindowFrame
    rgb(0, 0, 0),       // MenuText
    rgb(0, 0, 0),       // WindowText
    rgb(255, 255, 255), // CaptionText
    rgb(212, 208, 200), // ActiveBorder
    rgb(212, 208, 200), // InactiveBorder
    rgb(128, 128, 128), // AppWorkspace
    rgb(10, 36, 106),   // Highlight
    rgb(255, 255, 255), // HighlightText
    rgb(212, 208, 200), // ButtonFace
    rgb(128, 128, 128), // ButtonShadow
    rgb(128, 128, 128), // GrayText
    rgb(0, 0, 0),       // ButtonText
    rgb(212, 208, 200), // InactiveCaptionText
    rgb(255, 255, 255), // ButtonHighlight
    rgb(64, 64, 64),    // DarkShadow3D
    rgb(212, 208, 200), // Light3D
    rgb(0, 0, 0),       // InfoText
    rgb(255, 255, 225), // InfoBackground
    rgb(0, 0, 0),       // 25, unused
    rgb(0, 0, 128),     // HotLight
    rgb(166, 202, 240), // GradientActiveCaption
    rgb(192, 192, 192), // GradientInactiveCaption
    rgb(49, 106, 197),  // MenuHighlight
    rgb(236, 233, 216), // MenuBar
};

std::array<std::uint32_t, kSystemColorCount>& table()
{
    // A function-local static, so every caller shares this one array, copied from kDefaults on the
    // first call.
    static std::array<std::uint32_t, kSystemColorCount> colors = kDefaults;
    return colors;
}

int checkedIndex(SystemColor index)
{
    const int i = static_cast<int>(index);
    if (i < 0 || i >= kSystemColorCount)
        throw RuntimeError(RuntimeError::InvalidPropertyValue);
    return i;
}

} // namespace

std::uint32_t SystemColors::get(SystemColor index)
{
    return table()[checkedIndex(index)];
}

void SystemColors::set(SystemColor index, std::uint32_t rgb)
{
    // Only the low 24 bits are stored, so an entry never carries the system-colour bit.
    table()[checkedIndex(index)] = rgb & 0xFFFFFFu;
}

void SystemColors::resetToDefaults()
{
    table() = kDefaults;
}

std::uint32_t SystemColors::defaultValue(SystemColor index)
{
    // Reads kDefaults, not the table, so overrides do not change what it returns.
    return kDefaults[checkedIndex(index)];
}

ScopedSystemColor::ScopedSystemColor(SystemColor index, std::uint32_t rgb)
    : m_index(index), m_previous(SystemColors::get(index))
{
    SystemColors::set(index, rgb);
}

ScopedSystemColor::~ScopedSystemColor()
{
    SystemColors::set(m_index, m_previous);
}

std::uint32_t resolveColor(OleColor color)
{
    if (!isSystemColor(color))
        return color.value & 0xFFFFFFu;
    // Clearing the high bit leaves the index: 0x8000000F gives 15, the button face, which is
    // 0x00C8D0D4 by default.
    const std::uint32_t index = color.value & 0x7FFFFFFFu;
    if (index >= static_cast<std::uint32_t>(kSystemColorCount))
        throw RuntimeError(RuntimeError::InvalidPropertyValue);
    return table()[index];
}

QColor toQColor(OleColor color)
{
    const std::uint32_t value = resolveColor(color);
    // Unpacks 0x00BBGGRR; the default button face 0x00C8D0D4 gives red 212, green 208 and blue
    // 200.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

OleColor fromQColor(const QColor& color)
{
    return rgbOleColor(color.red(), color.green(), color.blue());
}

} // namespace platform
