/*
 * Implements the menu button. The constructor builds four border lines, a hidden hand image, the
 * hover timer and the caption label, and routes mouse events from the surface and the label to one
 * set of handlers. A press paints the down look. A move puts the hand pointer on the host, paints
 * hover unless pressed, and starts timerMouse, whose pollHover returns to normal once the cursor
 * has left and no menu is open. Release raises Click and pops up the menu if the cursor is still
 * inside. paintLook draws each look from six colour fields that properties and stored settings
 * fill.
 */
#include "controls/chrome/kpMenu.h"

#include "controls/library/HandPicture.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/HostMenu.h"
#include "platform/services/Services.h"

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;
using platform::forms::MouseArgs;

namespace {

constexpr std::uint32_t kButtonFace = 0x8000000F;
constexpr std::uint32_t kHoverBack = 0xE7D3C7;
constexpr std::uint32_t kHoverBorder = 0xA85E33;
const QString kDefaultCaption = QStringLiteral("kp Menu");
constexpr int kEnter = 13;

} // namespace

platform::com::Ref<platform::com::Object> kpMenu::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpMenu));
}

kpMenu::kpMenu() : LibraryControl(kEventInterfaceId)
{
    UserControl::setBackColor(OleColor(kButtonFace));
    // Without focus, gotFocus, lostFocus and the Enter key in keyPress would never run.
    setCanGetFocus(true);

    // The timer starts off; mouseMove enables it and pollHover disables it.
    timerMouse.setInterval(kHoverInterval);
    timerMouse.setEnabled(false);
    timerMouse.onTimer = [this] { pollHover(); };
    // The image is never shown; it only carries the picture that mouseMove hands to the host
    // pointer.
    imgHand.setVisible(false);
    imgHand.setPicture(handPicture());
    for (platform::forms::InnerPart* part :
         std::initializer_list<platform::forms::InnerPart*>{&Line4, &Line3, &Line2, &Line1, &imgHand})
        addPart(part);

    // Initialize: the caption label is made here, empty, centred, sizing
    // itself to its text.
    lblCaption = std::make_unique<platform::forms::Label>(QStringLiteral("lblCaption"));
    lblCaption->setAutoSize(true);
    lblCaption->setAlignment(platform::forms::Label::Center);
    lblCaption->setBackStyle(platform::forms::Label::Transparent);
    lblCaption->move(0, 0);
    addPart(lblCaption.get());

    // Both get the same handlers, so a press on the caption acts as a press on the button.
    for (platform::forms::MouseHandlers* handlers : {&surfaceHandlers(), &lblCaption->handlers()}) {
        handlers->mouseDown = [this](const MouseArgs&) {
            // The press idiom, with the border lines in the down look; the
            // dispatch paints it.
            m_pressedFlag = true;
            // doEvents runs before busySpin, so the down look can reach the screen before the wait
            // of kPressHold.
            PaintDown();
            platform::doEvents();
            platform::busySpin(kPressHold);
        };
        handlers->mouseMove = [this](const MouseArgs&) {
            // Any error in setting the pointer is swallowed, yet m_handShown is still set, so the
            // next PaintNormal resets the pointer anyway.
            runSuppressingErrors({[this] {
                const QImage hand = imgHand.picture();
                setHostPointer(99, &hand);
            }});
            m_handShown = true;
            // While a press is held the down look stays; hovering does not replace it.
            if (!m_pressedFlag)
                PaintHover();
            timerMouse.setEnabled(true);
        };
        handlers->mouseUp = [this](const MouseArgs&) { releasePress(); };
    }
    declareMembers();
    setExtent(kDesignWidth, kDesignHeight);
}

kpMenu::~kpMenu() = default;

void kpMenu::declareMembers()
{
    using platform::toOleColor;
    auto& m = members();
    // Assigning a new map replaces any earlier one, so every member of the interface must be
    // declared in this method.
    m = platform::com::DispatchMap(QStringLiteral("_kpMenu"), kDefaultInterfaceId);
    m.method(QStringLiteral("ShowPopUp"), idShowPopUp, ValueType::Void, {}, [this](platform::com::Arguments&) {
        ShowPopUp();
        return Variant();
    });
    m.property(QStringLiteral("BackColor"), idBackColor, ValueType::Color,
               [this] { return Variant::fromValue(backColor()); },
               [this](const Variant& v) { setBackColor(toOleColor(v)); },
               QStringLiteral("Returns/sets the background color used to display text and graphics in an object."));
    // Menu has no description, and its getter gives an empty Variant when no menu is held.
    m.property(QStringLiteral("Menu"), idMenu, ValueType::Object,
               [this] { return m_menu ? Variant::fromValue(m_menu) : Variant(); },
               [this](const Variant& v) { setMenu(v); });
    m.property(QStringLiteral("ForeColor"), idForeColor, ValueType::Color,
               [this] { return Variant::fromValue(foreColor()); },
               [this](const Variant& v) { setForeColor(toOleColor(v)); },
               QStringLiteral("Returns/sets the foreground color used to display text and graphics in an object."));
    m.property(QStringLiteral("Font"), idFont, ValueType::Font, [this] { return Variant(font()); },
               [this](const Variant& v) { setFont(platform::toFont(v)); }, QStringLiteral("Returns a Font object."));
    m.property(QStringLiteral("Caption"), idCaption, ValueType::String, [this] { return Variant(caption()); },
               [this](const Variant& v) { setCaption(platform::toText(v)); },
               QStringLiteral("Returns/sets the text displayed in an object's title bar or below an object's icon."));
    // Each row maps one property onto a single colour field through colour and setColour; the name
    // doubles as the notification key.
    const struct {
        const char* name;
        platform::com::MemberId id;
        Look look;
        bool border;
    } colours[] = {
        {"BorderColorHover", idBorderColorHover, Look::Hover, true},
        {"BorderColorNormal", idBorderColorNormal, Look::Normal, true},
        {"BorderColorDown", idBorderColorDown, Look::Down, true},
        {"BackColorHover", idBackColorHover, Look::Hover, false},
        {"BackColorNormal", idBackColorNormal, Look::Normal, false},
        {"BackColorDown", idBackColorDown, Look::Down, false},
    };
    for (const auto& c : colours) {
        const QString name = QString::fromLatin1(c.name);
        m.property(
            name, c.id, ValueType::Color, [this, c] { return Variant::fromValue(colour(c.look, c.border)); },
            [this, c, name](const Variant& v) {
                // Only the field changes; the look now on screen is not repainted.
                setColour(c.look, c.border, toOleColor(v));
                notifyChanged(name);
            });
    }
}

// ---- Properties ---------------------------------------------------------------

void kpMenu::setBackColor(OleColor color)
{
    // Lasts until the next change of look.
    UserControl::setBackColor(color);
    notifyChanged(QStringLiteral("BackColor"));
}

// Unlike the other setters, this one notifies no change.
void kpMenu::setMenu(const Variant& menu)
{
    const auto object = menu.value<platform::com::ObjectRef>();
    // An empty Variant or a null object clears the menu.
    if (!object) {
        m_menu = nullptr;
        return;
    }
    if (!object.query<platform::forms::HostMenu>())
        throw platform::RuntimeError(platform::RuntimeError::TypeMismatch);
    m_menu = object;
}

void kpMenu::setForeColor(OleColor color)
{
    lblCaption->setForeColor(color);
    notifyChanged(QStringLiteral("ForeColor"));
}

void kpMenu::setFont(const QFont& font)
{
    lblCaption->setFont(font);
    notifyChanged(QStringLiteral("Font"));
}

void kpMenu::setCaption(const QString& caption)
{
    // caption() reads m_caption, so the text is kept here as well as on the label.
    m_caption = caption;
    lblCaption->setCaption(caption);
    notifyChanged(QStringLiteral("Caption"));
}

OleColor kpMenu::colour(Look look, bool border) const
{
    switch (look) {
    case Look::Hover: return border ? m_borderHover : m_backHover;
    case Look::Down: return border ? m_borderDown : m_backDown;
    // Any look other than Hover or Down uses the Normal fields.
    default: return border ? m_borderNormal : m_backNormal;
    }
}

void kpMenu::setColour(Look look, bool border, OleColor color)
{
    switch (look) {
    case Look::Hover: (border ? m_borderHover : m_backHover) = color; break;
    case Look::Down: (border ? m_borderDown : m_backDown) = color; break;
    default: (border ? m_borderNormal : m_backNormal) = color; break;
    }
}

// ---- Stored settings ----------------------------------------------------------

std::vector<StoredSetting> kpMenu::storedSettings()
{
    using platform::toOleColor;
    // fixed(v) makes a supplier that always returns the same v.
    auto fixed = [](Variant v) { return [v] { return v; }; };
    auto colourValue = [](std::uint32_t v) { return Variant::fromValue(OleColor(v)); };
    // Loaders write parts and fields directly and notify nothing; BackColor goes to the base
    // setter, not kpMenu::setBackColor.
    std::vector<StoredSetting> table = {
        {QStringLiteral("BackColor"), fixed(colourValue(kButtonFace)), colourValue(kButtonFace),
         [this](const Variant& v) { UserControl::setBackColor(toOleColor(v)); },
         [this] { return Variant::fromValue(backColor()); }},
        {QStringLiteral("Font"), [this] { return Variant(ambientFont()); }, Variant(ambientFont()),
         [this](const Variant& v) { lblCaption->setFont(platform::toFont(v)); }, [this] { return Variant(font()); }},
        {QStringLiteral("ForeColor"), fixed(colourValue(kHoverBack)), colourValue(kHoverBack),
         [this](const Variant& v) { lblCaption->setForeColor(toOleColor(v)); },
         [this] { return Variant::fromValue(foreColor()); }},
        {QStringLiteral("Caption"), fixed(Variant(kDefaultCaption)), Variant(kDefaultCaption),
         [this](const Variant& v) {
             m_caption = platform::toText(v);
             lblCaption->setCaption(m_caption);
         },
         [this] { return Variant(m_caption); }},
    };
    const struct {
        const char* key;
        Look look;
        bool border;
        std::uint32_t byDefault;
    } colours[] = {
        {"BorderColorHover", Look::Hover, true, kHoverBorder}, {"BorderColorNormal", Look::Normal, true, kButtonFace},
        {"BorderColorDown", Look::Down, true, kButtonFace},    {"BackColorHover", Look::Hover, false, kHoverBack},
        {"BackColorNormal", Look::Normal, false, kButtonFace}, {"BackColorDown", Look::Down, false, kButtonFace},
    };
    // The six look colours come after the four base settings, each with its own default.
    for (const auto& c : colours) {
        const Variant byDefault = colourValue(c.byDefault);
        table.push_back({QString::fromLatin1(c.key), fixed(byDefault), byDefault,
                         [this, c](const Variant& v) { setColour(c.look, c.border, toOleColor(v)); },
                         [this, c] { return Variant::fromValue(colour(c.look, c.border)); }});
    }
    return table;
}

// Sets the values that storedSettings gives as defaults; BackColor already has its value from the
// constructor.
void kpMenu::initProperties()
{
    m_caption = kDefaultCaption;
    lblCaption->setCaption(m_caption);
    lblCaption->setForeColor(OleColor(kHoverBack));
    lblCaption->setFont(ambientFont());
    m_borderHover = OleColor(kHoverBorder);
    m_borderNormal = OleColor(kButtonFace);
    m_borderDown = OleColor(kButtonFace);
    m_backHover = OleColor(kHoverBack);
    m_backNormal = OleColor(kButtonFace);
    m_backDown = OleColor(kButtonFace);
}

// ---- Layout and looks ---------------------------------------------------------

void kpMenu::resize()
{
    layout();
}

void kpMenu::layout()
{
    const int w = widthInPixels();
    const int h = heightInPixels();
    // Errors from these steps are suppressed rather than reaching the host.
    runSuppressingErrors({
        [&] { Line1.setEnds(0, 0, 0, h); },
        [&] { Line2.setEnds(0, 0, w, 0); },
        [&] { Line3.setEnds(0, h - 1, w, h - 1); },
        [&] { Line4.setEnds(w - 1, 0, w - 1, h); },
        [&] {
            // For example, 1425 twips at 15 twips per pixel make h = 95. A label 13 high gives (95
            // − 13) / 2 = 41, and a label 14 high gives 40.5, which rounds half to even to 40.
            const int top = static_cast<int>(platform::roundHalfEven((h - lblCaption->height()) / 2.0f));
            lblCaption->move(0, top, w, lblCaption->height());
        },
    });
}

void kpMenu::paintLook(Look look)
{
    m_look = look;
    // The base setter is used so that a change of look does not notify BackColor.
    UserControl::setBackColor(colour(look, false));
    for (platform::forms::Line* edge : {&Line1, &Line2, &Line3, &Line4})
        edge->setBorderColor(colour(look, true));
}

void kpMenu::PaintNormal()
{
    paintLook(Look::Normal);
    // Only a hand the button put there itself goes: a pointer of the
    // host's own stays.
    if (m_handShown) {
        m_handShown = false;
        runSuppressingErrors({[this] { setHostPointer(0); }});
    }
}

void kpMenu::PaintHover()
{
    paintLook(Look::Hover);
}

void kpMenu::PaintDown()
{
    paintLook(Look::Down);
}

void kpMenu::show()
{
    PaintNormal();
}

void kpMenu::gotFocus()
{
    PaintHover();
}

void kpMenu::lostFocus()
{
    PaintNormal();
}

void kpMenu::keyPress(qint16& keyAscii)
{
    // keyAscii is left as it is, so the key still goes on to the host.
    if (keyAscii == kEnter)
        ShowPopUp();
}

void kpMenu::pollHover()
{
    // While the popup is open the timer keeps running, and the look is left to ShowPopUp.
    if (m_menuOpen || cursorInside())
        return;
    timerMouse.setEnabled(false);
    PaintNormal();
}

void kpMenu::releasePress()
{
    // A host whose Click handler unloads the form from another binary may
    // release the button at once; it stays alive until the release is done.
    const platform::com::Ref<platform::com::Object> keep(static_cast<platform::com::Control*>(this));
    // The flag is cleared first so that hovers after release paint hover again.
    m_pressedFlag = false;
    // If the cursor left before release, there is no Click and no menu, only the normal look.
    if (cursorInside()) {
        raiseEvent(Click);
        // m_menuOpen stays true only for the popup from a click; the Enter key and the ShowPopUp
        // method leave it false.
        m_menuOpen = true;
        ShowPopUp();
        m_menuOpen = false;
    }
    PaintNormal();
}

void kpMenu::ShowPopUp()
{
    if (!m_menu)
        return;
    const platform::com::Ref<platform::com::Object> keep(static_cast<platform::com::Control*>(this));
    // The menu's top sits at the button's bottom edge; a button 95 pixels high pops it up at (0,
    // 95).
    const int y = heightInPixels();
    PaintDown();
    // A menu that cannot pop up shows nothing; the button returns to normal.
    runSuppressingErrors({[&] { popupMenu(m_menu, 0, y); }});
    // The normal look comes back whether or not the popup succeeded.
    PaintNormal();
}

} // namespace kpcontrols
