/*
 * A year chooser built from one drop-down combo box that lists every year from Min to Max and also
 * takes typed text. The combo's events flow into handlers that turn its text into a year through
 * setYearVal, which selects the matching item, keeps the value and raises Change; the key events
 * are passed to the host and back. Min and Max must be set before a year can be, since setYearVal
 * ignores any year outside them, and each change of range rebuilds the list. The stored settings
 * restore the fields directly and check the range only as a pair.
 */
#include "controls/grid/kpYearView.h"

#include "controls/grid/ChooserToday.h"
#include "platform/controls/ComboBox.h"
#include "platform/core/OleColor.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/TextNumber.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"

#include <QApplication>

#include <cmath>
#include <optional>

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;

namespace {

// The design extent, 97 x 28 pixels; the list at 91 x 21.
constexpr double kDesignWidth = 1455;
// Both extents are in twips, 15 to a pixel: 97 x 15 = 1455 and 28 x 15 = 420.
constexpr double kDesignHeight = 420;
const QRect kListPlace(0, 0, 91, 21);

// The year a numeric text names, rounded half to even; nothing for a text
// that is no number or whose number does not fit 16 bits.
std::optional<qint16> yearOfNumericText(const QString& text)
{
    // A non-numeric text never reaches the conversion, so only a numeric one can throw.
    if (!platform::isNumericText(text))
        return std::nullopt;
    try {
        // Ties go to the even year: "2024.5" gives 2024 and "2025.5" gives 2026.
        const double value = platform::roundHalfEven(platform::numberOfText(text));
        // The range is tested on the double before the cast, because converting an out-of-range
        // double to qint16 is undefined.
        if (value < -32768 || value > 32767)
            return std::nullopt;
        return qint16(value);
    } catch (const platform::RuntimeError&) {
        return std::nullopt;
    }
}

} // namespace

// The combo sits at the top-left of the surface at its design size, and each of its events is
// routed to the matching handler below.
kpYearView::kpYearView()
    : LibraryControl(kEventInterfaceId),
      cmbYear(new platform::ComboBox(surface(), platform::ComboBox::Kind::DropDownCombo))
{
    // Creation: the common controls need no initialisation here; Min, Max
    // and the year value stay 0 until a new instance or the stored settings
    // set them.
    cmbYear->setGeometry(kListPlace);
    cmbYear->setFont(QApplication::font());
    cmbYear->Click = [this] { cmbYear_Click(); };
    cmbYear->Change = [this] { cmbYear_Change(); };
    cmbYear->Validate = [this](bool& cancel) { cmbYear_Validate(cancel); };
    cmbYear->KeyDown = [this](qint16& keyCode, qint16& shift) { cmbYear_KeyDown(keyCode, shift); };
    cmbYear->KeyPress = [this](qint16& keyAscii) { cmbYear_KeyPress(keyAscii); };
    cmbYear->KeyUp = [this](qint16& keyCode, qint16& shift) { cmbYear_KeyUp(keyCode, shift); };
    // The combo gets the stored foreground colour now, since no setter has run yet.
    applyForeColor();

    // The extent is set after the members are declared, so the control's design size is in place
    // before resize runs.
    declareMembers();
    setExtent(kDesignWidth, kDesignHeight);
}

kpYearView::~kpYearView() = default;

platform::com::Ref<platform::com::Object> kpYearView::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpYearView));
}

void kpYearView::declareMembers()
{
    auto& m = members();
    // Replaces any earlier map, so the dispatch table holds only the members declared below.
    m = platform::com::DispatchMap(QStringLiteral("_kpYearView"), kDefaultInterfaceId);
    // The put goes through setBackColorProperty, so the host is notified; the stored-setting path
    // skips that step.
    m.property(QStringLiteral("BackColor"), idBackColor, ValueType::Color,
               [this] { return Variant::fromValue(backColor()); },
               [this](const Variant& v) { setBackColorProperty(platform::toOleColor(v)); });
    m.property(QStringLiteral("ForeColor"), idForeColor, ValueType::Color,
               [this] { return Variant::fromValue(foreColor()); },
               [this](const Variant& v) { setForeColor(platform::toOleColor(v)); });
    m.property(QStringLiteral("Enabled"), idEnabled, ValueType::Boolean, [this] { return Variant(enabled()); },
               [this](const Variant& v) { setEnabledProperty(platform::toBoolean(v)); });
    m.property(QStringLiteral("Font"), idFont, ValueType::Font, [this] { return Variant(font()); },
               [this](const Variant& v) { setFont(platform::toFont(v)); });
    m.property(QStringLiteral("BackStyle"), idBackStyle, ValueType::Integer, [this] { return Variant(backStyle()); },
               [this](const Variant& v) { setBackStyle(platform::toInteger(v)); });
    m.method(QStringLiteral("Refresh"), idRefresh, ValueType::Void, {}, [this](platform::com::Arguments&) {
        Refresh();
        return Variant();
    });
    m.property(QStringLiteral("Min"), idMin, ValueType::Integer, [this] { return Variant(min()); },
               [this](const Variant& v) { setMin(platform::toInteger(v)); });
    m.property(QStringLiteral("Max"), idMax, ValueType::Integer, [this] { return Variant(max()); },
               [this](const Variant& v) { setMax(platform::toInteger(v)); });
    m.property(QStringLiteral("YearVal"), idYearVal, ValueType::Integer, [this] { return Variant(yearVal()); },
               [this](const Variant& v) { setYearVal(platform::toInteger(v)); });
    // An empty setter makes YearToString read-only to the host.
    m.property(QStringLiteral("YearToString"), idYearToString, ValueType::String,
               [this] { return Variant(yearToString()); }, {});
}

// ---- Properties ---------------------------------------------------------------

void kpYearView::setBackColorProperty(OleColor color)
{
    setBackColor(color);
    notifyChanged(QStringLiteral("BackColor"));
}

void kpYearView::setForeColor(OleColor color)
{
    m_foreColor = color;
    applyForeColor();
    notifyChanged(QStringLiteral("ForeColor"));
}

void kpYearView::applyForeColor()
{
    // The disabled look keeps its own grey text.
    QPalette palette = cmbYear->palette();
    // The Disabled group is left out on purpose, so it keeps its own grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, platform::toQColor(m_foreColor));
        palette.setColor(group, QPalette::ButtonText, platform::toQColor(m_foreColor));
    }
    cmbYear->setPalette(palette);
}

void kpYearView::setEnabledProperty(bool enabled)
{
    // Both the combo and the control are switched, unlike the stored Enabled setting, which
    // changes the control only.
    cmbYear->setEnabled(enabled);
    setEnabled(enabled);
    notifyChanged(QStringLiteral("Enabled"));
}

QFont kpYearView::font() const
{
    return cmbYear->font();
}

void kpYearView::setFont(const QFont& font)
{
    cmbYear->setFont(font);
    notifyChanged(QStringLiteral("Font"));
}

void kpYearView::setBackStyle(qint16 style)
{
    m_backStyle = style;
    // Any nonzero style is opaque and 0 is transparent.
    surface()->setBackOpaque(style != 0);
    notifyChanged(QStringLiteral("BackStyle"));
}

void kpYearView::Refresh()
{
    // The list is rebuilt from scratch, so item i always names year Min + i. With 1900 to 2100
    // that is 201 items, and "1900" sits at index 0.
    cmbYear->clearList();
    QStringList years;
    for (int year = m_min; year <= m_max; ++year)
        years << QString::number(year);
    cmbYear->addListItems(years);
}

void kpYearView::setMin(qint16 value)
{
    // Below 1 or above the current Max is ignored silently. When Min and Max are both 0, no Min
    // can pass until Max has risen.
    if (value > m_max || value < 1)
        return;
    m_min = value;
    // m_min already holds the new value, so setYearVal accepts the raised year. For example, with
    // Min 1900 and the year 1950, a new Min of 2000 moves the year to 2000.
    if (yearVal() < value)
        setYearVal(value);
    Refresh();
    notifyChanged(QStringLiteral("Min"));
}

void kpYearView::setMax(qint16 value)
{
    if (value < m_min || value > 9999)
        return;
    // Set while the old Max still holds, so a year above the new one is
    // still taken.
    if (yearVal() > value)
        setYearVal(value);
    m_max = value;
    // The list is rebuilt only after both bounds and the year are settled, so setYearVal above
    // still searches the old list.
    Refresh();
    notifyChanged(QStringLiteral("Max"));
}

qint16 kpYearView::yearVal() const
{
    try {
        // The text is not checked for being numeric first: any text numberOfText cannot read
        // throws and yields 0, the same as an out-of-range number.
        const double value = platform::roundHalfEven(platform::numberOfText(cmbYear->text()));
        return value < -32768 || value > 32767 ? qint16(0) : qint16(value);
    } catch (const platform::RuntimeError&) {
        return 0;
    }
}

void kpYearView::setYearVal(qint16 year)
{
    // An out-of-range year changes nothing and raises no event.
    if (year > m_max || year < m_min)
        return;
    // The search is bounded by the number of years in the range. If the list was not rebuilt after
    // the range changed, no item may match and the selection stays as it was.
    for (int i = 0; i <= m_max - m_min; ++i) {
        if (yearOfNumericText(cmbYear->itemText(i)) == year) {
            cmbYear->setListIndex(i);
            break;
        }
    }
    // The year is kept and Change is considered even when no list item matched.
    m_yearValue = year;
    notifyChanged(QStringLiteral("YearVal"));
    // Only the control's own enabled state counts here, not the combo's.
    if (isEnabled())
        raiseEvent(Change);
}

QString kpYearView::yearToString() const
{
    return cmbYear->text();
}

// ---- Lifecycle ----------------------------------------------------------------

void kpYearView::initProperties()
{
    // A new instance starts at 1900 to 2100 with no year; show then picks the current year.
    m_min = kDefaultMin;
    m_max = kDefaultMax;
    m_yearValue = 0;
}

std::vector<StoredSetting> kpYearView::storedSettings()
{
    // Wraps a constant as a read default, for settings whose default does not depend on state.
    auto fixed = [](Variant v) { return [v] { return v; }; };
    auto colour = [](std::uint32_t v) { return Variant::fromValue(OleColor(v)); };
    return {
        {QStringLiteral("BackColor"), fixed(colour(0x8000000F)), colour(0x8000000F),
         [this](const Variant& v) { setBackColor(platform::toOleColor(v)); },
         [this] { return Variant::fromValue(backColor()); }},
        {QStringLiteral("ForeColor"), fixed(colour(0x80000008)), colour(0x80000008),
         [this](const Variant& v) {
             m_foreColor = platform::toOleColor(v);
             applyForeColor();
         },
         [this] { return Variant::fromValue(m_foreColor); }},
        // The control as a whole: the list keeps its enabled look.
        {QStringLiteral("Enabled"), fixed(Variant(true)), Variant(true),
         [this](const Variant& v) { setEnabled(platform::toBoolean(v)); }, [this] { return Variant(isEnabled()); }},
        {QStringLiteral("Font"), [this] { return Variant(ambientFont()); }, Variant(ambientFont()),
         [this](const Variant& v) { cmbYear->setFont(platform::toFont(v)); }, [this] { return Variant(font()); }},
        {QStringLiteral("BackStyle"), fixed(Variant(qint16(1))), Variant(qint16(1)),
         [this](const Variant& v) {
             m_backStyle = platform::toInteger(v);
             surface()->setBackOpaque(m_backStyle != 0);
         },
         [this] { return Variant(m_backStyle); }},
        {QStringLiteral("Min"), fixed(Variant(kDefaultMin)), Variant(kDefaultMin),
         [this](const Variant& v) { m_min = platform::toInteger(v); }, [this] { return Variant(m_min); }},
        {QStringLiteral("Max"), fixed(Variant(kDefaultMax)), Variant(kDefaultMax),
         [this](const Variant& v) {
             m_max = platform::toInteger(v);
             // A range the setters could never have made loads as the default one.
             if (m_min < 1 || m_max > 9999 || m_min > m_max) {
                 m_min = kDefaultMin;
                 m_max = kDefaultMax;
             }
         },
         [this] { return Variant(m_max); }},
        {QStringLiteral("YearVal"), fixed(Variant(qint16(0))), Variant(qint16(0)),
         [this](const Variant& v) { m_yearValue = platform::toInteger(v); }, [this] { return Variant(m_yearValue); }},
        {QStringLiteral("YearToString"), fixed(Variant(QString())), Variant(QString()),
         [this](const Variant& v) { cmbYear->setText(platform::toText(v)); },
         [this] { return Variant(yearToString()); }},
    };
}

void kpYearView::show()
{
    // The list is built before any year is chosen, so setYearVal below can find its item.
    Refresh();
    // With no readable year, the current year is tried. It is clamped to 16 bits and still ignored
    // if it lies outside Min to Max.
    if (yearVal() == 0)
        setYearVal(qint16(std::clamp(currentYear(), -32768, 32767)));
    cmbYear->setCaret(1);
}

void kpYearView::resize()
{
    // All three steps form one statement, so a failure in any step skips the rest of them.
    runSuppressingErrors({[this] {
        cmbYear->resize(scaleWidth(), cmbYear->height());
        // The control never gets shorter than the combo: its extent height grows to the combo's
        // height, converted to twips.
        if (scaleHeight() < cmbYear->height())
            setExtent(extentWidth(), platform::pixelsToTwipsY(cmbYear->height()));
        cmbYear->setCaret(0);
    }});
}

// ---- The list -------------------------------------------------------------------

void kpYearView::cmbYear_Click()
{
    // A text that is not a numeric year leaves the value alone, but Click is still raised.
    if (const auto year = yearOfNumericText(cmbYear->text()))
        setYearVal(*year);
    raiseEvent(Click);
}

void kpYearView::cmbYear_Change()
{
    if (const auto year = yearOfNumericText(cmbYear->text()))
        setYearVal(*year);
}

void kpYearView::cmbYear_Validate(bool& cancel)
{
    // Focus cannot leave the combo while no list item is selected.
    if (cmbYear->listIndex() == -1)
        cancel = true;
}

void kpYearView::cmbYear_KeyDown(qint16& keyCode, qint16& shift)
{
    // The host gets the key code and shift state as by-reference arguments, and whatever it writes
    // back is copied into the combo's own parameters.
    platform::com::Arguments args{Variant(keyCode), Variant(shift)};
    raiseEvent(KeyDown, args);
    keyCode = platform::toInteger(args.at(0));
    shift = platform::toInteger(args.at(1));
}

void kpYearView::cmbYear_KeyPress(qint16& keyAscii)
{
    platform::com::Arguments args{Variant(keyAscii)};
    raiseEvent(KeyPress, args);
    // Writing a different code here, for example 0, changes the key the combo receives.
    keyAscii = platform::toInteger(args.at(0));
}

void kpYearView::cmbYear_KeyUp(qint16& keyCode, qint16& shift)
{
    platform::com::Arguments args{Variant(keyCode), Variant(shift)};
    raiseEvent(KeyUp, args);
    keyCode = platform::toInteger(args.at(0));
    shift = platform::toInteger(args.at(1));
}

} // namespace kpcontrols
