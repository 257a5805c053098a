/*
 * Builds a date-range chooser from a group of three option buttons, a date picker and two hosted
 * constituent controls: a month chooser and a year chooser. The option buttons pick the active
 * view. optDate_Click enables only that view's chooser and raises Change, and the choosers' own
 * change and click events are also passed on as this control's Change. MinDate and MaxDate are
 * read back from the active chooser through firstDayOfView and lastDayOfView. Each read stores its
 * result in m_minDate or m_maxDate, so a view with no month or year chosen falls back to the last
 * range. Writing MinDate or MaxDate moves the active chooser to that date, and properties reach
 * the host through the dispatch map built in declareMembers and through storedSettings.
 */
#include "controls/grid/kpDatePicker.h"

#include "controls/grid/kpMonthView.h"
#include "controls/grid/kpYearView.h"
#include "controls/library/ConstituentClasses.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/OptionButton.h"
#include "platform/core/VariantConvert.h"
#include "platform/services/Services.h"

namespace kpcontrols {

using platform::Date;
using platform::OleColor;
using platform::Variant;
using platform::com::ValueType;

namespace {

// The design extent, 172 x 167 pixels, and the parts' places in pixels.
constexpr double kDesignWidth = 2580;
constexpr double kDesignHeight = 2505;
constexpr OleColor kDesignBackColor{0x80000005};
constexpr OleColor kOptionBackColor{0x00FFFFFF};
// Index i of the option, caption and place arrays is view i, and each option sits a row above its
// chooser: options at y 0, 58 and 116, choosers at 22, 78 and 134.
const QRect kOptionPlaces[] = {{0, 0, 97, 21}, {0, 58, 97, 21}, {0, 116, 97, 21}};
const char* const kOptionCaptions[] = {"View by Date", "View by Month", "View by Year"};
const QRect kPickerPlace(22, 22, 143, 23);
const QRect kMonthViewPlace(22, 78, 143, 23);
const QRect kYearViewPlace(22, 134, 143, 21);

// Builds a fresh 8.25-point Tahoma font on each call; the options, the picker and the surface all
// take it.
QFont tahoma()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

// The choosers take no input until their view is chosen, yet keep their
// enabled look.
const platform::PropertyBag& designedMonthView()
{
    // Built once on first use and shared by every kpDatePicker; the constructor hands it to the
    // month chooser as its design settings.
    static const platform::PropertyBag bag = [] {
        platform::PropertyBag b;
        b.setExtent(2145, 345);
        b.writeProperty(QStringLiteral("Enabled"), Variant(false), Variant(true));
        return b;
    }();
    return bag;
}

const platform::PropertyBag& designedYearView()
{
    // Like the month chooser's bag, with an MS Sans Serif font added for the year chooser.
    static const platform::PropertyBag bag = [] {
        platform::PropertyBag b;
        b.setExtent(2145, 315);
        b.writeProperty(QStringLiteral("Enabled"), Variant(false), Variant(true));
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSizeF(8.25);
        b.writeProperty(QStringLiteral("Font"), Variant(font));
        return b;
    }();
    return bag;
}

} // namespace

// The parts are made in the initializer list, before the body places them. The option group is
// owned through unique_ptr and the picker is created on the surface. Each constituent comes from
// its registered class with its design bag and an event sink.
kpDatePicker::kpDatePicker()
    : LibraryControl(kEventInterfaceId),
      optDate(std::make_unique<platform::OptionGroup>(surface())),
      dtpByDate(new platform::DatePicker(surface())),
      kpMV(*this, constituentClass(QStringLiteral("kpControls4.kpMonthView")), QStringLiteral("kpMV"), -1,
           &designedMonthView(),
           [this](platform::com::MemberId n, platform::com::Arguments&) {
               // Only the month chooser's Change is passed on; its other events are dropped.
               if (n == kpMonthView::Change)
                   raiseEvent(Change);
           }),
      kpYV(*this, constituentClass(QStringLiteral("kpControls4.kpYearView")), QStringLiteral("kpYV"), -1,
           &designedYearView(), [this](platform::com::MemberId n, platform::com::Arguments&) {
               // The year chooser's Click and Change both come out as this control's one Change
               // event.
               if (n == kpYearView::Click || n == kpYearView::Change)
                   raiseEvent(Change);
           })
{
    // Buttons are added in View order, so button index i is view i throughout the class.
    for (int i = 0; i < 3; ++i) {
        QRadioButton& option = optDate->add(QString::fromLatin1(kOptionCaptions[i]));
        option.setGeometry(kOptionPlaces[i]);
        option.setFont(tahoma());
        optDate->setBackColor(i, kOptionBackColor);
    }
    // Selected at design: no Click yet.
    optDate->button(DateView).setChecked(true);
    // From here on each option click runs optDate_Click, which enables that view's chooser and
    // raises Change.
    optDate->Click = [this](int index) { optDate_Click(index); };

    dtpByDate->setGeometry(kPickerPlace);
    dtpByDate->setFont(tahoma());
    // Both the picker's Change and its Click come out as Change, the only event this control
    // declares.
    dtpByDate->Change = [this] { raiseEvent(Change); };
    dtpByDate->Click = [this] { raiseEvent(Change); };
    // Constituents are placed with move, taking the design places in pixels.
    kpMV.move(kMonthViewPlace.x(), kMonthViewPlace.y(), kMonthViewPlace.width(), kMonthViewPlace.height());
    kpYV.move(kYearViewPlace.x(), kYearViewPlace.y(), kYearViewPlace.width(), kYearViewPlace.height());
    kpMV.setVisible(true);
    kpYV.setVisible(true);
    // The designed option boxes reach a row or three into the choosers below
    // them: the choosers stand in front, so that their borders show whole.
    kpMV.window()->raise();
    kpYV.window()->raise();

    // In tab order: the year chooser, the month chooser, "View by Month",
    // "View by Date", "View by Year", the picker.
    QWidget::setTabOrder(kpYV.window(), kpMV.window());
    QWidget::setTabOrder(kpMV.window(), &optDate->button(MonthView));
    QWidget::setTabOrder(&optDate->button(MonthView), &optDate->button(DateView));
    QWidget::setTabOrder(&optDate->button(DateView), &optDate->button(YearView));
    QWidget::setTabOrder(&optDate->button(YearView), dtpByDate);

    surface()->setFont(tahoma());
    setBackColor(kDesignBackColor);
    declareMembers();
    setExtent(kDesignWidth, kDesignHeight);
}

kpDatePicker::~kpDatePicker() = default;

platform::com::Ref<platform::com::Object> kpDatePicker::create()
{
    return platform::com::Ref<platform::com::Object>(static_cast<platform::com::Control*>(new kpDatePicker));
}

kpMonthView& kpDatePicker::monthView() const
{
    return *dynamic_cast<kpMonthView*>(kpMV.object().get());
}

kpYearView& kpDatePicker::yearView() const
{
    return *dynamic_cast<kpYearView*>(kpYV.object().get());
}

void kpDatePicker::declareMembers()
{
    auto& m = members();
    // Assigning a fresh map discards any members declared before, so the map always holds exactly
    // these five properties.
    m = platform::com::DispatchMap(QStringLiteral("_kpDatePicker"), kDefaultInterfaceId);
    // Writes go through the ...Property setters so the host is notified; for BackColor that also
    // recolours each option button.
    m.property(QStringLiteral("BackColor"), idBackColor, ValueType::Color,
               [this] { return Variant::fromValue(backColor()); },
               [this](const Variant& v) { setBackColorProperty(platform::toOleColor(v)); });
    m.property(QStringLiteral("Enabled"), idEnabled, ValueType::Boolean, [this] { return Variant(enabled()); },
               [this](const Variant& v) { setEnabledProperty(platform::toBoolean(v)); });
    // Reading MinDate or MaxDate here recomputes the value from the active view.
    m.property(QStringLiteral("MinDate"), idMinDate, ValueType::Date,
               [this] { return Variant::fromValue(minDate()); },
               [this](const Variant& v) { setMinDate(platform::toDate(v)); });
    m.property(QStringLiteral("MaxDate"), idMaxDate, ValueType::Date,
               [this] { return Variant::fromValue(maxDate()); },
               [this](const Variant& v) { setMaxDate(platform::toDate(v)); });
    m.property(QStringLiteral("ViewIndex"), idViewIndex, ValueType::Integer, [this] { return Variant(viewIndex()); },
               [this](const Variant& v) { setViewIndex(platform::toInteger(v)); });
}

// ---- Properties ---------------------------------------------------------------

qint16 kpDatePicker::SelectedViewIndex() const
{
    // Answers the index of the first checked option; with none checked it answers DateView, so
    // reads then follow the date picker.
    for (int i = 0; i < optDate->count(); ++i)
        if (optDate->value(i))
            return qint16(i);
    return DateView;
}

// Option buttons hold their own back colour, so each one is recoloured along with the control.
void kpDatePicker::setBackColorProperty(OleColor color)
{
    for (int i = 0; i < optDate->count(); ++i)
        optDate->setBackColor(i, color);
    setBackColor(color);
    notifyChanged(QStringLiteral("BackColor"));
}

void kpDatePicker::setEnabledProperty(bool enabled)
{
    setEnabled(enabled);
    notifyChanged(QStringLiteral("Enabled"));
}

// With no month or no year chosen the range is the one kept: December of the
// year before is no answer to "which month".
Date kpDatePicker::firstDayOfView(Date kept) const
{
    // With month M of year Y chosen the answer is day 1 of M in Y; with year Y, 1 January of Y; in
    // the date view, the picker's day.
    switch (SelectedViewIndex()) {
    case MonthView:
        if (monthView().monthVal() == 0)
            return kept;
        return platform::dateSerial(monthView().yearVal(), monthView().monthVal(), 1);
    case YearView:
        if (yearView().yearVal() == 0)
            return kept;
        return platform::dateSerial(yearView().yearVal(), 1, 1);
    default:
        // datePart drops the time, so in the date view MinDate and MaxDate are the same day.
        return platform::datePart(dtpByDate->value());
    }
}

// The last day is day 0 of the month after, which dateSerial finds without
// a date past 31 December 9999.
Date kpDatePicker::lastDayOfView(Date kept) const
{
    switch (SelectedViewIndex()) {
    case MonthView:
        if (monthView().monthVal() == 0)
            return kept;
        // Month 2 of year Y gives dateSerial(Y, 3, 0), the last day of February, 28 or 29 by leap
        // year; month 12 gives dateSerial(Y, 13, 0), which rolls to 31 December of Y.
        return platform::dateSerial(monthView().yearVal(), monthView().monthVal() + 1, 0);
    case YearView:
        if (yearView().yearVal() == 0)
            return kept;
        // Year Y gives dateSerial(Y + 1, 1, 0), 31 December of Y.
        return platform::dateSerial(yearView().yearVal() + 1, 1, 0);
    default:
        return platform::datePart(dtpByDate->value());
    }
}

Date kpDatePicker::minDate()
{
    // Each read stores its answer, so a later read with no month or year chosen returns this one.
    m_minDate = firstDayOfView(m_minDate);
    return m_minDate;
}

Date kpDatePicker::maxDate()
{
    m_maxDate = lastDayOfView(m_maxDate);
    return m_maxDate;
}

void kpDatePicker::chooseDate(Date date)
{
    // Only the active view's chooser moves; the other two keep their values.
    switch (SelectedViewIndex()) {
    case MonthView:
        // The year is set before the month. setYearVal raises the month chooser's Change when that
        // chooser is enabled, and the sink passes it on as this control's Change.
        monthView().setYearVal(platform::yearOf(date));
        monthView().setMonthVal(qint16(platform::monthOf(date)));
        break;
    case YearView:
        yearView().setYearVal(qint16(platform::yearOf(date)));
        break;
    default:
        dtpByDate->setValue(date);
        break;
    }
}

void kpDatePicker::setMinDate(Date date)
{
    // The chooser moves first and then the date is kept. In the month and year views a later read
    // answers the first or last day of the chosen period, not the date itself.
    chooseDate(date);
    m_minDate = date;
    notifyChanged(QStringLiteral("MinDate"));
}

void kpDatePicker::setMaxDate(Date date)
{
    chooseDate(date);
    m_maxDate = date;
    notifyChanged(QStringLiteral("MaxDate"));
}

void kpDatePicker::setViewIndex(qint16 view)
{
    // Neither a view past the last option button nor a negative one exists.
    if (view > YearView || view < DateView)
        return;
    // m_viewIndex backs the ViewIndex property read; SelectedViewIndex reads the buttons instead.
    m_viewIndex = view;
    optDate->setValue(view, true);
    notifyChanged(QStringLiteral("ViewIndex"));
}

// ---- Parts ----------------------------------------------------------------------

void kpDatePicker::enableChooserOf(int view)
{
    // All three choosers are disabled first and then only the chooser of view is enabled, and only
    // if its option is checked. An unchecked view leaves all three disabled.
    dtpByDate->setEnabled(false);
    monthView().setEnabledProperty(false);
    yearView().setEnabledProperty(false);
    if (optDate->value(view)) {
        switch (view) {
        case MonthView:
            // For the month chooser, setEnabledProperty also sets its year box, up-down and list,
            // not just the control.
            monthView().setEnabledProperty(true);
            break;
        case YearView:
            yearView().setEnabledProperty(true);
            break;
        default:
            dtpByDate->setEnabled(true);
            break;
        }
    }
}

void kpDatePicker::optDate_Click(int index)
{
    // Enabling comes before Change, so a Change handler finds the new view's chooser already
    // enabled.
    enableChooserOf(index);
    raiseEvent(Change);
}

// ---- Lifecycle ----------------------------------------------------------------

void kpDatePicker::initProperties()
{
    // These match the defaults storedSettings gives for the same three properties.
    m_minDate = Date(0);
    m_maxDate = platform::now();
    m_viewIndex = DateView;
}

std::vector<StoredSetting> kpDatePicker::storedSettings()
{
    // fixed turns a value into a function that returns it. MaxDate alone uses its own function, so
    // its default is the time of reading.
    auto fixed = [](Variant v) { return [v] { return v; }; };
    auto colour = [](std::uint32_t v) { return Variant::fromValue(OleColor(v)); };
    // BackColor and Enabled load through setBackColor and setEnabled, which skip the host
    // notification the property setters send.
    return {
        {QStringLiteral("BackColor"), fixed(colour(0x8000000F)), colour(0x8000000F),
         [this](const Variant& v) { setBackColor(platform::toOleColor(v)); },
         [this] { return Variant::fromValue(backColor()); }},
        {QStringLiteral("Enabled"), fixed(Variant(true)), Variant(true),
         [this](const Variant& v) { setEnabled(platform::toBoolean(v)); }, [this] { return Variant(isEnabled()); }},
        {QStringLiteral("MinDate"), fixed(Variant::fromValue(Date(0))), Variant::fromValue(Date(0)),
         [this](const Variant& v) { m_minDate = platform::toDate(v); },
         [this] { return Variant::fromValue(m_minDate); }},
        {QStringLiteral("MaxDate"), [] { return Variant::fromValue(platform::now()); },
         Variant::fromValue(platform::now()), [this](const Variant& v) { m_maxDate = platform::toDate(v); },
         [this] { return Variant::fromValue(m_maxDate); }},
        // The stored view is shown at once, quietly: the host set it, the
        // user did not click.
        {QStringLiteral("ViewIndex"), fixed(Variant(qint16(DateView))), Variant(qint16(DateView)),
         [this](const Variant& v) {
             // A view outside DateView to YearView is ignored, leaving the current view in place.
             const qint16 view = platform::toInteger(v);
             if (view < DateView || view > YearView)
                 return;
             m_viewIndex = view;
             // Click is detached while the option is checked and then restored. enableChooserOf
             // then does by hand what optDate_Click would do, without raising Change.
             const auto click = std::exchange(optDate->Click, nullptr);
             optDate->setValue(view, true);
             enableChooserOf(view);
             optDate->Click = click;
         },
         [this] { return Variant(m_viewIndex); }},
    };
}

void kpDatePicker::show()
{
    // Each show recolours the options and moves all three choosers to today, whatever the loaded
    // MinDate and MaxDate were.
    for (int i = 0; i < optDate->count(); ++i)
        optDate->setBackColor(i, backColor());
    const Date today = platform::now();
    dtpByDate->setValue(today);
    monthView().setMonthVal(qint16(platform::monthOf(today)));
    monthView().setYearVal(platform::yearOf(today));
    // The year is clamped to the qint16 range before narrowing, since the year chooser is given a
    // qint16.
    yearView().setYearVal(qint16(std::clamp(platform::yearOf(today), -32768, 32767)));
}

void kpDatePicker::paint(platform::gdi::DeviceContext&)
{
    // Recolours only the options whose colour differs, catching a back colour loaded through
    // setBackColor without the options.
    for (int i = 0; i < optDate->count(); ++i)
        if (optDate->backColor(i) != backColor())
            optDate->setBackColor(i, backColor());
}

void kpDatePicker::resize()
{
    // Each chooser is stretched to the scaled width from its own left edge and keeps its height.
    // With a width of 172, the picker at x 22 gets 150. Each resize is a separate step handed to
    // runSuppressingErrors.
    const int width = scaleWidth();
    runSuppressingErrors({
        [&] { dtpByDate->resize(width - dtpByDate->x(), dtpByDate->height()); },
        [&] { kpMV.move(kpMV.geometry().x(), kpMV.geometry().y(), width - kpMV.geometry().x()); },
        [&] { kpYV.move(kpYV.geometry().x(), kpYV.geometry().y(), width - kpYV.geometry().x()); },
    });
}

} // namespace kpcontrols
