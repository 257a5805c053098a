/*
 * Implements a gradient strip with a caption. A PictureBox, bgMain, holds the gradient and has the
 * label lblCaption placed inside it. Color1, Color2 and Angle live in members, and each change
 * repaints through RepaintGradient, which builds a new clsGrad, gives it the three values and
 * draws into bgMain. The caption's settings live in the label itself and repaint nothing. layout
 * keeps the height at least two pixels, sizes the box, centres the label vertically and repaints.
 */
#include "controls/chrome/kpGradLine.h"

#include "controls/chrome/GradientRect.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/PictureBoxTarget.h"

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;

namespace {

// The control's own back colour, which shows wherever bgMain does not reach.
constexpr OleColor kWhite{0xFFFFFF};
constexpr OleColor kWindowColor{0x80000005};
// The label's starting fore colour; the stored ForeColor default is the same number.
constexpr OleColor kButtonTextColor{0x80000012};
// The caption's x inside bgMain, in pixels, set again at every layout.
constexpr int kCaptionLeft = 3;
// The least height the strip keeps, in twips: 30, two pixels at 15 twips
// per pixel (30 whatever the screen).
constexpr double kLeastHeightTwips = 30;

} // namespace

platform::com::Ref<platform::com::Object> kpGradLine::create()
{
    return platform::com::Ref<platform::com::Object>(new kpGradLine);
}

kpGradLine::kpGradLine() : LibraryControl(kEventInterfaceId)
{
    UserControl::setBackColor(kWhite);

    bgMain = new platform::forms::PictureBox(QStringLiteral("bgMain"), surface());
    bgMain->setBackColor(kWindowColor);
    // The label is a part of the box, so layout centres it against the box's height rather than
    // the control's.
    bgMain->addPart(&lblCaption);

    // AutoSize makes the label's height follow its font, the height layout reads when centring it.
    // No word wrap keeps the caption to one line.
    lblCaption.setAutoSize(true);
    lblCaption.setWordWrap(false);
    lblCaption.setBackStyle(platform::forms::Label::Transparent);
    lblCaption.setAlignment(platform::forms::Label::LeftJustify);
    lblCaption.setForeColor(kButtonTextColor);

    declareMembers();
    setExtent(kDesignWidth, kDesignHeight);
}

kpGradLine::~kpGradLine() = default;

void kpGradLine::declareMembers()
{
    auto& m = members();
    // The map is rebuilt from nothing; the getters and setters capture this, so they act on this
    // instance only.
    m = platform::com::DispatchMap(QStringLiteral("_kpGradLine"), kDefaultInterfaceId);
    m.property(QStringLiteral("Color1"), idColor1, ValueType::Color, [this] { return Variant::fromValue(color1()); },
               [this](const Variant& v) { setColor1(platform::toOleColor(v)); });
    m.property(QStringLiteral("Color2"), idColor2, ValueType::Color, [this] { return Variant::fromValue(color2()); },
               [this](const Variant& v) { setColor2(platform::toOleColor(v)); });
    m.property(QStringLiteral("Angle"), idAngle, ValueType::Integer, [this] { return Variant(angle()); },
               [this](const Variant& v) { setAngle(platform::toInteger(v)); });
    // Read back as a 16-bit integer; the value written is passed to the label with no range check.
    m.property(QStringLiteral("Alignment"), idAlignment, ValueType::Integer,
               [this] { return Variant(qint16(alignment())); },
               [this](const Variant& v) { setAlignment(platform::toInteger(v)); });
    m.property(QStringLiteral("Caption"), idCaption, ValueType::String, [this] { return Variant(caption()); },
               [this](const Variant& v) { setCaption(platform::toText(v)); });
    m.property(QStringLiteral("Font"), idFont, ValueType::Font, [this] { return Variant(font()); },
               [this](const Variant& v) { setFont(platform::toFont(v)); });
    m.property(QStringLiteral("ForeColor"), idForeColor, ValueType::Color,
               [this] { return Variant::fromValue(foreColor()); },
               [this](const Variant& v) { setForeColor(platform::toOleColor(v)); });
}

// ---- Properties ---------------------------------------------------------------

void kpGradLine::setColor1(OleColor color)
{
    // Each of the three gradient setters stores, notifies, then repaints at once, so setting all
    // three paints three times.
    m_color1 = color;
    notifyChanged(QStringLiteral("Color1"));
    RepaintGradient();
}

void kpGradLine::setColor2(OleColor color)
{
    m_color2 = color;
    notifyChanged(QStringLiteral("Color2"));
    RepaintGradient();
}

void kpGradLine::setAngle(qint16 degrees)
{
    m_angle = degrees;
    notifyChanged(QStringLiteral("Angle"));
    RepaintGradient();
}

// The caption's text, alignment, font and colour change the label alone: it
// is drawn again over the picture box's kept gradient, which stays as it was.
void kpGradLine::setAlignment(int alignment)
{
    lblCaption.setAlignment(alignment);
    notifyChanged(QStringLiteral("Alignment"));
}

void kpGradLine::setCaption(const QString& caption)
{
    lblCaption.setCaption(caption);
    notifyChanged(QStringLiteral("Caption"));
}

void kpGradLine::setFont(const QFont& font)
{
    lblCaption.setFont(font);
    notifyChanged(QStringLiteral("Font"));
}

void kpGradLine::setForeColor(OleColor color)
{
    lblCaption.setForeColor(color);
    notifyChanged(QStringLiteral("ForeColor"));
}

// ---- Stored settings ----------------------------------------------------------

std::vector<StoredSetting> kpGradLine::storedSettings()
{
    // fixed turns a value into a getter that always returns it; colour wraps a number as an
    // OleColor variant.
    auto fixed = [](Variant v) { return [v] { return v; }; };
    auto colour = [](std::uint32_t v) { return Variant::fromValue(OleColor(v)); };
    // Each entry holds the name, a default getter, the default value, a loader and a saver.
    // Loaders write members or the label directly, with no notifyChanged and no RepaintGradient,
    // so a loaded gradient shows at the next layout or show. Font's default comes from ambientFont
    // both when the table is built and each time its getter runs.
    return {
        {QStringLiteral("Color1"), fixed(colour(0)), colour(0),
         [this](const Variant& v) { m_color1 = platform::toOleColor(v); },
         [this] { return Variant::fromValue(m_color1); }},
        {QStringLiteral("Color2"), fixed(colour(0xFFFFFF)), colour(0xFFFFFF),
         [this](const Variant& v) { m_color2 = platform::toOleColor(v); },
         [this] { return Variant::fromValue(m_color2); }},
        {QStringLiteral("Angle"), fixed(Variant(qint16(1))), Variant(qint16(1)),
         [this](const Variant& v) { m_angle = platform::toInteger(v); }, [this] { return Variant(m_angle); }},
        {QStringLiteral("Alignment"), fixed(Variant(qint16(0))), Variant(qint16(0)),
         [this](const Variant& v) { lblCaption.setAlignment(platform::toInteger(v)); },
         [this] { return Variant(qint16(alignment())); }},
        {QStringLiteral("Caption"), fixed(Variant(QString())), Variant(QString()),
         [this](const Variant& v) { lblCaption.setCaption(platform::toText(v)); },
         [this] { return Variant(caption()); }},
        {QStringLiteral("Font"), [this] { return Variant(ambientFont()); }, Variant(ambientFont()),
         [this](const Variant& v) { lblCaption.setFont(platform::toFont(v)); }, [this] { return Variant(font()); }},
        {QStringLiteral("ForeColor"), fixed(colour(0x80000012)), colour(0x80000012),
         [this](const Variant& v) { lblCaption.setForeColor(platform::toOleColor(v)); },
         [this] { return Variant::fromValue(foreColor()); }},
    };
}

// The three values match the stored defaults: Color1 0, Color2 0xFFFFFF and Angle 1.
void kpGradLine::initProperties()
{
    // Nothing is painted here: the first layout paints a black-to-white
    // gradient at 1 degree.
    m_color2 = kWhite;
    m_color1 = OleColor(0);
    m_angle = 1;
}

// ---- Layout and painting ------------------------------------------------------

void kpGradLine::resize()
{
    layout();
}

void kpGradLine::show()
{
    // Repaints without laying out, so the box keeps its current size and place.
    RepaintGradient();
}

void kpGradLine::layout()
{
    // A height under two pixels, zero included, is set back to 30 twips with the width kept; this
    // happens before w and h are read.
    if (heightInPixels() < 2)
        setExtent(extentWidth(), kLeastHeightTwips);
    const int w = widthInPixels();
    const int h = heightInPixels();
    // The box's first row lies above the control and is cut off; the
    // control's last row stays uncovered, a white line under the gradient.
    bgMain->setGeometry(0, -1, w, h);
    // Half the room left over above the label. A box 20 high with a label 13 high gives 3.5, which
    // roundHalfEven makes 4; with a label 15 high, 2.5 becomes 2.
    const float top = static_cast<float>(bgMain->height() - lblCaption.height()) / 2.0f;
    lblCaption.move(kCaptionLeft, static_cast<int>(platform::roundHalfEven(top)));
    RepaintGradient();
}

void kpGradLine::RepaintGradient()
{
    // Any std::exception from building, drawing or refreshing ends the repaint at that step.
    try {
        // A new painter each time; the Ref holds it only for this call.
        const auto painter = platform::com::Ref<clsGrad>(new clsGrad);
        // Colour values with the top bit set, such as kWindowColor's, become negative once cast to
        // qint32.
        painter->setColor1(static_cast<qint32>(m_color1.value));
        painter->setColor2(static_cast<qint32>(m_color2.value));
        painter->setAngle(static_cast<float>(m_angle));
        const auto target = platform::forms::PictureBoxTarget::create(*bgMain);
        painter->Draw(target.get());
        // Counts draws that returned. It is bumped before refresh, so a refresh that throws is
        // still counted.
        ++m_repaints;
        bgMain->refresh();
    } catch (const std::exception&) {
        // The painter reports its own failures; nothing reaches the host.
    }
}

} // namespace kpcontrols
