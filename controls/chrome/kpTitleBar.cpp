/*
 * Builds a caption bar from inner parts: a caption label over a shadow label, a rectangle outline,
 * and a close glyph held as two images, normal and hover, at one place. The constructor sets the
 * designed look, wires the glyph handlers and the surface event forwarding, declares the dispatch
 * members, then sets the extent, which runs the layout. Public setters change the parts and call
 * notifyChanged; one stored-settings table serves both reading and writing. Mouse movement shows
 * the hover picture, a polling timer hides it once the cursor leaves, and a left press and release
 * on the glyph unloads the host form.
 */
#include "controls/chrome/kpTitleBar.h"

#include "controls/chrome/TitleBarPictures.h"
#include "platform/core/Rounding.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/services/Services.h"

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;
using platform::forms::MouseArgs;

namespace {

// Grey surface colour of a new instance; the stored BackColor default is white instead, the value
// of kWhite.
constexpr OleColor kDesignBackground{0x808080};
constexpr OleColor kWhite{0xFFFFFF};
constexpr OleColor kSilver{0xC0C0C0};
// Design-time text of both labels, and also the stored default for Caption.
const QString kDesignCaption = QStringLiteral("kp Title Bar");
// Pixels kept between the glyph's right edge and the bar's right edge by the layout.
constexpr int kGlyphMargin = 2;

// Bold 9.75-point Tahoma for the designed labels; the stored Font default is the ambient font, not
// this one.
QFont designedCaptionFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

// Gives the caption and the shadow the same designed state, both white and at the same place; the
// layout later moves the shadow one pixel left and down of the caption, and ShadowColor recolours
// only the shadow.
void designLabel(platform::forms::Label& label, int left, int top)
{
    label.setBackStyle(platform::forms::Label::Transparent);
    label.setForeColor(kWhite);
    label.setFont(designedCaptionFont());
    label.setAutoSize(true);
    label.setCaption(kDesignCaption);
    label.move(left, top);
}

// The runtime's by-reference mouse arguments: Button, Shift, X, Y.
platform::com::Arguments mouseArguments(const MouseArgs& args)
{
    return {Variant(qint16(args.button)), Variant(qint16(args.shift)), Variant(float(args.x)),
            Variant(float(args.y))};
}

} // namespace

// Factory for the class; the new control is handed out through its Control base.
platform::com::Ref<platform::com::Object> kpTitleBar::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpTitleBar));
}

kpTitleBar::kpTitleBar() : LibraryControl(kEventInterfaceId)
{
    // Calls the base setter, not this class's setBackColor, so building the control sends no
    // change notification.
    UserControl::setBackColor(kDesignBackground);
    setCanGetFocus(true);

    // The hover timer stays off until the pointer moves over a glyph; each tick checks whether the
    // cursor has left it.
    timerCloseHover.setInterval(kHoverInterval);
    timerCloseHover.setEnabled(false);
    timerCloseHover.onTimer = [this] { timerCloseHover_Timer(); };

    // The hover glyph starts hidden; these starting places last only until the layout puts both
    // glyphs at the same spot at the bar's right end.
    imgClose1.setPicture(titlebar::hoverGlyph());
    imgClose1.move(328, 2);
    imgClose1.setVisible(false);
    designLabel(lblShadow, 10, 2);
    shpBorder.setShape(platform::forms::Shape::Rectangle);
    shpBorder.setBorderColor(kSilver);
    shpBorder.setBackStyle(0);
    shpBorder.move(104, 2, 25, 27);
    imgClose0.setPicture(titlebar::normalGlyph());
    imgClose0.move(298, 4);
    designLabel(lblCaption, 10, 2);
    // Parts are registered in this order; the layout brings the caption to the front after every
    // run.
    for (platform::forms::InnerPart* part : std::initializer_list<platform::forms::InnerPart*>{
             &imgClose1, &lblShadow, &shpBorder, &imgClose0, &lblCaption})
        addPart(part);

    // Both glyph pictures share one set of handlers.
    for (platform::forms::Image* glyphPart : {&imgClose0, &imgClose1}) {
        // The move handler drops its arguments; down and up need the button to tell a left press
        // from others.
        glyphPart->handlers().mouseMove = [this](const MouseArgs&) { imgClose_MouseMove(); };
        glyphPart->handlers().mouseDown = [this](const MouseArgs& a) { imgClose_MouseDown(a); };
        glyphPart->handlers().mouseUp = [this](const MouseArgs& a) { imgClose_MouseUp(a); };
    }
    // Only the surface's handlers raise host events; the glyph handlers above do not.
    forwardSurfaceInput();
    declareMembers();
    // Design size of 8745 by 375 twips; like every size change this runs the layout, which keeps
    // the height fixed and the width at least 100 pixels.
    setExtent(kDesignWidth, kHeightTwips);
}

kpTitleBar::~kpTitleBar() = default;

void kpTitleBar::declareMembers()
{
    using platform::toOleColor;
    auto& m = members();
    // Replaces any earlier map; each put below goes through a public setter, so values set by the
    // host are notified.
    m = platform::com::DispatchMap(QStringLiteral("_kpTitleBar"), kDefaultInterfaceId);
    // One help string shared by ForeColor and ShadowColor.
    const QString colourText = QStringLiteral("Returns/sets the foreground color used to display text and graphics in an object.");
    // Alignment travels as a 16-bit integer and is read from the caption label only, which the
    // setter keeps equal to the shadow's.
    m.property(QStringLiteral("Alignment"), idAlignment, ValueType::Integer,
               [this] { return Variant(qint16(alignment())); },
               [this](const Variant& v) { setAlignment(platform::toInteger(v)); },
               QStringLiteral("Returns/sets the alignment of a CheckBox or OptionButton, or a control's text."));
    m.property(QStringLiteral("Caption"), idCaption, ValueType::String, [this] { return Variant(caption()); },
               [this](const Variant& v) { setCaption(platform::toText(v)); },
               QStringLiteral("Returns/sets the text displayed in an object's title bar or below an object's icon."));
    m.property(QStringLiteral("Font"), idFont, ValueType::Font, [this] { return Variant(font()); },
               [this](const Variant& v) { setFont(platform::toFont(v)); }, QStringLiteral("Returns a Font object."));
    m.property(QStringLiteral("ForeColor"), idForeColor, ValueType::Color,
               [this] { return Variant::fromValue(foreColor()); },
               [this](const Variant& v) { setForeColor(toOleColor(v)); }, colourText);
    m.property(QStringLiteral("MouseIcon"), idMouseIcon, ValueType::Picture,
               [this] { return Variant(mouseIconProperty()); },
               [this](const Variant& v) { setMouseIconProperty(platform::toPicture(v)); },
               QStringLiteral("Sets a custom mouse icon."));
    m.property(QStringLiteral("MousePointer"), idMousePointer, ValueType::Integer,
               [this] { return Variant(qint16(mousePointerProperty())); },
               [this](const Variant& v) { setMousePointerProperty(platform::toInteger(v)); },
               QStringLiteral("Returns/sets the type of mouse pointer displayed when over part of an object."));
    m.property(QStringLiteral("Image"), idImage, ValueType::Picture, [this] { return Variant(image()); },
               [this](const Variant& v) { setImage(platform::toPicture(v)); },
               QStringLiteral("Returns a handle, provided by Microsoft Windows, to a persistent bitmap."));
    m.property(QStringLiteral("ShadowColor"), idShadowColor, ValueType::Color,
               [this] { return Variant::fromValue(shadowColor()); },
               [this](const Variant& v) { setShadowColor(toOleColor(v)); }, colourText);
    m.property(QStringLiteral("BorderColor"), idBorderColor, ValueType::Color,
               [this] { return Variant::fromValue(borderColor()); },
               [this](const Variant& v) { setBorderColor(toOleColor(v)); },
               QStringLiteral("Returns/sets the color of an object's border."));
    m.property(QStringLiteral("BackColor"), idBackColor, ValueType::Color,
               [this] { return Variant::fromValue(backColor()); },
               [this](const Variant& v) { setBackColor(toOleColor(v)); },
               QStringLiteral("Returns/sets the background color used to display text and graphics in an object."));
}

// ---- Properties ---------------------------------------------------------------
// No setter lays the bar out again: the labels take a new text or font at
// once, their vertical centring follows at the next layout.

void kpTitleBar::setAlignment(int alignment)
{
    // Both labels take the value so the shadow stays aligned with the caption; Caption and Font
    // below do the same.
    lblCaption.setAlignment(alignment);
    lblShadow.setAlignment(alignment);
    notifyChanged(QStringLiteral("Alignment"));
}

void kpTitleBar::setCaption(const QString& caption)
{
    lblCaption.setCaption(caption);
    lblShadow.setCaption(caption);
    notifyChanged(QStringLiteral("Caption"));
}

void kpTitleBar::setFont(const QFont& font)
{
    lblCaption.setFont(font);
    lblShadow.setFont(font);
    notifyChanged(QStringLiteral("Font"));
}

// Only the caption changes; the shadow keeps its ShadowColor.
void kpTitleBar::setForeColor(OleColor color)
{
    lblCaption.setForeColor(color);
    notifyChanged(QStringLiteral("ForeColor"));
}

// Wraps the base mouse-icon setter to add the change notice; MousePointer works the same way.
void kpTitleBar::setMouseIconProperty(const QImage& icon)
{
    setMouseIcon(icon);
    notifyChanged(QStringLiteral("MouseIcon"));
}

void kpTitleBar::setMousePointerProperty(int kind)
{
    setMousePointer(kind);
    notifyChanged(QStringLiteral("MousePointer"));
}

void kpTitleBar::setImage(const QImage& image)
{
    // Kept for the host; nothing draws it.
    m_image = image;
    notifyChanged(QStringLiteral("Image"));
}

void kpTitleBar::setShadowColor(OleColor color)
{
    lblShadow.setForeColor(color);
    notifyChanged(QStringLiteral("ShadowColor"));
}

void kpTitleBar::setBorderColor(OleColor color)
{
    shpBorder.setBorderColor(color);
    notifyChanged(QStringLiteral("BorderColor"));
}

void kpTitleBar::setBackColor(OleColor color)
{
    UserControl::setBackColor(color);
    notifyChanged(QStringLiteral("BackColor"));
}

// ---- Stored settings ----------------------------------------------------------

std::vector<StoredSetting> kpTitleBar::storedSettings()
{
    using platform::toOleColor;
    // Wraps a value in a lambda that returns a copy of it, so every default except Font's is fixed
    // when the table is built.
    auto fixed = [](Variant v) { return [v] { return v; }; };
    // Makes a colour Variant from a plain 32-bit value.
    auto colour = [](std::uint32_t v) { return Variant::fromValue(OleColor(v)); };
    // Entries run Alignment, Caption, ForeColor, Font and then the rest; writeProperties depends
    // on ForeColor and Font being at indices 2 and 3. Each entry lists the name, a lambda and a
    // Variant for the default, an apply lambda and a reader.
    return {
        {QStringLiteral("Alignment"), fixed(Variant(qint16(0))), Variant(qint16(0)),
         [this](const Variant& v) {
             // Apply lambdas set the parts directly and send no notifications; MouseIcon's is the
             // one exception.
             lblCaption.setAlignment(platform::toInteger(v));
             lblShadow.setAlignment(platform::toInteger(v));
         },
         [this] { return Variant(qint16(alignment())); }},
        {QStringLiteral("Caption"), fixed(Variant(kDesignCaption)), Variant(kDesignCaption),
         [this](const Variant& v) {
             lblCaption.setCaption(platform::toText(v));
             lblShadow.setCaption(platform::toText(v));
         },
         [this] { return Variant(caption()); }},
        {QStringLiteral("ForeColor"), fixed(colour(0x808080)), colour(0x808080),
         [this](const Variant& v) { lblCaption.setForeColor(toOleColor(v)); },
         [this] { return Variant::fromValue(foreColor()); }},
        {QStringLiteral("Font"), [this] { return Variant(ambientFont()); }, Variant(ambientFont()),
         [this](const Variant& v) {
             // The Font default lambda asks for the ambient font each time it runs, while the
             // Variant beside it holds the ambient font from when the table was built.
             lblCaption.setFont(platform::toFont(v));
             lblShadow.setFont(platform::toFont(v));
         },
         [this] { return Variant(font()); }},
        // Read through the property's put, so the host hears of it.
        {QStringLiteral("MouseIcon"), fixed(Variant(QImage())), Variant(QImage()),
         [this](const Variant& v) { setMouseIconProperty(platform::toPicture(v)); },
         [this] { return Variant(mouseIcon()); }},
        {QStringLiteral("MousePointer"), fixed(Variant(qint16(0))), Variant(qint16(0)),
         [this](const Variant& v) { setMousePointer(platform::toInteger(v)); },
         [this] { return Variant(qint16(mousePointer())); }},
        {QStringLiteral("Image"), fixed(Variant(QImage())), Variant(QImage()),
         [this](const Variant& v) { m_image = platform::toPicture(v); }, [this] { return Variant(m_image); }},
        {QStringLiteral("ShadowColor"), fixed(colour(0xFFFFFF)), colour(0xFFFFFF),
         [this](const Variant& v) { lblShadow.setForeColor(toOleColor(v)); },
         [this] { return Variant::fromValue(shadowColor()); }},
        {QStringLiteral("BorderColor"), fixed(colour(0xC0C0C0)), colour(0xC0C0C0),
         [this](const Variant& v) { shpBorder.setBorderColor(toOleColor(v)); },
         [this] { return Variant::fromValue(borderColor()); }},
        {QStringLiteral("BackColor"), fixed(colour(0xFFFFFF)), colour(0xFFFFFF),
         [this](const Variant& v) { UserControl::setBackColor(toOleColor(v)); },
         [this] { return Variant::fromValue(backColor()); }},
    };
}

// Reading uses the table in its declared order, with ForeColor before Font.
void kpTitleBar::readProperties(const platform::PropertyBag& bag)
{
    readSettings(bag, storedSettings());
}

void kpTitleBar::writeProperties(platform::PropertyBag& bag)
{
    // Writing puts the font before the caption colour.
    std::vector<StoredSetting> table = storedSettings();
    // Swaps entries 2 and 3, ForeColor and Font, so writing goes Alignment, Caption, Font,
    // ForeColor. Inserting an entry before index 4 would change which entries are swapped.
    std::swap(table[2], table[3]);
    writeSettings(bag, table);
}

// Only the image is reset for a new instance; every other part keeps the state the constructor
// gave it.
void kpTitleBar::initProperties()
{
    m_image = QImage();
}

// ---- Layout -------------------------------------------------------------------

void kpTitleBar::resize()
{
    // Every resize runs the full layout.
    layout();
}

void kpTitleBar::layout()
{
    // Each size change runs the layout once more at once; this run then
    // goes on with the new size.
    setExtent(extentWidth(), kHeightTwips);
    // A bar narrower than 100 pixels is widened to 100 pixels in twips, 1500 at 15 twips per
    // pixel; that call runs the layout again before this run goes on.
    if (widthInPixels() < kMinWidthInPixels)
        setExtent(kMinWidthInPixels * platform::TwipsPerPixel::x(), extentHeight());
    // Width and height are read after both extent calls, so they are the adjusted size.
    const int w = widthInPixels();
    const int h = heightInPixels();
    // Fractional places go to whole pixels, a half to the even neighbour:
    // a 25-pixel bar puts the glyph's top at 0.5, so at 0.
    const int glyphLeft = w - imgClose0.width() - kGlyphMargin;
    const int glyphTop = static_cast<int>(platform::roundHalfEven(h / 2.0 - imgClose0.height() / 2.0));
    // Both glyph images go to one spot, so the hover picture covers the normal one exactly; for
    // example, a 20-pixel glyph on a 583-pixel bar lands at left 583 - 20 - 2 = 561.
    imgClose0.move(glyphLeft, glyphTop);
    imgClose1.move(glyphLeft, glyphTop);
    // The labels keep the widths asked for here until their text or font
    // changes, so Alignment places the caption within the span up to the glyph.
    const int captionTop =
        static_cast<int>(platform::roundHalfEven(static_cast<float>(h - lblCaption.height()) / 2.0f));
    // The caption sits 8 pixels in and reaches to the glyph; its width uses the label's left as it
    // stands before this call. With h 25 and a 14-pixel label, the top is round(5.5), so 6.
    lblCaption.move(8, captionTop, glyphLeft - lblCaption.left(), lblCaption.height());
    // The shadow is placed from the caption's new position, one pixel left and one pixel down, and
    // it also ends at the glyph.
    lblShadow.move(lblCaption.left() - 1, lblCaption.top() + 1, glyphLeft - lblShadow.left(), lblShadow.height());
    // The outline covers the whole bar.
    shpBorder.move(0, 0, w, h);
    // Keeps the caption above the shadow and the outline on every run.
    lblCaption.bringToFront();
    refresh();
}

// ---- Close glyph --------------------------------------------------------------

bool kpTitleBar::cursorOnGlyph() const
{
    // window() is not const, hence the cast; with no window there is nothing the cursor can be on.
    const QWidget* bar = const_cast<kpTitleBar*>(this)->window();
    if (!bar)
        return false;
    // The glyph's offsets are added to the window's screen position, so the rectangle is in the
    // same coordinates as cursorPos.
    const platform::WindowRect window = platform::windowRect(*bar);
    const int left = window.left + imgClose0.left();
    const int top = window.top + imgClose0.top();
    const platform::WindowRect glyphRect{left, top, left + imgClose0.width(), top + imgClose0.height()};
    return glyphRect.containsWithEdges(platform::cursorPos());
}

void kpTitleBar::imgClose_MouseMove()
{
    // While a press is held the hover picture stays hidden, so the normal glyph serves as the
    // pressed look.
    if (m_glyphPressed)
        return;
    // Shows the hover picture over the normal one and starts the polling that will hide it.
    imgClose1.setVisible(true);
    timerCloseHover.setEnabled(true);
}

void kpTitleBar::timerCloseHover_Timer()
{
    // The host's pointer is left alone: the glyph shows its hover by its
    // own picture only.
    if (cursorOnGlyph())
        return;
    // The cursor has left: the timer turns itself off and the hover picture goes away until the
    // next move over a glyph.
    timerCloseHover.setEnabled(false);
    imgClose1.setVisible(false);
}

void kpTitleBar::imgClose_MouseDown(const MouseArgs& args)
{
    // Only the left button arms the press; other buttons leave the state as it is.
    if (args.button != platform::forms::MouseButton::Left)
        return;
    m_glyphPressed = true;
    // Hiding the hover picture leaves the normal glyph showing during the press.
    imgClose1.setVisible(false);
}

void kpTitleBar::imgClose_MouseUp(const MouseArgs& args)
{
    // The form goes once this handler has returned; a host that cannot
    // unload keeps it, and nothing is reported.
    if (args.button == platform::forms::MouseButton::Left && m_glyphPressed && cursorOnGlyph())
        unloadHostForm();
    // Releasing away from the glyph unloads nothing, because cursorOnGlyph fails. The press is
    // then cleared whatever the button, and the timer restarts so that its first tick away from
    // the glyph turns it off.
    m_glyphPressed = false;
    timerCloseHover.setEnabled(true);
}

// ---- Input of the bar's own surface --------------------------------------------

void kpTitleBar::forwardSurfaceInput()
{
    // Each mouse event passes a fresh argument list built from the runtime's arguments.
    auto& surface = surfaceHandlers();
    // Click and DblClick carry no arguments.
    surface.click = [this] { raiseEvent(Click); };
    surface.dblClick = [this] { raiseEvent(DblClick); };
    surface.mouseDown = [this](const MouseArgs& a) {
        auto args = mouseArguments(a);
        raiseEvent(MouseDown, args);
    };
    surface.mouseMove = [this](const MouseArgs& a) {
        auto args = mouseArguments(a);
        raiseEvent(MouseMove, args);
    };
    surface.mouseUp = [this](const MouseArgs& a) {
        auto args = mouseArguments(a);
        raiseEvent(MouseUp, args);
    };
}

void kpTitleBar::keyDown(qint16& keyCode, qint16 shift)
{
    // The key code goes out as a copy in the argument list; nothing here writes it back to
    // keyCode.
    platform::com::Arguments args{Variant(keyCode), Variant(shift)};
    raiseEvent(KeyDown, args);
}

void kpTitleBar::keyPress(qint16& keyAscii)
{
    // KeyPress carries only the character code.
    platform::com::Arguments args{Variant(keyAscii)};
    raiseEvent(KeyPress, args);
}

void kpTitleBar::keyUp(qint16& keyCode, qint16 shift)
{
    platform::com::Arguments args{Variant(keyCode), Variant(shift)};
    raiseEvent(KeyUp, args);
}

} // namespace kpcontrols
