/*
 * Builds a toolbar button from inner parts: an icon, a caption label, a border shape, two white
 * lines, a disabled icon, and a hand picture. The surface, the caption and the icon share one set
 * of mouse handlers, so the whole face acts as one button, and the look overrides set the
 * background to the normal, hover or down colour. Public setters change the parts or the stored
 * colours and notify the host, while stored settings are applied to the parts directly. Enabled
 * swaps the caption colour, the icon and the background, and the layout puts the caption right of
 * the icon or centres it.
 */
#include "controls/chrome/kpToolButton.h"

#include "controls/library/DesignedFont.h"
#include "controls/library/HandPicture.h"
#include "platform/core/Rounding.h"
#include "platform/core/VariantConvert.h"

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;

namespace {

// White for the two line parts.
constexpr OleColor kWhite{0xFFFFFF};
// Grey for the caption and the border in their designed state.
constexpr OleColor kGrey{0x808080};
// Designed surface colour, the same as the BgColorNormal default, so a new button first looks like
// its normal state.
constexpr OleColor kDesignedBackground{0xF5F5F5};
// The icon's designed place and box; the caption keeps 3 pixels from it.
constexpr int kIconLeft = 5;
constexpr int kIconTop = 5;
// While the icon keeps this width at left 5, the layout places the caption at 5 + 55 + 3 = 63 when
// the button is wider than that.
constexpr int kIconBoxWidth = 55;
constexpr int kIconBoxHeight = 48;
constexpr int kCaptionGap = 3;

} // namespace

kpToolButton::kpToolButton() : LibraryControl(kEventInterfaceId)
{
    // The designed state of the surface and the inner parts; a new
    // instance keeps it for everything InitProperties does not set.
    UserControl::setBackColor(kDesignedBackground);

    designHoverTimer(timerMouse);

    // ll runs straight down from the origin and lr straight across; both are white.
    ll.setBorderColor(kWhite);
    ll.setEnds(0, 0, 0, 1024);
    lr.setBorderColor(kWhite);
    lr.setEnds(0, 0, 1024, 0);

    // Grey, style 1, width 1 and a transparent back match the stored defaults for BorderColor,
    // BorderStyle and BorderWidth.
    shpBorder.setBorderColor(kGrey);
    shpBorder.setBorderStyle(1);
    shpBorder.setBorderWidth(1);
    shpBorder.setBackStyle(0);

    imgHand.setVisible(false);
    imgHand.setPicture(handPicture());

    // The disabled icon starts hidden and has no size; disabling the button moves it to the icon's
    // place.
    imgIcon2.setVisible(false);
    imgIcon2.move(98, 112, 0, 0);

    // Designed caption: grey, transparent and auto-sized, at 62, 19 until the first layout.
    lblCaption.move(62, 19);
    lblCaption.setBackStyle(platform::forms::Label::Transparent);
    lblCaption.setForeColor(kGrey);
    lblCaption.setFont(designedFont());
    lblCaption.setAutoSize(true);
    lblCaption.setCaption(QStringLiteral("kpToolButton"));
    keepFontIn(lblCaption);

    // The icon box keeps this left and top throughout; the layout reads its right edge.
    imgIcon.move(kIconLeft, kIconTop, kIconBoxWidth, kIconBoxHeight);

    for (platform::forms::InnerPart* part : std::initializer_list<platform::forms::InnerPart*>{
             &ll, &lr, &shpBorder, &imgHand, &imgIcon2, &lblCaption, &imgIcon})
        addPart(part);

    // One handler each for down, move and up, shared by the surface, the caption and the icon, so
    // a press on any of them counts as the same press.
    auto pressed = [this](const platform::forms::MouseArgs&) { showPressed(); };
    auto moved = [this](const platform::forms::MouseArgs&) { startHover(); };
    auto released = [this](const platform::forms::MouseArgs&) { endPress(); };
    for (platform::forms::MouseHandlers* handlers : {&surfaceHandlers(), &lblCaption.handlers(), &imgIcon.handlers()}) {
        handlers->mouseDown = pressed;
        handlers->mouseMove = moved;
        handlers->mouseUp = released;
    }
    // The disabled icon only ends a press; it neither starts one nor starts a hover.
    imgIcon2.handlers().mouseUp = released;

    declareMembers();
}

kpToolButton::~kpToolButton() = default;

// Factory for the class, handed out through its Control base.
platform::com::Ref<platform::com::Object> kpToolButton::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpToolButton));
}

void kpToolButton::declareMembers()
{
    using platform::toBoolean;
    using platform::toInteger;
    using platform::toOleColor;
    auto& m = members();
    // Replaces any earlier map; the font attribute members come from declareFontProperty, and each
    // put goes through a public setter.
    m = platform::com::DispatchMap(QStringLiteral("_kpToolButton"), kDefaultInterfaceId);
    m.property(QStringLiteral("Picture"), idPicture, ValueType::Picture, [this] { return Variant(picture()); },
               [this](const Variant& v) { setPicture(platform::toPicture(v)); });
    m.property(QStringLiteral("Alignment"), idAlignment, ValueType::Integer,
               [this] { return Variant(qint16(alignment())); },
               [this](const Variant& v) { setAlignment(toInteger(v)); });
    m.property(QStringLiteral("BackColor"), idBackColor, ValueType::Color,
               [this] { return Variant::fromValue(backColor()); },
               [this](const Variant& v) { setBackColor(toOleColor(v)); });
    m.property(QStringLiteral("Caption"), idCaption, ValueType::String, [this] { return Variant(caption()); },
               [this](const Variant& v) { setCaption(platform::toText(v)); });
    m.property(QStringLiteral("Font"), idFont, ValueType::Font, [this] { return Variant(font()); },
               [this](const Variant& v) { setFont(platform::toFont(v)); });
    declareFontProperty(m, FontAttribute::Bold, idFontBold);
    declareFontProperty(m, FontAttribute::Italic, idFontItalic);
    declareFontProperty(m, FontAttribute::Name, idFontName);
    declareFontProperty(m, FontAttribute::Size, idFontSize);
    declareFontProperty(m, FontAttribute::Strikethru, idFontStrikethru);
    m.property(QStringLiteral("ForeColor"), idForeColor, ValueType::Color,
               [this] { return Variant::fromValue(foreColor()); },
               [this](const Variant& v) { setForeColor(toOleColor(v)); });
    declareFontProperty(m, FontAttribute::Underline, idFontUnderline);
    // The put applies the enabled or disabled look as well as the input switch.
    m.property(QStringLiteral("Enabled"), idEnabled, ValueType::Boolean, [this] { return Variant(enabled()); },
               [this](const Variant& v) { setEnabledProperty(toBoolean(v)); },
               QStringLiteral("Returns/sets a value that determines whether an object can respond to "
                              "user-generated events."));
    m.property(QStringLiteral("DisabledPicture"), idDisabledPicture, ValueType::Picture,
               [this] { return Variant(disabledPicture()); },
               [this](const Variant& v) { setDisabledPicture(platform::toPicture(v)); },
               QStringLiteral("Returns/sets a graphic to be displayed in a control."));
    m.property(QStringLiteral("BgColorHover"), idBgColorHover, ValueType::Color,
               [this] { return Variant::fromValue(bgColorHover()); },
               [this](const Variant& v) { setBgColorHover(toOleColor(v)); });
    m.property(QStringLiteral("BgColorNormal"), idBgColorNormal, ValueType::Color,
               [this] { return Variant::fromValue(bgColorNormal()); },
               [this](const Variant& v) { setBgColorNormal(toOleColor(v)); });
    m.property(QStringLiteral("BgColorDisabled"), idBgColorDisabled, ValueType::Color,
               [this] { return Variant::fromValue(bgColorDisabled()); },
               [this](const Variant& v) { setBgColorDisabled(toOleColor(v)); });
    m.property(QStringLiteral("BgColorDown"), idBgColorDown, ValueType::Color,
               [this] { return Variant::fromValue(bgColorDown()); },
               [this](const Variant& v) { setBgColorDown(toOleColor(v)); });
    m.property(QStringLiteral("BorderColor"), idBorderColor, ValueType::Color,
               [this] { return Variant::fromValue(borderColor()); },
               [this](const Variant& v) { setBorderColor(toOleColor(v)); },
               QStringLiteral("Returns/sets the color of an object's border."));
    // BorderStyle is declared and read as a 32-bit Long, while its stored setting uses 16 bits;
    // the put hands the raw Variant to setBorderStyle, which converts it.
    m.property(QStringLiteral("BorderStyle"), idBorderStyle, ValueType::Long,
               [this] { return Variant(qint32(borderStyle())); }, [this](const Variant& v) { setBorderStyle(v); },
               QStringLiteral("Returns/sets the border style for an object."));
    m.property(QStringLiteral("BorderWidth"), idBorderWidth, ValueType::Integer,
               [this] { return Variant(qint16(borderWidth())); },
               [this](const Variant& v) { setBorderWidth(toInteger(v)); },
               QStringLiteral("Returns or sets the width of a control's border."));
}

// ---- Properties ---------------------------------------------------------------

void kpToolButton::setPicture(const QImage& picture)
{
    imgIcon.setPicture(picture);
    // The layout reads the icon's width to place the caption, so it runs after the new picture is
    // set.
    layout();
    notifyChanged(QStringLiteral("Picture"));
}

void kpToolButton::setAlignment(int alignment)
{
    // No layout here: alignment acts inside the label.
    lblCaption.setAlignment(alignment);
    notifyChanged(QStringLiteral("Alignment"));
}

void kpToolButton::setBackColor(OleColor color)
{
    UserControl::setBackColor(color);
    // Paints the new colour at once, but the next look change replaces it with the normal, hover
    // or down colour.
    refresh();
    notifyChanged(QStringLiteral("BackColor"));
}

void kpToolButton::setCaption(const QString& caption)
{
    lblCaption.setCaption(caption);
    // An auto-sized caption can change width, which moves it when it is centred, so the layout
    // runs again.
    layout();
    notifyChanged(QStringLiteral("Caption"));
}

void kpToolButton::setFont(const QFont& font)
{
    // No layout here; a new text size shows at the next layout run.
    lblCaption.setFont(font);
    notifyChanged(QStringLiteral("Font"));
}

void kpToolButton::setForeColor(OleColor color)
{
    // Remembered so that re-enabling restores this colour after the disabled one.
    m_rememberedForeColor = color;
    lblCaption.setForeColor(color);
    notifyChanged(QStringLiteral("ForeColor"));
}

void kpToolButton::setEnabledProperty(bool enabled)
{
    // The look is applied even when the value does not change.
    if (enabled) {
        lblCaption.setForeColor(m_rememberedForeColor);
        imgIcon.setVisible(true);
        imgIcon2.setVisible(false);
        UserControl::setBackColor(m_normalColor);
    } else {
        lblCaption.setForeColor(kDisabledCaptionColor);
        imgIcon.setVisible(false);
        // Only the position is copied; the disabled icon keeps its own size.
        imgIcon2.move(imgIcon.left(), imgIcon.top());
        imgIcon2.setVisible(true);
        UserControl::setBackColor(m_disabledColor);
    }
    // The input switch is set after the look.
    setEnabled(enabled);
    notifyChanged(QStringLiteral("Enabled"));
}

void kpToolButton::setDisabledPicture(const QImage& picture)
{
    imgIcon2.setPicture(picture);
    notifyChanged(QStringLiteral("DisabledPicture"));
}

void kpToolButton::setBgColorHover(OleColor color)
{
    // The four background colours are only stored; they show at the next look change or Enabled
    // put.
    m_hoverColor = color;
    notifyChanged(QStringLiteral("BgColorHover"));
}

void kpToolButton::setBgColorNormal(OleColor color)
{
    m_normalColor = color;
    notifyChanged(QStringLiteral("BgColorNormal"));
}

void kpToolButton::setBgColorDisabled(OleColor color)
{
    m_disabledColor = color;
    notifyChanged(QStringLiteral("BgColorDisabled"));
}

void kpToolButton::setBgColorDown(OleColor color)
{
    m_downColor = color;
    notifyChanged(QStringLiteral("BgColorDown"));
}

void kpToolButton::setBorderColor(OleColor color)
{
    shpBorder.setBorderColor(color);
    notifyChanged(QStringLiteral("BorderColor"));
}

void kpToolButton::setBorderStyle(const Variant& style)
{
    // The Variant is converted to an integer here.
    shpBorder.setBorderStyle(platform::toInteger(style));
    notifyChanged(QStringLiteral("BorderStyle"));
}

void kpToolButton::setBorderWidth(int width)
{
    shpBorder.setBorderWidth(width);
    notifyChanged(QStringLiteral("BorderWidth"));
}

// ---- Stored settings ----------------------------------------------------------

std::vector<StoredSetting> kpToolButton::storedSettings()
{
    using platform::toBoolean;
    using platform::toOleColor;
    auto fixed = [](Variant v) { return [v] { return v; }; };
    auto colour = [](std::uint32_t v) { return Variant::fromValue(OleColor(v)); };
    // The BackColor and ForeColor defaults here differ from the constructor's designed surface and
    // caption colours.
    return {
        {QStringLiteral("Picture"), fixed(Variant(QImage())), Variant(QImage()),
         [this](const Variant& v) { imgIcon.setPicture(platform::toPicture(v)); },
         [this] { return Variant(picture()); }},
        {QStringLiteral("Alignment"), fixed(Variant(qint16(0))), Variant(qint16(0)),
         [this](const Variant& v) { lblCaption.setAlignment(platform::toInteger(v)); },
         [this] { return Variant(qint16(alignment())); }},
        {QStringLiteral("BackColor"), fixed(colour(0x8000000F)), colour(0x8000000F),
         [this](const Variant& v) { UserControl::setBackColor(toOleColor(v)); },
         [this] { return Variant::fromValue(backColor()); }},
        {QStringLiteral("Caption"), fixed(Variant(QStringLiteral("kpToolButton"))),
         Variant(QStringLiteral("kpToolButton")),
         [this](const Variant& v) { lblCaption.setCaption(platform::toText(v)); },
         [this] { return Variant(caption()); }},
        {QStringLiteral("Font"), [this] { return Variant(ambientFont()); }, Variant(ambientFont()),
         [this](const Variant& v) { lblCaption.setFont(platform::toFont(v)); },
         [this] { return Variant(font()); }},
        fontSetting(FontAttribute::Bold),
        fontSetting(FontAttribute::Italic),
        fontSetting(FontAttribute::Name),
        fontSetting(FontAttribute::Size),
        fontSetting(FontAttribute::Strikethru),
        {QStringLiteral("ForeColor"), fixed(colour(0x80000012)), colour(0x80000012),
         [this](const Variant& v) {
             // Keeps the remembered colour in step with the stored one, so re-enabling later
             // restores it.
             lblCaption.setForeColor(toOleColor(v));
             m_rememberedForeColor = toOleColor(v);
         },
         [this] { return Variant::fromValue(foreColor()); }},
        fontSetting(FontAttribute::Underline),
        // Only the input switch: a button stored disabled keeps its stored look.
        {QStringLiteral("Enabled"), fixed(Variant(true)), Variant(true),
         [this](const Variant& v) { setEnabled(toBoolean(v)); }, [this] { return Variant(enabled()); }},
        {QStringLiteral("DisabledPicture"), fixed(Variant(QImage())), Variant(QImage()),
         [this](const Variant& v) { imgIcon2.setPicture(platform::toPicture(v)); },
         [this] { return Variant(disabledPicture()); }},
        {QStringLiteral("BgColorHover"), fixed(colour(0xFFFFFF)), colour(0xFFFFFF),
         [this](const Variant& v) { m_hoverColor = toOleColor(v); },
         [this] { return Variant::fromValue(m_hoverColor); }},
        {QStringLiteral("BgColorNormal"), fixed(colour(0xF5F5F5)), colour(0xF5F5F5),
         [this](const Variant& v) { m_normalColor = toOleColor(v); },
         [this] { return Variant::fromValue(m_normalColor); }},
        {QStringLiteral("BgColorDisabled"), fixed(colour(0xF5F5F5)), colour(0xF5F5F5),
         [this](const Variant& v) { m_disabledColor = toOleColor(v); },
         [this] { return Variant::fromValue(m_disabledColor); }},
        {QStringLiteral("BgColorDown"), fixed(colour(0xE0E0E0)), colour(0xE0E0E0),
         [this](const Variant& v) { m_downColor = toOleColor(v); },
         [this] { return Variant::fromValue(m_downColor); }},
        {QStringLiteral("BorderColor"), fixed(colour(0x808080)), colour(0x808080),
         [this](const Variant& v) { shpBorder.setBorderColor(toOleColor(v)); },
         [this] { return Variant::fromValue(borderColor()); }},
        {QStringLiteral("BorderStyle"), fixed(Variant(qint16(1))), Variant(qint16(1)),
         [this](const Variant& v) { shpBorder.setBorderStyle(platform::toInteger(v)); },
         [this] { return Variant(qint16(borderStyle())); }},
        {QStringLiteral("BorderWidth"), fixed(Variant(qint16(1))), Variant(qint16(1)),
         [this](const Variant& v) { shpBorder.setBorderWidth(platform::toInteger(v)); },
         [this] { return Variant(qint16(borderWidth())); }},
    };
}

void kpToolButton::initProperties()
{
    // A new instance gets the same four background colours as the stored defaults, and the
    // remembered caption colour matches the designed grey rather than the stored ForeColor
    // default.
    m_hoverColor = OleColor(0xFFFFFF);
    m_normalColor = OleColor(0xF5F5F5);
    m_disabledColor = OleColor(0xF5F5F5);
    m_downColor = OleColor(0xE0E0E0);
    m_rememberedForeColor = kGrey;
}

// ---- Layout and looks ---------------------------------------------------------

void kpToolButton::resize()
{
    // Every resize runs the layout.
    layout();
}

void kpToolButton::layout()
{
    // Worked example: a 200 by 60 button with the icon at 5 and 55 wide gives iconRight 63, so
    // left is 63; a 14-pixel caption gives top 30 - 7 = 23. At height 61 the top is 23.5, which
    // rounds to the even 24.
    const double width = widthInPixels();
    const double height = heightInPixels();
    // The border covers the whole button.
    shpBorder.move(0, 0, static_cast<int>(width), static_cast<int>(height));
    const double iconRight = imgIcon.left() + imgIcon.width() + kCaptionGap;
    // When the icon's right edge plus the gap is not inside the width, the caption is centred
    // instead: a 50-pixel button with a 60-pixel caption puts it at -5.
    const double left = iconRight < width ? iconRight : (width - lblCaption.width()) / 2.0;
    const double top = height / 2.0 - lblCaption.height() / 2.0;
    lblCaption.move(static_cast<int>(platform::roundHalfEven(left)), static_cast<int>(platform::roundHalfEven(top)));
}

void kpToolButton::showNormalLook()
{
    // Each look sets only the surface background from its stored colour; the caption and the icon
    // stay as they are.
    UserControl::setBackColor(m_normalColor);
}

void kpToolButton::showHoverLook()
{
    UserControl::setBackColor(m_hoverColor);
}

void kpToolButton::showPressedLook()
{
    UserControl::setBackColor(m_downColor);
}

void kpToolButton::raiseClick()
{
    // Click carries no arguments.
    raiseEvent(Click);
}

} // namespace kpcontrols
