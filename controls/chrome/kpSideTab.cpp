/*
 * Builds one accordion panel: a windowed caption bar holding the pin, the caption label and the
 * bar background, over a border shape and hidden images whose pictures supply the bar's state and
 * hover looks and the two pin looks. A release on the caption toggles the panel through
 * setExpanded when AutoExpand is on. expand grows the height to MaxHeight, stepwise or at once,
 * and contract shrinks it to the bar's height; each updates m_expanded, the bar picture and the
 * caption colour, and raises events. Properties go through the dispatch map; storedSettings loads
 * only the fields, so show reapplies AutoContract to bring the pin picture into line.
 */
#include "controls/chrome/kpSideTab.h"

#include "controls/chrome/SideTabPictures.h"
#include "controls/library/DesignedFont.h"
#include "controls/library/HandPicture.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/Form.h"
#include "platform/services/Services.h"

#include <QWidget>

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ParameterInfo;
using platform::com::ValueType;

namespace {

constexpr OleColor kWhite{0xFFFFFF};
constexpr OleColor kDesignedCaptionColor{0x808080};
constexpr OleColor kDesignedBorderColor{0xC5B6A3};
// These are the ForeColor and BorderColor defaults that storedSettings reports. They differ from
// the designed colours the constructor gives the label and border.
constexpr OleColor kStoredCaptionColor{0x30A0B8};
constexpr OleColor kStoredBorderColor{0x80000008};
constexpr OleColor kContractedCaptionColor{0xC25418};
const QString kDesignedCaption = QStringLiteral("kpSideTab");

// The gap in pixels that layout leaves between the pin and the bar's right edge.
constexpr int kPinGap = 3;

// Used only for the caption the constructor shows; a loaded or put Font replaces it.
QFont designedCaptionFont()
{
    QFont font = designedFont();
    font.setBold(true);
    return font;
}

// The collection of the controls that the host placed inside the panel:
// Count, and Item(index) from 0 in the order they were placed.
class ContainedControls final : public platform::com::Dispatch {
public:
    // The items are copied when the collection is made, so controls added to the panel later do
    // not appear in it.
    explicit ContainedControls(std::vector<platform::com::ObjectRef> items)
        : m_items(std::move(items)), m_members(QStringLiteral("ContainedControls"))
    {
        m_members.readOnly(QStringLiteral("Count"), 1, ValueType::Long,
                           [this] { return Variant(static_cast<qint32>(m_items.size())); });
        m_members.method(QStringLiteral("Item"), 0, ValueType::Object,
                         {ParameterInfo{QStringLiteral("Index"), ValueType::Long}},
                         [this](platform::com::Arguments& args) {
                             const qint32 index = platform::toLong(args[0]);
                             // With three items, Item(2) returns the third, while Item(3) or
                             // Item(-1) raises subscript out of range.
                             if (index < 0 || index >= static_cast<qint32>(m_items.size()))
                                 throw platform::RuntimeError(platform::RuntimeError::SubscriptOutOfRange);
                             return Variant::fromValue(m_items[static_cast<std::size_t>(index)]);
                         });
    }

    Variant invoke(platform::com::MemberId id, platform::com::InvokeKind kind,
                   platform::com::Arguments& args) override
    {
        return m_members.invoke(id, kind, args);
    }
    std::optional<platform::com::MemberId> memberId(QStringView name) const override
    {
        return m_members.memberId(name);
    }
    void* queryInterface(const platform::com::Guid& iid) noexcept override
    {
        // The object answers for Dispatch itself and leaves every other interface to the base.
        if (auto* p = platform::com::interfaceCast<platform::com::Dispatch>(this, iid))
            return p;
        return Object::queryInterface(iid);
    }

private:
    std::vector<platform::com::ObjectRef> m_items;
    platform::com::DispatchMap m_members;
};

} // namespace

platform::com::Ref<platform::com::Object> kpSideTab::create()
{
    return platform::com::Ref<platform::com::Object>(new kpSideTab);
}

kpSideTab::kpSideTab() : LibraryControl(kEventInterfaceId)
{
    setContainer(true);
    UserControl::setBackColor(kWhite);

    // The caption bar is a window: it lies over the outline and over the
    // windowless controls of the host.
    bgCaption = new platform::forms::PictureBox(QStringLiteral("bgCaption"), surface());
    // Design geometry. Layout later moves the bar to the top left at the full width, and contract
    // keeps its 23-pixel height as the contracted height.
    bgCaption->setGeometry(44, 70, 197, 23);

    imgPin.setPicture(sidetab::plainPin());
    // At 176 in a 197-pixel bar; layout re-places the pin kPinGap pixels from the right edge at
    // every resize.
    imgPin.move(176, 4, 16, 16);
    lblCaption.setBackStyle(platform::forms::Label::Transparent);
    lblCaption.setAlignment(platform::forms::Label::Center);
    lblCaption.setForeColor(kDesignedCaptionColor);
    lblCaption.setFont(designedCaptionFont());
    lblCaption.setCaption(kDesignedCaption);
    lblCaption.move(6, 4, 179, 13);
    keepFontIn(lblCaption);
    imgTitleBG.setStretch(true);
    imgTitleBG.setPicture(sidetab::contractedBar());
    imgTitleBG.move(38, 0, 86, 23);
    // These parts go into the caption bar, not the control's surface, so they are drawn inside the
    // windowed bar above the outline.
    for (platform::forms::InnerPart* part : {static_cast<platform::forms::InnerPart*>(&imgPin),
                                             static_cast<platform::forms::InnerPart*>(&lblCaption),
                                             static_cast<platform::forms::InnerPart*>(&imgTitleBG)})
        bgCaption->addPart(part);

    imgsPin0.setPicture(sidetab::plainPin());
    // The plain pin is shown while AutoContract is true and the framed pin while it is false (see
    // setAutoContract).
    imgsPin1.setPicture(sidetab::framedPin());
    imgHand.setPicture(handPicture());
    imgbg3.setStretch(true);
    // imgbg3 holds the hover picture, imgbg1 the expanded picture and imgbg2 the contracted
    // picture; imgTitleBG is given copies of them.
    imgbg3.setPicture(sidetab::hoverBar());
    imgbg3.move(0, 0, 75, 23);
    imgbg1.setStretch(true);
    imgbg1.setPicture(sidetab::expandedBar());
    imgbg1.move(0, 0, 86, 23);
    imgbg2.setStretch(true);
    imgbg2.setPicture(sidetab::contractedBar());
    imgbg2.move(0, 0, 71, 23);
    shpBorder.setShape(platform::forms::Shape::Rectangle);
    shpBorder.setBorderStyle(1);
    shpBorder.setBorderWidth(1);
    shpBorder.setBackStyle(0);
    shpBorder.setBorderColor(kDesignedBorderColor);
    for (platform::forms::InnerPart* part :
         std::initializer_list<platform::forms::InnerPart*>{&imgsPin0, &imgsPin1, &imgHand, &imgbg3, &imgbg1, &imgbg2,
                                                            &shpBorder}) {
        // Apart from the border, these images stay hidden; the code reads their pictures instead
        // of drawing them.
        if (part != &shpBorder)
            part->setVisible(false);
        addPart(part);
    }

    // The hover area is the caption bar, not the whole panel.
    designHoverTimer(timerMouse, bgCaption, HandOrder::IconFirst);

    for (platform::forms::InnerPart* part : {static_cast<platform::forms::InnerPart*>(&lblCaption),
                                             static_cast<platform::forms::InnerPart*>(&imgTitleBG)}) {
        // A press on the label or the bar background raises CaptionClick at once, before the
        // release that may toggle the panel. The pin has no such handlers, so pressing it raises
        // neither CaptionClick nor CaptionMouseUp.
        part->handlers().mouseDown = [this](const platform::forms::MouseArgs&) { raiseEvent(CaptionClick); };
        part->handlers().mouseMove = [this](const platform::forms::MouseArgs&) { startHover(); };
        part->handlers().mouseUp = [this](const platform::forms::MouseArgs& args) { caption_MouseUp(args); };
    }
    // Flipping AutoContract also swaps the pin picture.
    imgPin.handlers().click = [this] { setAutoContract(!m_autoContract); };
    // Click comes from this handler; raiseClick is overridden to do nothing.
    surfaceHandlers().click = [this] { raiseEvent(Click); };

    declareMembers();
    // 5040 by 5355 twips, the design size.
    setExtent(kDesignWidth, kDesignHeight);
}

kpSideTab::~kpSideTab() = default;

void kpSideTab::declareMembers()
{
    using platform::toBoolean;
    using platform::toOleColor;
    auto& m = members();
    m = platform::com::DispatchMap(QStringLiteral("_kpSideTab"), kDefaultInterfaceId);
    // Colour getters return the OleColor wrapped as a variant instead of as a plain number.
    auto colour = [](OleColor c) { return Variant::fromValue(c); };
    m.property(QStringLiteral("Caption"), idCaption, ValueType::String, [this] { return Variant(caption()); },
               [this](const Variant& v) { setCaption(platform::toText(v)); },
               QStringLiteral("Returns/sets the text displayed in an object's title bar or below an object's icon."));
    m.property(QStringLiteral("Font"), idFont, ValueType::Font, [this] { return Variant(font()); },
               [this](const Variant& v) { setFont(platform::toFont(v)); }, QStringLiteral("Returns a Font object."));
    declareFontProperty(m, FontAttribute::Bold, idFontBold, QStringLiteral("Returns/sets bold font styles."));
    declareFontProperty(m, FontAttribute::Italic, idFontItalic,
                        QStringLiteral("Returns/sets italic font styles."));
    declareFontProperty(
        m, FontAttribute::Name, idFontName,
        QStringLiteral("Specifies the name of the font that appears in each row for the given level."));
    declareFontProperty(
        m, FontAttribute::Size, idFontSize,
        QStringLiteral("Specifies the size (in points) of the font that appears in each row for the "
                       "given level."));
    declareFontProperty(m, FontAttribute::Strikethru, idFontStrikethru,
                        QStringLiteral("Returns/sets strikethrough font styles."));
    declareFontProperty(m, FontAttribute::Underline, idFontUnderline,
                        QStringLiteral("Returns/sets underline font styles."));
    m.property(QStringLiteral("ForeColor"), idForeColor, ValueType::Color, [=, this] { return colour(foreColor()); },
               [this](const Variant& v) { setForeColor(toOleColor(v)); },
               QStringLiteral("Returns/sets the foreground color used to display text and graphics in an object."));
    m.property(QStringLiteral("MaxHeight"), idMaxHeight, ValueType::Integer, [this] { return Variant(maxHeight()); },
               [this](const Variant& v) { setMaxHeight(platform::toInteger(v)); });
    m.property(QStringLiteral("Expanded"), idExpanded, ValueType::Boolean, [this] { return Variant(expanded()); },
               [this](const Variant& v) { setExpanded(toBoolean(v)); });
    m.hidden();
    m.property(QStringLiteral("ResizeAni"), idResizeAni, ValueType::Boolean, [this] { return Variant(resizeAni()); },
               [this](const Variant& v) { setResizeAni(toBoolean(v)); });
    m.property(QStringLiteral("BorderColor"), idBorderColor, ValueType::Color,
               [=, this] { return colour(borderColor()); }, [this](const Variant& v) { setBorderColor(toOleColor(v)); },
               QStringLiteral("Returns/sets the background color used to display text and graphics in an object."));
    m.property(QStringLiteral("AutoExpand"), idAutoExpand, ValueType::Boolean,
               [this] { return Variant(autoExpand()); }, [this](const Variant& v) { setAutoExpand(toBoolean(v)); });
    // Toggles the panel without putting Expanded, so no change notice is sent.
    m.method(QStringLiteral("HideExpand"), idHideExpand, ValueType::Void, {}, [this](platform::com::Arguments&) {
        HideExpand();
        return Variant();
    });
    m.property(QStringLiteral("Enabled"), idEnabled, ValueType::Boolean, [this] { return Variant(enabled()); },
               [this](const Variant& v) { setEnabledProperty(toBoolean(v)); },
               QStringLiteral("Returns/sets a value that determines whether an object can respond to "
                              "user-generated events."));
    m.readOnly(QStringLiteral("ContainedControls"), idContainedControls, ValueType::Object,
               [this] {
                   std::vector<platform::com::ObjectRef> items;
                   // A fresh collection is built on every read from the current contained
                   // controls, each added as its extender's object.
                   for (platform::forms::Extender* ext : contained())
                       items.push_back(platform::com::ObjectRef(ext->object()));
                   return Variant::fromValue(
                       platform::com::ObjectRef(platform::com::adopt(new ContainedControls(std::move(items)))));
               },
               QStringLiteral("A collection whose elements represent each control on a form, including elements "
                              "of control arrays. "));
    m.property(QStringLiteral("ContractedForeColor"), idContractedForeColor, ValueType::Color,
               [=, this] { return colour(contractedForeColor()); },
               [this](const Variant& v) { setContractedForeColor(toOleColor(v)); });
    m.property(QStringLiteral("ExpandedForeColor"), idExpandedForeColor, ValueType::Color,
               [=, this] { return colour(expandedForeColor()); },
               [this](const Variant& v) { setExpandedForeColor(toOleColor(v)); });
    m.property(QStringLiteral("BackColor"), idBackColor, ValueType::Color, [=, this] { return colour(backColor()); },
               [this](const Variant& v) { setBackColor(toOleColor(v)); },
               QStringLiteral("Returns/sets the background color used to display text and graphics in an object."));
    m.property(QStringLiteral("AutoContract"), idAutoContract, ValueType::Boolean,
               [this] { return Variant(autoContract()); },
               [this](const Variant& v) { setAutoContract(toBoolean(v)); });
}

// ---- Properties ---------------------------------------------------------------

void kpSideTab::setCaption(const QString& caption)
{
    lblCaption.setCaption(caption);
    notifyChanged(QStringLiteral("Caption"));
}

void kpSideTab::setFont(const QFont& font)
{
    lblCaption.setFont(font);
    m_ownFont = font;
    notifyChanged(QStringLiteral("Font"));
}

void kpSideTab::setForeColor(OleColor color)
{
    lblCaption.setForeColor(color);
    notifyChanged(QStringLiteral("ForeColor"));
}

void kpSideTab::setMaxHeight(qint16 twips)
{
    m_maxHeight = twips;
    notifyChanged(QStringLiteral("MaxHeight"));
}

void kpSideTab::setExpanded(bool expand)
{
    // Outside user mode, the put raises error 387 before anything changes; caption_MouseUp catches
    // it.
    if (!ambientUserMode())
        throw platform::RuntimeError(platform::RuntimeError::PropertyNotSettable);
    if (expand)
        this->expand(true, Spin::DispatchOnce);
    else
        contract();
    // This also runs when expand stopped early and left the flag false.
    notifyChanged(QStringLiteral("Expanded"));
}

void kpSideTab::setResizeAni(bool animate)
{
    m_resizeAni = animate;
    notifyChanged(QStringLiteral("ResizeAni"));
}

void kpSideTab::setBorderColor(OleColor color)
{
    shpBorder.setBorderColor(color);
    notifyChanged(QStringLiteral("BorderColor"));
}

void kpSideTab::setAutoExpand(bool autoExpand)
{
    m_autoExpand = autoExpand;
    notifyChanged(QStringLiteral("AutoExpand"));
}

void kpSideTab::HideExpand()
{
    // The toggle follows the flag, not the real height.
    if (m_expanded)
        contract();
    else
        expand(false, Spin::DispatchEveryTurn);
}

void kpSideTab::setEnabledProperty(bool enabled)
{
    for (platform::forms::Extender* ext : contained()) {
        // Each control is handled separately, so one that fails does not stop the rest. Controls
        // with an object get Enabled put by name; the rest have their window enabled.
        runSuppressingErrors({[ext, enabled] {
            if (ext->object())
                ext->object()->putByName(u"Enabled", Variant(enabled));
            else if (ext->window())
                ext->window()->setEnabled(enabled);
        }});
    }
    // The panel's own enabled state is not touched.
    m_enabledFlag = enabled;
    notifyChanged(QStringLiteral("Enabled"));
}

void kpSideTab::setContractedForeColor(OleColor color)
{
    m_contractedForeColor = color;
    notifyChanged(QStringLiteral("ContractedForeColor"));
}

void kpSideTab::setExpandedForeColor(OleColor color)
{
    m_expandedForeColor = color;
    notifyChanged(QStringLiteral("ExpandedForeColor"));
}

void kpSideTab::setBackColor(OleColor color)
{
    UserControl::setBackColor(color);
    notifyChanged(QStringLiteral("BackColor"));
}

void kpSideTab::setAutoContract(bool autoContract)
{
    m_autoContract = autoContract;
    // True shows the plain pin, false the framed pin.
    imgPin.setPicture(autoContract ? imgsPin0.picture() : imgsPin1.picture());
    notifyChanged(QStringLiteral("AutoContract"));
}

// ---- Expansion and contraction ------------------------------------------------

void kpSideTab::expand(bool showPictureAtStart, Spin spin)
{
    // BeforeExpand is raised even when the expansion then ends early.
    raiseEvent(BeforeExpand);
    if (showPictureAtStart)
        imgTitleBG.setPicture(imgbg1.picture());
    if (m_resizeAni) {
        // If the panel is already at MaxHeight, the flag becomes false and CompleteExpand is not
        // raised. Only the toggle path resets the caption colour.
        if (!growInSteps(spin)) {
            m_expanded = false;
            // The toggle method leaves the caption in the contracted colour;
            // the property put leaves it as it was.
            if (spin == Spin::DispatchEveryTurn)
                lblCaption.setForeColor(m_contractedForeColor);
            return;
        }
    } else {
        // Without animation the height is set straight to MaxHeight, which can also make the panel
        // shorter; with the default MaxHeight of 0 it takes the height to zero.
        setExtent(extentWidth(), m_maxHeight);
    }
    m_expanded = true;
    imgTitleBG.setPicture(imgbg1.picture());
    lblCaption.setForeColor(m_expandedForeColor);
    raiseEvent(CompleteExpand);
}

bool kpSideTab::growInSteps(Spin spin)
{
    // With the default MaxHeight of 0, this always returns false.
    if (!(m_maxHeight > extentHeight()))
        return false;
    // Twice the remaining distance in pixels, as twips: 2/15 of it at 15
    // twips per pixel, so about eight steps; the last is not trimmed.
    const qint16 step = platform::toInt16(2.0 * (m_maxHeight - extentHeight()) / platform::TwipsPerPixel::y());
    while (extentHeight() < m_maxHeight) {
        const double before = extentHeight();
        setExtent(extentWidth(), before + step);
        // A step too small to change the height would never arrive; the
        // expansion ends where it is.
        if (!(extentHeight() > before))
            break;
        // Pending events, including handlers of the host and of this panel, can run here before
        // the expansion is finished.
        if (spin == Spin::DispatchOnce) {
            // One event dispatch, then a busy wait of kStepSpin milliseconds.
            platform::doEvents();
            platform::busySpin(kStepSpin);
        } else {
            const quint32 start = platform::tickCount();
            // Events are dispatched over and over until kStepSpin milliseconds have passed.
            do {
                platform::doEvents();
            } while (platform::tickCount() - start < kStepSpin);
        }
    }
    return true;
}

void kpSideTab::contract()
{
    // There is no animation, whatever ResizeAni says. The bar's 23 pixels become 345 twips at 15
    // twips per pixel.
    setExtent(extentWidth(), bgCaption->height() * platform::TwipsPerPixel::y());
    m_expanded = false;
    imgTitleBG.setPicture(imgbg2.picture());
    lblCaption.setForeColor(m_contractedForeColor);
    raiseEvent(CompleteContract);
}

void kpSideTab::caption_MouseUp(const platform::forms::MouseArgs& args)
{
    if (m_autoExpand) {
        try {
            setExpanded(!m_expanded);
        } catch (const platform::RuntimeError&) {
            // A release in a design environment toggles nothing.
        }
    }
    // CaptionMouseUp is raised whether or not a toggle ran, and only after any animated growth has
    // finished. Button and shift are 16-bit; x and y are floats.
    platform::com::Arguments eventArgs{Variant(qint16(args.button)), Variant(qint16(args.shift)),
                                       Variant(static_cast<float>(args.x)), Variant(static_cast<float>(args.y))};
    raiseEvent(CaptionMouseUp, eventArgs);
}

// ---- Hover ----------------------------------------------------------------------

void kpSideTab::showNormalLook()
{
    // When the hover ends, the bar returns to the picture for the flag's state.
    imgTitleBG.setPicture(m_expanded ? imgbg1.picture() : imgbg2.picture());
}

void kpSideTab::showHoverLook()
{
    imgTitleBG.setPicture(imgbg3.picture());
}

// ---- Layout -----------------------------------------------------------------------

void kpSideTab::resize()
{
    layout();
}

void kpSideTab::show()
{
    // A loaded AutoContract sets only the field, so this puts it again to show the matching pin
    // and send its change notice.
    setAutoContract(m_autoContract);
}

void kpSideTab::layout()
{
    const int w = widthInPixels();
    const int h = heightInPixels();
    // Each placement runs on its own, so a step that fails does not skip the later ones.
    runSuppressingErrors({
        [&] {
            bgCaption->setGeometry(0, 0, w, bgCaption->height());
            // The bar is raised at every layout, so it stays above the host's controls.
            bgCaption->raise();
        },
        [&] { imgPin.move(bgCaption->width() - imgPin.width() - kPinGap, imgPin.top()); },
        [&] { imgTitleBG.move(0, 0, bgCaption->width(), imgTitleBG.height()); },
        [&] { lblCaption.move(0, 4, w, lblCaption.height()); },
        [&] { shpBorder.move(0, 0, w, h); },
    });
    raiseEvent(Resize);
}

// ---- Stored settings ----------------------------------------------------------

std::vector<StoredSetting> kpSideTab::storedSettings()
{
    using platform::toBoolean;
    using platform::toOleColor;
    // Each call returns a factory that hands back a copy of the given default.
    auto fixed = [](Variant v) { return [v] { return v; }; };
    auto colour = [](OleColor c) { return Variant::fromValue(c); };
    // Builds a setting for a bool field: loading and saving touch only the field, with no setter
    // side effects.
    auto flag = [fixed](const QString& key, bool byDefault, bool* member) {
        return StoredSetting{key, fixed(Variant(byDefault)), Variant(byDefault),
                             [member](const Variant& v) { *member = toBoolean(v); },
                             [member] { return Variant(*member); }};
    };
    return {
        {QStringLiteral("Caption"), fixed(Variant(kDesignedCaption)), Variant(kDesignedCaption),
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
        fontSetting(FontAttribute::Underline),
        {QStringLiteral("ForeColor"), fixed(colour(kStoredCaptionColor)), colour(kStoredCaptionColor),
         [this](const Variant& v) { lblCaption.setForeColor(toOleColor(v)); },
         [=, this] { return colour(foreColor()); }},
        {QStringLiteral("MaxHeight"), fixed(Variant(qint16(0))), Variant(qint16(0)),
         [this](const Variant& v) { m_maxHeight = platform::toInteger(v); },
         [this] { return Variant(m_maxHeight); }},
        // The flag alone: no size, picture or colour changes, and no error
        // in a design environment.
        flag(QStringLiteral("Expanded"), false, &m_expanded),
        flag(QStringLiteral("ResizeAni"), true, &m_resizeAni),
        {QStringLiteral("BorderColor"), fixed(colour(kStoredBorderColor)), colour(kStoredBorderColor),
         [this](const Variant& v) { shpBorder.setBorderColor(toOleColor(v)); },
         [=, this] { return colour(borderColor()); }},
        flag(QStringLiteral("AutoExpand"), true, &m_autoExpand),
        // The flag alone: the contained controls are not touched at load.
        flag(QStringLiteral("Enabled"), true, &m_enabledFlag),
        {QStringLiteral("ContractedForeColor"), fixed(colour(kContractedCaptionColor)),
         colour(kContractedCaptionColor), [this](const Variant& v) { m_contractedForeColor = toOleColor(v); },
         [=, this] { return colour(m_contractedForeColor); }},
        {QStringLiteral("ExpandedForeColor"), fixed(colour(kWhite)), colour(kWhite),
         [this](const Variant& v) { m_expandedForeColor = toOleColor(v); },
         [=, this] { return colour(m_expandedForeColor); }},
        {QStringLiteral("BackColor"), fixed(colour(kWhite)), colour(kWhite),
         [this](const Variant& v) { UserControl::setBackColor(toOleColor(v)); },
         [=, this] { return colour(backColor()); }},
        // The pin picture follows at Show.
        flag(QStringLiteral("AutoContract"), true, &m_autoContract),
    };
}

// These match the storedSettings defaults. The member initialisers differ (ResizeAni, AutoExpand,
// Enabled and AutoContract start false), so the values before this or a load are not the defaults.
void kpSideTab::initProperties()
{
    m_maxHeight = 0;
    m_expanded = false;
    m_resizeAni = true;
    m_autoExpand = true;
    m_enabledFlag = true;
    m_contractedForeColor = kContractedCaptionColor;
    m_expandedForeColor = kWhite;
    m_autoContract = true;
}

} // namespace kpcontrols
