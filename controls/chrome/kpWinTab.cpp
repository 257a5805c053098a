/*
 * Implements one skinned tab whose three pictures per look are kept in hidden slots of imgLeft,
 * imgCenter and imgRight. showLook copies the chosen look's pictures into slot 0, the only slots
 * that are laid out and wired to mouse handlers. A mouse move shows the hover look, sets a hand
 * pointer on the host and the tab, and starts timerMouse. Each tick of pollHover ends the hover
 * once the cursor is outside and no button is held. Layout forces the height to the left end's,
 * stretches the middle between the ends and centres the caption, with each step skipped on its own
 * if it fails.
 */
#include "controls/chrome/kpWinTab.h"

#include "controls/library/DesignedFont.h"
#include "controls/library/HandPicture.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/MousePointer.h"
#include "platform/services/Services.h"

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;
using wintab::Look;

namespace {

// The caption colour of a newly built tab. kStoredForeColor differs from it, so a tab read from a
// bag with no ForeColor key does not show this colour.
constexpr OleColor kDesignedForeColor{0x808080};
constexpr OleColor kStoredForeColor{0x80000012};
constexpr int kCustomPointer = platform::forms::PointerKind::Custom;
// The caption of a new tab, and also the default for the stored Caption key.
const QString kDesignedCaption = QStringLiteral("kpWinTab");
// The design extent, before the first layout fixes the height.
constexpr double kDesignWidth = 6840;
constexpr double kDesignHeight = 1035;

// The host object as a statement of the error idiom sees it: one that is
// missing fails like a member it does not have.
platform::com::Dispatch& hostOf(platform::com::Dispatch* host)
{
    // Throwing here, inside a statement run by runSuppressingErrors, makes a tab with no host skip
    // just that one statement.
    if (!host)
        throw platform::RuntimeError(platform::RuntimeError::MemberNotSupported);
    return *host;
}

} // namespace

kpWinTab::kpWinTab() : LibraryControl(kEventInterfaceId)
{
    // The timer stays off until startHover turns it on; kHoverInterval sets how often pollHover
    // checks the cursor.
    timerMouse.setInterval(kHoverInterval);
    timerMouse.setEnabled(false);
    timerMouse.onTimer = [this] { pollHover(); };

    // Every slot gets its pictures before any slot is added as a part.
    designSlices();

    // The hand picture is never shown as a part; it only supplies the mouse icon in startHover.
    imgHand.setVisible(false);
    imgHand.setPicture(handPicture());

    lblCaption.setBackStyle(platform::forms::Label::Transparent);
    lblCaption.setAlignment(platform::forms::Label::Center);
    lblCaption.setForeColor(kDesignedForeColor);
    lblCaption.setFont(designedFont());
    lblCaption.setAutoSize(true);
    lblCaption.setCaption(kDesignedCaption);

    // Top first: the caption lies over the middle piece and under the ends.
    addPart(&imgRight[0]);
    addPart(&imgLeft[0]);
    addPart(&lblCaption);
    addPart(&imgCenter[0]);
    // Slots 1 to 3 are added below the shown parts, and designSlices has already hidden every slot
    // except wintab::Shown.
    for (std::size_t slot = 1; slot < 4; ++slot) {
        addPart(&imgLeft[slot]);
        addPart(&imgCenter[slot]);
        addPart(&imgRight[slot]);
    }
    addPart(&imgHand);

    // Only slot 0 and the caption get handlers, so a click on either end, the middle or the text
    // behaves the same. Every mouse move calls startHover again, which sends the pointer again and
    // re-enables the timer.
    for (platform::forms::InnerPart* part :
         std::initializer_list<platform::forms::InnerPart*>{&imgLeft[0], &imgCenter[0], &imgRight[0], &lblCaption}) {
        auto& handlers = part->handlers();
        handlers.click = [this] { raiseClick(); };
        handlers.mouseDown = [this](const platform::forms::MouseArgs&) { press(); };
        handlers.mouseMove = [this](const platform::forms::MouseArgs&) { startHover(); };
        handlers.mouseUp = [this](const platform::forms::MouseArgs&) { release(); };
    }

    declareMembers();
    setExtent(kDesignWidth, kDesignHeight);
}

kpWinTab::~kpWinTab() = default;

platform::com::Ref<platform::com::Object> kpWinTab::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpWinTab));
}

void kpWinTab::designSlices()
{
    for (int slot = 0; slot < 4; ++slot) {
        // The shown slot is designed with the normal pictures.
        const Look look = slot == wintab::Shown ? wintab::Normal : static_cast<Look>(slot);
        // Each slot index also serves as a Look value, since showLook later reads imgLeft[look]
        // and its two siblings.
        imgLeft[slot].setPicture(wintab::leftSlice(look));
        imgCenter[slot].setPicture(wintab::centerSlice(look));
        imgRight[slot].setPicture(wintab::rightSlice(look));
        if (slot != wintab::Shown) {
            imgLeft[slot].setVisible(false);
            imgCenter[slot].setVisible(false);
            imgRight[slot].setVisible(false);
        }
    }
    // Only the shown middle stretches, so whatever picture showLook copies into it fills the width
    // that layout gives it.
    imgCenter[0].setStretch(true);
}

void kpWinTab::declareMembers()
{
    auto& m = members();
    // Assigning a new map drops any members declared before. The tab then exposes Caption, Font,
    // ForeColor and Value, the last without a description.
    m = platform::com::DispatchMap(QStringLiteral("_kpWinTab"), kDefaultInterfaceId);
    m.property(QStringLiteral("Caption"), idCaption, ValueType::String, [this] { return Variant(caption()); },
               [this](const Variant& v) { setCaption(platform::toText(v)); },
               QStringLiteral("Returns/sets the text displayed in an object's title bar or below an object's icon."));
    m.property(QStringLiteral("Font"), idFont, ValueType::Font, [this] { return Variant(font()); },
               [this](const Variant& v) { setFont(platform::toFont(v)); }, QStringLiteral("Returns a Font object."));
    m.property(QStringLiteral("ForeColor"), idForeColor, ValueType::Color,
               [this] { return Variant::fromValue(foreColor()); },
               [this](const Variant& v) { setForeColor(platform::toOleColor(v)); },
               QStringLiteral("Returns/sets the foreground color used to display text and graphics in an object."));
    m.property(QStringLiteral("Value"), idValue, ValueType::Boolean, [this] { return Variant(value()); },
               [this](const Variant& v) { setValue(platform::toBoolean(v)); });
}

// ---- Properties ---------------------------------------------------------------

void kpWinTab::setCaption(const QString& caption)
{
    // The label sizes itself to its text, so layout centres the caption again after each change.
    lblCaption.setCaption(caption);
    layout();
    notifyChanged(QStringLiteral("Caption"));
}

void kpWinTab::setFont(const QFont& font)
{
    lblCaption.setFont(font);
    layout();
    notifyChanged(QStringLiteral("Font"));
}

void kpWinTab::setForeColor(OleColor color)
{
    // A colour does not change the label's size, so no layout is needed here.
    lblCaption.setForeColor(color);
    notifyChanged(QStringLiteral("ForeColor"));
}

void kpWinTab::setValue(bool selected)
{
    // The resting look is shown at once, even over a running hover. The hover timer keeps running
    // and shows the resting look again when the cursor leaves.
    m_selected = selected;
    showRestingLook();
    notifyChanged(QStringLiteral("Value"));
}

void kpWinTab::setCaptionBold(bool bold)
{
    QFont font = lblCaption.font();
    font.setBold(bold);
    lblCaption.setFont(font);
}

// ---- Stored settings ----------------------------------------------------------

void kpWinTab::initProperties()
{
    // Only the selection is reset; caption, font and colour keep the values the constructor gave
    // them.
    m_selected = false;
}

void kpWinTab::readProperties(const platform::PropertyBag& bag)
{
    // No picture changes and no layout: a tab stored selected shows the
    // designed normal look until Value is next assigned or a hover ends.
    m_selected = platform::toBoolean(bag.readProperty(QStringLiteral("Value"), Variant(false)));
    lblCaption.setCaption(platform::toText(bag.readProperty(QStringLiteral("Caption"), Variant(kDesignedCaption))));
    // A missing Font key gives the ambient font, not designedFont().
    lblCaption.setFont(platform::toFont(bag.readProperty(QStringLiteral("Font"), Variant(ambientFont()))));
    lblCaption.setForeColor(
        platform::toOleColor(bag.readProperty(QStringLiteral("ForeColor"), Variant::fromValue(kStoredForeColor))));
}

void kpWinTab::writeProperties(platform::PropertyBag& bag)
{
    // Each key is written with the same default its read uses, so reading back what was written
    // restores the same four values.
    bag.writeProperty(QStringLiteral("Caption"), Variant(caption()), Variant(kDesignedCaption));
    bag.writeProperty(QStringLiteral("Font"), Variant(font()), Variant(ambientFont()));
    bag.writeProperty(QStringLiteral("ForeColor"), Variant::fromValue(foreColor()), Variant::fromValue(kStoredForeColor));
    bag.writeProperty(QStringLiteral("Value"), Variant(m_selected), Variant(false));
}

// ---- Looks, hover, press --------------------------------------------------------

void kpWinTab::showLook(Look look)
{
    // Slot 0 takes the pictures of slot look: showLook(wintab::Hover) copies from imgLeft,
    // imgCenter and imgRight at index wintab::Hover. m_shownLook records that look for
    // shownLook().
    imgLeft[0].setPicture(imgLeft[look].picture());
    imgCenter[0].setPicture(imgCenter[look].picture());
    imgRight[0].setPicture(imgRight[look].picture());
    m_shownLook = look;
}

void kpWinTab::showRestingLook()
{
    // Resting means the selected pictures when Value is true and the normal pictures otherwise.
    showLook(m_selected ? wintab::Selected : wintab::Normal);
}

void kpWinTab::startHover()
{
    // While a button is held the pressed look stays, so mouse moves are ignored.
    if (m_pressed)
        return;
    showLook(wintab::Hover);
    // Each statement is skipped alone if it throws. With no host the two host puts fail, yet the
    // tab still gets the hand pointer and the timer still starts.
    runSuppressingErrors({
        [this] { hostOf(hostObject()).putRefByName(u"MouseIcon", Variant(imgHand.picture())); },
        [this] { hostOf(hostObject()).putByName(u"MousePointer", Variant(qint32(kCustomPointer))); },
        // The hand over the tab itself too.
        [this] { setMouseIcon(imgHand.picture()); },
        [this] { setMousePointer(kCustomPointer); },
        [this] { timerMouse.setEnabled(true); },
    });
}

void kpWinTab::pollHover()
{
    // While a button is held, or while the cursor is still inside, the timer keeps ticking and
    // nothing changes.
    if (m_pressed || cursorInside())
        return;
    timerMouse.setEnabled(false);
    showRestingLook();
    // Neither picture is reset.
    runSuppressingErrors({
        [this] { setMousePointer(platform::forms::PointerKind::Default); },
        [this] { hostOf(hostObject()).putByName(u"MousePointer", Variant(qint32(0))); },
    });
}

void kpWinTab::press()
{
    // The pressed look uses the normal pictures. doEvents lets pending events run, so the new
    // pictures can be painted before the handler returns.
    showLook(wintab::Normal);
    m_pressed = true;
    platform::doEvents();
}

void kpWinTab::release()
{
    // The cursor is normally still over the tab; if it has left, the running
    // poll shows the resting look at its next tick.
    showLook(wintab::Hover);
    m_pressed = false;
}

void kpWinTab::showNormalLook()
{
    // LibraryControl's normal look is the resting one, so a selected tab keeps its selected
    // pictures.
    showRestingLook();
}

void kpWinTab::showHoverLook()
{
    showLook(wintab::Hover);
}

void kpWinTab::showPressedLook()
{
    // As in press, the pressed look shows the normal pictures.
    showLook(wintab::Normal);
}

void kpWinTab::raiseClick()
{
    // Click is raised with no arguments.
    raiseEvent(Click);
}

// ---- Layout -------------------------------------------------------------------

void kpWinTab::resize()
{
    layout();
}

void kpWinTab::layout()
{
    // Both values stay 0 if reading the size fails, and the later steps then work with 0.
    double w = 0;
    double h = 0;
    runSuppressingErrors({
        // As high as the left end, whatever the host asked for.
        [this] { setExtent(extentWidth(), imgLeft[0].height() * platform::TwipsPerPixel::y()); },
        [&] { w = widthInPixels(); },
        [&] { h = heightInPixels(); },
        [this] { imgLeft[0].move(0, 0); },
        [&] { imgRight[0].move(static_cast<int>(w) - imgRight[0].width(), 0); },
        [&] {
            // Example: w 200 with ends 10 and 12 wide gives a middle 178 wide at x 10. When the
            // two ends are wider than the tab, the throw skips only this step, so the middle keeps
            // its old place.
            const int middle = static_cast<int>(w) - imgLeft[0].width() - imgRight[0].width();
            if (middle < 0)
                throw platform::RuntimeError(platform::RuntimeError::InvalidPropertyValue);
            imgCenter[0].move(imgLeft[0].width(), 0, middle, imgCenter[0].height());
        },
        [&] {
            // Example: w 200 and a label 61 wide give 69.5, which rounds half to even to 70; h 23
            // and a label 13 high give 5.
            const double left = w / 2 - lblCaption.width() / 2.0;
            const double top = h / 2 - lblCaption.height() / 2.0;
            lblCaption.move(static_cast<int>(platform::roundHalfEven(left)),
                            static_cast<int>(platform::roundHalfEven(top)));
        },
        [this] {
            // The caption may run past the right end, but it never starts before the left end's
            // right edge.
            if (lblCaption.left() < imgLeft[0].width())
                lblCaption.setLeft(imgLeft[0].width());
        },
    });
}

} // namespace kpcontrols
