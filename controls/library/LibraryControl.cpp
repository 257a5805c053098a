/*
 * Shared behaviour for the library's controls. A table of rules, one per font attribute in enum
 * order, maps each attribute to its property name, type and QFont accessors, so the put, the
 * dispatch declaration and the stored setting all go through the same code. The hover idiom runs
 * as designHoverTimer, then startHover on a move, then pollHover on each tick until the cursor
 * leaves. The press idiom is showPressed followed by endPress, which raises Click. The host's
 * pointer is changed in the order the control chose.
 */
#include "controls/library/LibraryControl.h"

#include "controls/library/HandPicture.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/gdi/FormFonts.h"
#include "platform/services/Services.h"

namespace kpcontrols {

using platform::Variant;
using platform::com::ValueType;

namespace {

// One attribute's property name and type, how its value is read from a font, and how it is written
// into one.
struct FontAttributeRule {
    QString property;
    ValueType type;
    Variant (*take)(const QFont& font);
    void (*apply)(QFont& font, const Variant& value);
};

// In the order of LibraryControl::FontAttribute.
const FontAttributeRule kFontAttributeRules[] = {
    {QStringLiteral("FontBold"), ValueType::Boolean, [](const QFont& f) { return Variant(f.bold()); },
     [](QFont& f, const Variant& v) { f.setBold(platform::toBoolean(v)); }},
    {QStringLiteral("FontItalic"), ValueType::Boolean, [](const QFont& f) { return Variant(f.italic()); },
     [](QFont& f, const Variant& v) { f.setItalic(platform::toBoolean(v)); }},
    {QStringLiteral("FontName"), ValueType::String, [](const QFont& f) { return Variant(f.family()); },
     [](QFont& f, const Variant& v) { f.setFamily(platform::toText(v)); }},
    {QStringLiteral("FontSize"), ValueType::Single,
     [](const QFont& f) { return Variant(static_cast<float>(f.pointSizeF())); },
     [](QFont& f, const Variant& v) { f.setPointSizeF(platform::toSingle(v)); }},
    {QStringLiteral("FontStrikethru"), ValueType::Boolean,
     [](const QFont& f) { return Variant(f.strikeOut()); },
     [](QFont& f, const Variant& v) { f.setStrikeOut(platform::toBoolean(v)); }},
    {QStringLiteral("FontUnderline"), ValueType::Boolean,
     [](const QFont& f) { return Variant(f.underline()); },
     [](QFont& f, const Variant& v) { f.setUnderline(platform::toBoolean(v)); }},
};

// Indexes by the enum's value, so the table must stay in enum order and hold one entry per
// attribute.
const FontAttributeRule& ruleOf(LibraryControl::FontAttribute attribute)
{
    return kFontAttributeRules[static_cast<std::size_t>(attribute)];
}

// For example, 0 or -2 are refused and 8.25 passes.
bool isUsableSize(const Variant& points)
{
    return platform::toSingle(points) > 0;
}

} // namespace

// Installs the form fonts from the constructor, so they are in place before any caption is drawn.
LibraryControl::LibraryControl(const platform::com::Guid& eventInterface, WindowKind kind)
    : UserControl(eventInterface, kind)
{
    // The controls' designs ask for faces a Linux host seldom has; whatever
    // program sites the first control, its captions get the nearest ones.
    platform::gdi::installFormFonts();
}

qint16 LibraryControl::widthInPixels() const
{
    return platform::twipsToPixelsX(extentWidth());
}

qint16 LibraryControl::heightInPixels() const
{
    return platform::twipsToPixelsY(extentHeight());
}

// Each key is read with its read default evaluated at that moment, so later settings can see
// earlier ones applied.
void LibraryControl::readSettings(const platform::PropertyBag& bag, const std::vector<StoredSetting>& table)
{
    for (const StoredSetting& setting : table)
        setting.apply(bag.readProperty(setting.key, setting.readDefault()));
}

void LibraryControl::writeSettings(platform::PropertyBag& bag, const std::vector<StoredSetting>& table)
{
    for (const StoredSetting& setting : table)
        bag.writeProperty(setting.key, setting.take(), setting.writeDefault);
}

// Only std::exception and its subclasses are caught; anything else still propagates.
void LibraryControl::runSuppressingErrors(std::initializer_list<std::function<void()>> statements)
{
    for (const auto& statement : statements) {
        try {
            statement();
        } catch (const std::exception&) {
            // The idiom: a failing statement is skipped and nothing is shown.
        }
    }
}

void LibraryControl::applyFontAttribute(FontAttribute attribute, const Variant& value)
{
    // The caption's font is copied, changed and set back, because QFont has value semantics.
    QFont font = m_fontCaption->font();
    ruleOf(attribute).apply(font, value);
    m_fontCaption->setFont(font);
}

void LibraryControl::putFontAttribute(FontAttribute attribute, const Variant& value)
{
    // The size is refused before any change, so an invalid put leaves the font and the host
    // unnotified.
    if (attribute == FontAttribute::Size && !isUsableSize(value))
        throw platform::RuntimeError(platform::RuntimeError::InvalidPropertyValue);
    applyFontAttribute(attribute, value);
    notifyChanged(ruleOf(attribute).property);
}

void LibraryControl::declareFontProperty(platform::com::DispatchMap& members, FontAttribute attribute,
                                         platform::com::MemberId id, const QString& description)
{
    const FontAttributeRule& rule = ruleOf(attribute);
    // The getter keeps a reference into the static rule table, which outlives every control.
    members.property(
        rule.property, id, rule.type, [this, &rule] { return rule.take(m_fontCaption->font()); },
        [this, attribute](const Variant& v) { putFontAttribute(attribute, v); }, description);
}

StoredSetting LibraryControl::fontSetting(FontAttribute attribute)
{
    const FontAttributeRule& rule = ruleOf(attribute);
    auto take = [this, &rule] { return rule.take(m_fontCaption->font()); };
    auto apply = [this, attribute](const Variant& v) {
        // A stored size not above 0 is skipped silently, where the put would throw.
        if (attribute != FontAttribute::Size || isUsableSize(v))
            applyFontAttribute(attribute, v);
    };
    // The flags are written against false and read with false when absent. The name and size
    // default to the caption's current font and are written against "" and 0.
    switch (attribute) {
    case FontAttribute::Name:
        return {rule.property, take, Variant(QString()), apply, take};
    case FontAttribute::Size:
        return {rule.property, take, Variant(0.0f), apply, take};
    default:
        return {rule.property, [] { return Variant(false); }, Variant(false), apply, take};
    }
}

bool LibraryControl::cursorInside(const QWidget* area) const
{
    // Without an area, the control's top-level window is tested.
    const QWidget* target = area ? area : const_cast<LibraryControl*>(this)->window();
    if (!target)
        return false;
    return platform::windowRect(*target).containsWithEdges(platform::cursorPos());
}

void LibraryControl::setHostPointer(int pointer, const QImage* icon)
{
    platform::com::Dispatch* host = hostObject();
    if (!host)
        return;
    // With IconFirst the picture goes in before the pointer number, otherwise after it; without an
    // icon, only the pointer is set.
    const bool iconFirst = m_handOrder == HandOrder::IconFirst;
    try {
        if (icon && iconFirst)
            host->putRefByName(u"MouseIcon", Variant(*icon));
        host->putByName(u"MousePointer", Variant(qint32(pointer)));
        if (icon && !iconFirst)
            host->putRefByName(u"MouseIcon", Variant(*icon));
    } catch (const platform::RuntimeError& error) {
        // A host without the pointer properties keeps its own pointer.
        if (error.number() != platform::RuntimeError::MemberNotSupported)
            throw;
    }
}

void LibraryControl::designHoverTimer(platform::forms::Timer& hoverTimer, const QWidget* hoverArea,
                                      HandOrder order)
{
    // The area is held by a QPointer, so a destroyed widget reads as null and the polls fall back
    // to the window.
    m_hoverTimer = &hoverTimer;
    m_hoverArea = hoverArea;
    m_handOrder = order;
    hoverTimer.setInterval(kHoverInterval);
    hoverTimer.setEnabled(false);
    // The timer stays off until startHover, and each tick calls pollHover.
    hoverTimer.onTimer = [this] { pollHover(); };
}

void LibraryControl::startHover()
{
    // Pointer 99 with the hand picture. The hover look is held back while pressed, so the pressed
    // look stays.
    setHostPointer(99, &handPicture());
    if (!m_pressed)
        showHoverLook();
    m_hoverTimer->setEnabled(true);
}

void LibraryControl::pollHover()
{
    // While the cursor is inside, the poll does nothing and the timer keeps running.
    if (cursorInside(m_hoverArea))
        return;
    m_hoverTimer->setEnabled(false);
    // IconFirst resets the pointer before the normal look is redrawn, and PointerFirst resets it
    // after.
    if (m_handOrder == HandOrder::IconFirst)
        setHostPointer(0);
    showNormalLook();
    if (m_handOrder == HandOrder::PointerFirst)
        setHostPointer(0);
}

void LibraryControl::showPressed()
{
    m_pressed = true;
    showPressedLook();
    // The pressed look is painted before events are processed, so it shows even during the busy
    // hold.
    refresh();
    // A release that is already queued is handled here, Click included,
    // before the hold; nothing at all is handled during the hold.
    platform::doEvents();
    platform::busySpin(kPressHold);
}

void LibraryControl::endPress()
{
    m_pressed = false;
    // The cursor is tested against the control's window before the look changes, and Click is
    // raised only when it is inside.
    const bool inside = cursorInside();
    showNormalLook();
    if (inside)
        raiseClick();
}

} // namespace kpcontrols
