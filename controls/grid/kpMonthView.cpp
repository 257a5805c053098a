/*
 * Builds a month-and-year chooser from a year text box, an up-down attached to it and a drop-down
 * list of month names. The year is held in the up-down and the month in the list's index, so
 * monthVal and yearVal read the parts directly. The up-down rewrites the box, a numeric in-range
 * text moves the up-down, and the list's Enter key and loss of focus commit typed text as a month
 * name. Every Change goes through raiseChangeWhenEnabled, so it is raised only while the control
 * is enabled.
 */
#include "controls/grid/kpMonthView.h"

#include "controls/grid/ChooserToday.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/UpDown.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/TextNumber.h"
#include "platform/core/VariantConvert.h"

#include <QLineEdit>

namespace kpcontrols {

using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;

namespace {

// The design extent, 146 x 22 pixels; the parts' places in pixels.
constexpr double kDesignWidth = 2190;
// 2190 / 15 = 146 and 330 / 15 = 22 pixels.
constexpr double kDesignHeight = 330;
const QRect kYearBoxPlace(0, 0, 38, 21);
const QRect kUpDownPlace(38, 0, 17, 21);
// Box, up-down and list lie left to right: the up-down covers x 38 to 54 and the list starts at
// 56.
const QRect kMonthListPlace(56, 0, 91, 21);

QFont partsFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

} // namespace

const QStringList& kpMonthView::monthNames()
{
    // Built once. List position i holds month i + 1, which monthVal and setMonthVal rely on.
    static const QStringList names = {
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December"),
    };
    return names;
}

kpMonthView::kpMonthView()
    : LibraryControl(kEventInterfaceId),
      txtYear(new platform::TextBox(surface())),
      updYear(new platform::UpDown(surface())),
      cmbMonth(new platform::ComboBox(surface(), platform::ComboBox::Kind::DropDownCombo))
{
    txtYear->setGeometry(kYearBoxPlace);
    updYear->setGeometry(kUpDownPlace);
    // This span of 1900 to 2200 is the one that setYearVal, the stored YearVal and
    // currentYearInRange all keep to.
    updYear->setRange(kFirstYear, kLastYear);
    updYear->attachTo(txtYear);
    cmbMonth->setGeometry(kMonthListPlace);
    for (QWidget* part : std::initializer_list<QWidget*>{txtYear, updYear, cmbMonth})
        part->setFont(partsFont());
    // Tab order runs list, up-down, year box, the reverse of their left-to-right placement.
    QWidget::setTabOrder(cmbMonth, updYear);
    QWidget::setTabOrder(updYear, txtYear);

    txtYear->Change = [this] { txtYear_Change(); };
    txtYear->Validate = [this](bool& cancel) { txtYear_Validate(cancel); };
    updYear->Change = [this] { updYear_Change(); };
    cmbMonth->Click = [this] { cmbMonth_Click(); };
    cmbMonth->KeyPress = [this](qint16& keyAscii) { cmbMonth_KeyPress(keyAscii); };
    cmbMonth->LostFocus = [this] { cmbMonth_LostFocus(); };
    cmbMonth->Validate = [this](bool& cancel) { cmbMonth_Validate(cancel); };

    declareMembers();
    setExtent(kDesignWidth, kDesignHeight);
    // m_backStyle starts at 0, so the surface starts non-opaque; any nonzero BackStyle makes it
    // opaque.
    surface()->setBackOpaque(m_backStyle != 0);

    // Creation: the common controls need no initialisation here. The list
    // of months, today's month and today's year.
    cmbMonth->clearList();
    cmbMonth->addListItems(monthNames());
    cmbMonth->setListIndex(currentMonth() - 1);
    // The up-down and the box both get the current year clamped to 1900 to 2200, so they agree
    // from the start.
    updYear->setValue(currentYearInRange());
    txtYear->setText(QString::number(currentYearInRange()));
}

kpMonthView::~kpMonthView() = default;

platform::com::Ref<platform::com::Object> kpMonthView::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpMonthView));
}

void kpMonthView::declareMembers()
{
    auto& m = members();
    m = platform::com::DispatchMap(QStringLiteral("_kpMonthView"), kDefaultInterfaceId);
    m.property(QStringLiteral("BackColor"), idBackColor, ValueType::Color,
               [this] { return Variant::fromValue(backColor()); },
               [this](const Variant& v) { setBackColorProperty(platform::toOleColor(v)); });
    m.property(QStringLiteral("BackStyle"), idBackStyle, ValueType::Integer, [this] { return Variant(backStyle()); },
               [this](const Variant& v) { setBackStyle(platform::toInteger(v)); });
    m.property(QStringLiteral("MonthVal"), idMonthVal, ValueType::Integer, [this] { return Variant(monthVal()); },
               [this](const Variant& v) { setMonthVal(platform::toInteger(v)); });
    // YearVal is declared Long to carry the qint32 year; the other numbers are Integer.
    m.property(QStringLiteral("YearVal"), idYearVal, ValueType::Long, [this] { return Variant(yearVal()); },
               [this](const Variant& v) { setYearVal(platform::toLong(v)); });
    m.property(QStringLiteral("MonthToString"), idMonthToString, ValueType::String,
               [this] { return Variant(monthToString()); },
               [this](const Variant& v) { setMonthToString(platform::toText(v)); });
    m.property(QStringLiteral("Enabled"), idEnabled, ValueType::Boolean, [this] { return Variant(enabled()); },
               [this](const Variant& v) { setEnabledProperty(platform::toBoolean(v)); });
}

// ---- Properties ---------------------------------------------------------------

void kpMonthView::setBackColorProperty(OleColor color)
{
    setBackColor(color);
    notifyChanged(QStringLiteral("BackColor"));
}

void kpMonthView::setBackStyle(qint16 style)
{
    m_backStyle = style;
    surface()->setBackOpaque(style != 0);
    notifyChanged(QStringLiteral("BackStyle"));
}

qint16 kpMonthView::monthVal() const
{
    // List index -1, with nothing selected, reads as 0.
    return qint16(cmbMonth->listIndex() + 1);
}

void kpMonthView::setMonthVal(qint16 month)
{
    // 0 is allowed and clears the list to index -1; values such as 13 or -1 raise the error.
    if (month < 0 || month > 12)
        throw platform::RuntimeError(platform::RuntimeError::InvalidPropertyValue);
    // Unlike setYearVal, this sends the notification but raises no Change.
    cmbMonth->setListIndex(month - 1);
    notifyChanged(QStringLiteral("MonthVal"));
}

qint32 kpMonthView::yearVal() const
{
    return updYear->value();
}

void kpMonthView::setYearVal(qint32 year)
{
    // An out-of-span year is replaced, not rejected: 1850 becomes the current year, clamped to the
    // span.
    if (year > updYear->maximum() || year < updYear->minimum())
        year = currentYearInRange();
    updYear->setValue(year);
    notifyChanged(QStringLiteral("YearVal"));
    // Change is raised even when the year did not move.
    raiseChangeWhenEnabled();
}

QString kpMonthView::monthToString() const
{
    return cmbMonth->text();
}

void kpMonthView::setMonthToString(const QString& text)
{
    // Matching ignores surrounding spaces and case, so " march " selects March.
    const QString wanted = text.trimmed();
    const int selected = cmbMonth->listIndex();
    const QString selectedName = selected >= 0 ? cmbMonth->itemText(selected) : QString();
    // A name already selected returns with no notification and no Change.
    if (wanted.compare(selectedName.trimmed(), Qt::CaseInsensitive) == 0)
        return;
    // Text that names no month leaves the selection as it was, yet still notifies and raises
    // Change.
    for (int i = 0; i < 12; ++i) {
        if (wanted.compare(cmbMonth->itemText(i).trimmed(), Qt::CaseInsensitive) == 0) {
            cmbMonth->setListIndex(i);
            break;
        }
    }
    notifyChanged(QStringLiteral("MonthToString"));
    raiseChangeWhenEnabled();
}

void kpMonthView::setEnabledProperty(bool enabled)
{
    // Each part is set, because the stored Enabled setting sets only the control and leaves the
    // parts looking enabled.
    txtYear->setEnabled(enabled);
    updYear->setEnabled(enabled);
    cmbMonth->setEnabled(enabled);
    setEnabled(enabled);
    notifyChanged(QStringLiteral("Enabled"));
}

// ---- Lifecycle ----------------------------------------------------------------

std::vector<StoredSetting> kpMonthView::storedSettings()
{
    auto fixed = [](Variant v) { return [v] { return v; }; };
    return {
        {QStringLiteral("BackColor"), fixed(Variant::fromValue(OleColor(0x8000000F))),
         Variant::fromValue(OleColor(0x8000000F)), [this](const Variant& v) { setBackColor(platform::toOleColor(v)); },
         [this] { return Variant::fromValue(backColor()); }},
        {QStringLiteral("BackStyle"), fixed(Variant(qint16(0))), Variant(qint16(0)),
         [this](const Variant& v) {
             // Loaded without notifying, unlike setBackStyle.
             m_backStyle = platform::toInteger(v);
             surface()->setBackOpaque(m_backStyle != 0);
         },
         [this] { return Variant(m_backStyle); }},
        // The list position, not the month number; one the list does not
        // have reads as no month.
        {QStringLiteral("MonthVal"), fixed(Variant(qint16(0))), Variant(qint16(0)),
         [this](const Variant& v) {
             const qint16 position = platform::toInteger(v);
             // A stored 0 selects January. Anything outside 0 to count - 1, such as 12, clears the
             // list.
             cmbMonth->setListIndex(position >= 0 && position < cmbMonth->count() ? position : -1);
         },
         [this] { return Variant(qint16(cmbMonth->listIndex())); }},
        // Put in directly, without the setter's check; a year the up-down
        // does not span is brought to its nearer end.
        {QStringLiteral("YearVal"), fixed(Variant(qint32(1900))), Variant(qint32(1900)),
         [this](const Variant& v) {
             // 1850 loads as 1900 and 2500 as 2200, where setYearVal would give the current year
             // instead.
             updYear->setValue(std::clamp(platform::toLong(v), updYear->minimum(), updYear->maximum()));
         },
         [this] { return Variant(updYear->value()); }},
        // The control as a whole: the parts keep their enabled look.
        {QStringLiteral("Enabled"), fixed(Variant(true)), Variant(true),
         [this](const Variant& v) { setEnabled(platform::toBoolean(v)); }, [this] { return Variant(isEnabled()); }},
    };
}

void kpMonthView::show()
{
    // Each show resets the list and up-down to the current month and year, overwriting the loaded
    // values.
    cmbMonth->setListIndex(currentMonth() - 1);
    updYear->setValue(currentYearInRange());
    cmbMonth->setCaret(0);
}

void kpMonthView::resize()
{
    runSuppressingErrors({[this] {
        // A scaled width of 146 with the list at x 56 leaves the list 90 wide.
        const int width = scaleWidth() - cmbMonth->x();
        // A control narrower than the list's left edge leaves the list as it was.
        if (width >= 0)
            cmbMonth->resize(width, cmbMonth->height());
        cmbMonth->setCaret(0);
    }});
}

// ---- Parts ----------------------------------------------------------------------

void kpMonthView::raiseChangeWhenEnabled()
{
    // Every Change this control raises goes through here, so a disabled chooser raises none.
    if (isEnabled())
        raiseEvent(Change);
}

qint32 kpMonthView::currentYearInRange() const
{
    // In a year after 2200 this answers 2200.
    return std::clamp<qint32>(currentYear(), updYear->minimum(), updYear->maximum());
}

void kpMonthView::cmbMonth_Click()
{
    raiseChangeWhenEnabled();
}

void kpMonthView::cmbMonth_KeyPress(qint16& keyAscii)
{
    // 13 is the Enter key's code: Enter commits the typed text as a month name.
    if (keyAscii == 13)
        setMonthToString(cmbMonth->text());
}

void kpMonthView::cmbMonth_LostFocus()
{
    // Leaving the list commits typed text the same way.
    setMonthToString(cmbMonth->text());
}

void kpMonthView::cmbMonth_Validate(bool& cancel)
{
    // Focus cannot leave the list while no month is selected.
    if (cmbMonth->listIndex() == -1)
        cancel = true;
}

void kpMonthView::updYear_Change()
{
    // The box follows the up-down; no Change is raised here.
    txtYear->setText(QString::number(updYear->value()));
}

void kpMonthView::txtYear_Change()
{
    const QString text = txtYear->text();
    // Non-numeric text, such as an empty box in mid-edit, is left for txtYear_Validate.
    if (!platform::isNumericText(text))
        return;
    const double value = platform::numberOfText(text);
    if (value < updYear->minimum() || value > updYear->maximum())
        return;
    // Rounded half to even, so 1999.5 becomes 2000 and 2000.5 stays 2000.
    updYear->setValue(qint32(platform::roundHalfEven(value)));
    raiseChangeWhenEnabled();
}

void kpMonthView::txtYear_Validate(bool&)
{
    // The text before any correction; the last step compares against it to decide whether Change
    // is due.
    const QString remembered = txtYear->text().trimmed();
    const QString today = QString::number(currentYearInRange());
    if (!platform::isNumericText(txtYear->text())) {
        // Non-numeric text is replaced by the current year. The up-down keeps its value and no
        // Change is raised.
        txtYear->setText(today);
        return;
    }
    const double value = platform::numberOfText(txtYear->text());
    if (value < updYear->minimum() || value > updYear->maximum())
        txtYear->setText(today);
    // The box is read again, so after a correction the up-down takes the current year.
    updYear->setValue(qint32(platform::roundHalfEven(platform::numberOfText(txtYear->text()))));
    // Change is raised only when the text was altered, for example 1850 replaced by the current
    // year. An in-range year that txtYear_Change already applied raises nothing more.
    if (txtYear->text().trimmed() != remembered)
        raiseChangeWhenEnabled();
}

} // namespace kpcontrols
