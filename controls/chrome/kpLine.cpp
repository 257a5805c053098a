#include "controls/chrome/kpLine.h"

#include "platform/core/Rounding.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/services/Services.h"

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;

namespace {

// These three colours are what a control shows before any saved or host value replaces them. They
// are not the defaults that storedSettings writes.
constexpr OleColor kDesignTop{0xACD0D7};
constexpr OleColor kDesignSecond{0xF6F8F8};
constexpr OleColor kDesignBackground{0x80000010};
// The style each line stores when no value is saved.
constexpr qint16 kSolid = 1;

} // namespace

// The text is built once, on the first call, and every instance shares it; initProperties shows it
// in a message box.
const QString& kpLine::newInstanceMessage()
{
    static const QString text = QStringLiteral("kpLine\r\nA separator line of the kpControls4 library.");
    return text;
}

platform::com::Ref<platform::com::Object> kpLine::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpLine));
}

// The extent is set last, after the parts and members exist, because a change of extent runs the
// layout on both lines.
kpLine::kpLine() : LibraryControl(kEventInterfaceId)
{
    UserControl::setBackColor(kDesignBackground);
    Line2.setBorderColor(kDesignSecond);
    Line1.setBorderColor(kDesignTop);
    addPart(&Line2);
    addPart(&Line1);
    declareMembers();
    setExtent(kDesignWidth, kDesignHeight);
}

kpLine::~kpLine() = default;

void kpLine::declareMembers()
{
    auto& m = members();
    m = platform::com::DispatchMap(QStringLiteral("_kpLine"), kDefaultInterfaceId);
    const QString colourDescription = QStringLiteral("Returns/sets the color of an object's border.");
    const QString styleDescription = QStringLiteral("Returns/sets the border style for an object.");
    // Both colour properties share one getter and setter shape; the captured line number picks the
    // part, so each id must stay paired with its line.
    for (const auto& [id, line] : {std::pair{idBorderColor1, 1}, std::pair{idBorderColor2, 2}}) {
        m.property(
            QStringLiteral("BorderColor%1").arg(line), id, ValueType::Color,
            [this, line] { return Variant::fromValue(borderColor(line)); },
            [this, line](const Variant& v) { setBorderColor(line, platform::toOleColor(v)); }, colourDescription);
    }
    // The raw Variant goes to setBorderStyle so that the conversion, and any error it throws,
    // happens there.
    for (const auto& [id, line] : {std::pair{idBorderStyle1, 1}, std::pair{idBorderStyle2, 2}}) {
        m.property(
            QStringLiteral("BorderStyle%1").arg(line), id, ValueType::Long,
            [this, line] { return Variant(qint32(borderStyle(line))); },
            [this, line](const Variant& v) { setBorderStyle(line, v); }, styleDescription);
    }
    m.readOnly(QStringLiteral("hwnd"), idHwnd, ValueType::Long, [this] { return Variant(qint32(hwnd())); },
               QStringLiteral("Returns a handle (from Microsoft Windows) to an object's window."));
}

void kpLine::setBorderColor(int line, OleColor color)
{
    lineOf(line).setBorderColor(color);
    notifyChanged(QStringLiteral("BorderColor%1").arg(line));
}

// If the conversion or the part rejects the style, the throw skips notifyChanged.
void kpLine::setBorderStyle(int line, const Variant& style)
{
    lineOf(line).setBorderStyle(platform::toInteger(style));
    notifyChanged(QStringLiteral("BorderStyle%1").arg(line));
}

platform::forms::WindowHandle kpLine::hwnd()
{
    return platform::forms::handleOf(window());
}

// ---- Stored settings ----------------------------------------------------------

std::vector<StoredSetting> kpLine::storedSettings()
{
    // Loaders write the part directly through lineOf and notify nothing, unlike setBorderColor.
    auto colour = [this](int line, std::uint32_t byDefault) -> StoredSetting {
        const Variant value = Variant::fromValue(OleColor(byDefault));
        return {QStringLiteral("BorderColor%1").arg(line), [value] { return value; }, value,
                [this, line](const Variant& v) { lineOf(line).setBorderColor(platform::toOleColor(v)); },
                [this, line] { return Variant::fromValue(borderColor(line)); }};
    };
    // The reader narrows the style to 16 bits, the same type as kSolid.
    auto style = [this](int line) -> StoredSetting {
        return {QStringLiteral("BorderStyle%1").arg(line), [] { return Variant(kSolid); }, Variant(kSolid),
                [this, line](const Variant& v) { lineOf(line).setBorderStyle(platform::toInteger(v)); },
                [this, line] { return Variant(qint16(borderStyle(line))); }};
    };
    return {colour(1, 0xF6F8F8), colour(2, 0x80000010), style(1), style(2)};
}

void kpLine::initProperties()
{
    platform::messageBox(newInstanceMessage());
}

// ---- Layout ---------------------------------------------------------------------

void kpLine::resize()
{
    layout();
}

void kpLine::layout()
{
    // Two pixels whatever the host asks; a change runs this layout again at once.
    setExtent(extentWidth(), 2 * platform::TwipsPerPixel::y());
    // The width in pixels, unrounded: rounded half to even it is the
    // window's width, so each line runs up to the edge and covers the last
    // pixel column.
    const auto x2 = static_cast<float>(extentWidth() / platform::TwipsPerPixel::x());
    // For example, 7140 twips at 15 twips per pixel gives x2 = 476, so each line runs from 0 to
    // 476.
    const int end = static_cast<int>(platform::roundHalfEven(x2));
    // Line1 takes pixel row 0 and Line2 row 1, the two rows of the height set above.
    Line1.setEnds(0, 0, end, 0);
    Line2.setEnds(0, 1, end, 1);
}

} // namespace kpcontrols
