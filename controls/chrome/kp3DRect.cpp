/*
 * Implements the framed rectangle: four Line parts are its edges, and the control's own back
 * colour is its face. The constructor gives them the design colours, registers the parts and the
 * dispatch members, and sets the design extent. The property setters reach a line through edgeLine
 * and then notify the host. The stored-settings table writes the same lines and face with no
 * notification. layout, run on each resize, stretches every line along its side.
 */
#include "controls/chrome/kp3DRect.h"

#include "platform/core/VariantConvert.h"

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;

namespace {

constexpr OleColor kDesignFace{0xF5F5F5};
constexpr OleColor kDesignLight{0xFFFFFF};
constexpr OleColor kDesignShade{0xE0E0E0};
// Defaults recorded in the stored-settings table for the edges and the face; they are not the
// design colours the constructor applies.
constexpr std::uint32_t kDefaultEdge = 0x80000008;
constexpr std::uint32_t kDefaultFace = 0x8000000F;

} // namespace

platform::com::Ref<platform::com::Object> kp3DRect::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kp3DRect));
}

kp3DRect::kp3DRect() : LibraryControl(kEventInterfaceId)
{
    UserControl::setBackColor(kDesignFace);
    Line3.setBorderColor(kDesignShade);
    Line4.setBorderColor(kDesignShade);
    Line1.setBorderColor(kDesignLight);
    Line2.setBorderColor(kDesignLight);
    for (platform::forms::InnerPart* part : std::initializer_list<platform::forms::InnerPart*>{&Line3, &Line4, &Line1, &Line2})
        addPart(part);
    // The member lambdas capture this, so they act on this instance only.
    declareMembers();
    // The design extent, 4650 x 1500 in the host's units.
    setExtent(kDesignWidth, kDesignHeight);
}

kp3DRect::~kp3DRect() = default;

// Edge numbers other than 1, 2 and 3, including 0, 5 and negatives, all give Line4, the right
// edge.
platform::forms::Line& kp3DRect::edgeLine(int edge)
{
    switch (edge) {
    case 1: return Line1;
    case 2: return Line2;
    case 3: return Line3;
    default: return Line4;
    }
}

const platform::forms::Line& kp3DRect::edgeLine(int edge) const
{
    // Reuses the non-const overload; it only returns a reference, so nothing is changed through
    // the cast.
    return const_cast<kp3DRect*>(this)->edgeLine(edge);
}

void kp3DRect::declareMembers()
{
    auto& m = members();
    // The map is replaced whole, so members() holds exactly the five properties declared below.
    m = platform::com::DispatchMap(QStringLiteral("_kp3DRect"), kDefaultInterfaceId);
    const QString edgeDescription = QStringLiteral("Returns/sets the color of an object's border.");
    // The ids run backwards: Color1 has the highest (0x68030004) and Color4 the lowest above
    // BackColor.
    const std::pair<platform::com::MemberId, int> edges[] = {{idColor1, 1}, {idColor2, 2}, {idColor3, 3}, {idColor4, 4}};
    for (const auto& [id, edge] : edges) {
        m.property(
            QStringLiteral("Color%1").arg(edge), id, ValueType::Color,
            [this, edge] { return Variant::fromValue(color(edge)); },
            [this, edge](const Variant& v) { setColor(edge, platform::toOleColor(v)); }, edgeDescription);
    }
    m.property(QStringLiteral("BackColor"), idBackColor, ValueType::Color,
               [this] { return Variant::fromValue(backColor()); },
               [this](const Variant& v) { setBackColor(platform::toOleColor(v)); },
               QStringLiteral("Returns/sets the background color used to display text and graphics in an object."));
}

// The notified name follows the edge number, so edge 3 raises "Color3".
void kp3DRect::setColor(int edge, OleColor color)
{
    edgeLine(edge).setBorderColor(color);
    notifyChanged(QStringLiteral("Color%1").arg(edge));
}

void kp3DRect::setBackColor(OleColor color)
{
    UserControl::setBackColor(color);
    notifyChanged(QStringLiteral("BackColor"));
}

// ---- Stored settings ----------------------------------------------------------

std::vector<StoredSetting> kp3DRect::storedSettings()
{
    const Variant edgeDefault = Variant::fromValue(OleColor(kDefaultEdge));
    const Variant faceDefault = Variant::fromValue(OleColor(kDefaultFace));
    std::vector<StoredSetting> table;
    // Each entry holds the name, a default getter, the default value, a loader and a saver. The
    // loader sets the line directly, without the notifyChanged that setColor adds.
    for (int edge = 1; edge <= 4; ++edge) {
        table.push_back({QStringLiteral("Color%1").arg(edge), [edgeDefault] { return edgeDefault; }, edgeDefault,
                         [this, edge](const Variant& v) { edgeLine(edge).setBorderColor(platform::toOleColor(v)); },
                         [this, edge] { return Variant::fromValue(color(edge)); }});
    }
    // The face loads through UserControl::setBackColor, skipping this class's notifying
    // setBackColor.
    table.push_back({QStringLiteral("BackColor"), [faceDefault] { return faceDefault; }, faceDefault,
                     [this](const Variant& v) { UserControl::setBackColor(platform::toOleColor(v)); },
                     [this] { return Variant::fromValue(backColor()); }});
    return table;
}

// ---- Layout ---------------------------------------------------------------------

void kp3DRect::resize()
{
    layout();
}

void kp3DRect::layout()
{
    // Both sizes are in pixels. For w = 100, Line4 sits at x = 99 and Line3 at y = h - 1, the last
    // column and row inside the control.
    const int w = widthInPixels();
    const int h = heightInPixels();
    // Each edge covers its whole side; the ends at x = w and y = h lie one
    // pixel outside, where the line stops short of them.
    runSuppressingErrors({
        [&] { Line1.setEnds(0, 0, 0, h); },
        [&] { Line2.setEnds(0, 0, w, 0); },
        [&] { Line3.setEnds(0, h - 1, w, h - 1); },
        [&] { Line4.setEnds(w - 1, 0, w - 1, h); },
    });
}

} // namespace kpcontrols
