#pragma once

#include "platform/core/Variant.h"

#include <QColor>
#include <array>
#include <cstdint>

namespace platform {

// Indexes of the system's display colours. An OLE colour 0x80000000 + n names
// colour n; it is resolved to the current system colour when painted.
enum class SystemColor : int {
    ScrollBar = 0,
    Desktop = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBackground = 24,
    // 25 is not used by the system; it resolves like any other entry.
    HotLight = 26,
    GradientActiveCaption = 27,
    GradientInactiveCaption = 28,
    MenuHighlight = 29,
    MenuBar = 30,
};

inline constexpr int kSystemColorCount = 31;

// The OLE colour that names a system colour, e.g. 0x8000000F for the button face.
constexpr OleColor systemOleColor(SystemColor index)
{
    return OleColor(0x80000000u | static_cast<std::uint32_t>(index));
}

// An OLE colour from red, green and blue: 0x00BBGGRR.
constexpr OleColor rgbOleColor(int red, int green, int blue)
{
    return OleColor(static_cast<std::uint32_t>(red & 0xFF) | static_cast<std::uint32_t>(green & 0xFF) << 8 |
                    static_cast<std::uint32_t>(blue & 0xFF) << 16);
}

constexpr bool isSystemColor(OleColor color)
{
    return (color.value & 0x80000000u) != 0;
}

// The system-colour table. It is fixed (the same on every machine, so that
// drawings and tests do not depend on the desktop theme) and can be overridden
// entry by entry; values are 0x00BBGGRR.
class SystemColors {
public:
    static std::uint32_t get(SystemColor index);
    static void set(SystemColor index, std::uint32_t rgb);
    static void resetToDefaults();
    static std::uint32_t defaultValue(SystemColor index);
};

// Overrides one system colour for the life of the object (tests, themes) and
// puts the previous value back afterwards.
class ScopedSystemColor {
public:
    ScopedSystemColor(SystemColor index, std::uint32_t rgb);
    ~ScopedSystemColor();
    ScopedSystemColor(const ScopedSystemColor&) = delete;
    ScopedSystemColor& operator=(const ScopedSystemColor&) = delete;

private:
    SystemColor m_index;
    std::uint32_t m_previous;
};

// Resolves an OLE colour to 0x00BBGGRR: a system colour through the table,
// anything else by its low 24 bits. A system colour whose index names no
// entry raises RuntimeError 380 (invalid property value).
std::uint32_t resolveColor(OleColor color);

// The resolved colour as a QColor, opaque.
QColor toQColor(OleColor color);

// The OLE colour of a QColor's red, green and blue (alpha is dropped).
OleColor fromQColor(const QColor& color);

} // namespace platform
