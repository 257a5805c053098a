/*
 * Tests for kpDatePicker, whose three options switch between a date picker, a month chooser and a
 * year chooser, with MinDate and MaxDate taken from whichever view is selected. Each test builds a
 * RangeChooser on a fixed now, acts through properties, the Qt child widgets or member ids, and
 * then checks the range, which parts take input, and what was recorded. Change events are read
 * with take() and property notifications, which carry a leading "~", with takeNotified(). The two
 * records are separate, so tests that care about order merge them themselves. The assertions show
 * that the injected now falls on 2024-02-29 at 15:30.
 */
#include "controls/grid/kpDatePicker.h"
#include "controls/grid/kpMonthView.h"
#include "controls/grid/kpYearView.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/DatePicker.h"
#include "platform/controls/OptionButton.h"
#include "platform/core/VariantConvert.h"
#include "tests/controls/grid/ChooserFixture.h"

#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using kpcontrols::kpDatePicker;
using platform::CivilDate;
using platform::Date;
using platform::Variant;
using namespace choosertest;

namespace {

using Events = std::vector<std::string>;

// A kpDatePicker sited by SitedChooser, with its Change event recorded as "Change". The stored
// settings, whether the form is shown and the clock's now are passed straight through.
struct RangeChooser : SitedChooser<kpDatePicker> {
    explicit RangeChooser(const platform::PropertyBag* stored = nullptr, bool show = true,
                          platform::Date now = injectedNow())
        : SitedChooser({{kpDatePicker::Change, "Change"}}, stored, show, now)
    {
        // Drain whatever creating and showing raised, so that each test sees only what its own
        // steps raise.
        take();
        takeNotified();
    }
    kpDatePicker& dp() { return *control; }

    void clickOption(int index)
    {
        // Clicks the option's radio button as a user would, at a point inside its box, instead of
        // setting ViewIndex.
        QTest::mouseClick(&dp().options().button(index), Qt::LeftButton, {}, QPoint(8, 10));
    }
    // Which parts take input: the picker, the month chooser, the year chooser.
    std::vector<bool> enabledParts()
    {
        // The picker is read as a widget, but the month and year choosers are read through their
        // enabled() property. The new-instance test shows that these two can differ: the lists
        // stay enabled while the chooser takes no input.
        return {dp().datePicker().isEnabled(), dp().monthView().enabled(), dp().yearView().enabled()};
    }
};

// Splits a Date into year, month and day, so that comparisons ignore the time of day.
CivilDate civil(Date d)
{
    return platform::civilDate(d);
}

// Days in a 1-based month of the Gregorian calendar. The month must be in 1..12, because it
// indexes the table directly.
int daysIn(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Divisible by 4 but not by 100, or divisible by 400. So 1900 and 2100 are not leap years
    // (February has 28 days), while 2000 and 2024 are (29).
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

// A new instance selects the date view, so only the picker takes input. MinDate and MaxDate are
// both today's date, 2024-02-29, with the 15:30 dropped.
TEST(kpDatePicker, ANewInstanceShowsTodayInTheDateView)
{
    RangeChooser c;
    EXPECT_EQ(c.dp().SelectedViewIndex(), 0);
    EXPECT_EQ(c.enabledParts(), (std::vector<bool>{true, false, false}));
    // The choosers take no input, yet do not look disabled.
    EXPECT_TRUE(c.dp().monthView().monthList().isEnabled());
    EXPECT_TRUE(c.dp().yearView().yearList().isEnabled());
    EXPECT_EQ(c.dp().datePicker().value(), injectedNow());
    EXPECT_EQ(c.dp().monthView().monthVal(), 2);
    EXPECT_EQ(c.dp().monthView().yearVal(), 2024);
    EXPECT_EQ(c.dp().yearView().yearVal(), 2024);
    EXPECT_EQ(c.dp().minDate(), platform::dateSerial(2024, 2, 29)); // without the time
    EXPECT_EQ(c.dp().maxDate(), platform::dateSerial(2024, 2, 29));
    EXPECT_EQ(c.dp().viewIndex(), 0);
    EXPECT_EQ(c.dp().yearView().font().family(), "MS Sans Serif"); // as designed
    EXPECT_EQ(c.dp().yearView().font().pointSizeF(), 8.25);
}

TEST(kpDatePicker, PartsStandWhereTheDesignPutsThemAndFollowTheWidth)
{
    RangeChooser c;
    EXPECT_EQ(c.dp().options().button(1).geometry(), QRect(0, 58, 97, 21));
    EXPECT_EQ(c.dp().options().button(2).text(), "View by Year");
    EXPECT_EQ(c.dp().datePicker().geometry(), QRect(22, 22, 150, 23));
    // move takes twips at 15 per pixel, so the control becomes 300 pixels wide. The picker starts
    // at x 22, so its width is 300 - 22 = 278, and the choosers stretch the same way.
    c.ext->move(0, 0, 300 * 15, 167 * 15);
    EXPECT_EQ(c.dp().datePicker().width(), 278);
    EXPECT_EQ(c.dp().monthView().window()->geometry(), QRect(22, 78, 278, 23));
    EXPECT_EQ(c.dp().yearView().window()->width(), 278);
}

TEST(kpDatePicker, CaptionsFitTheirOptionsAndTheChoosersBelowShowWhole)
{
    RangeChooser c;
    for (int i = 0; i < 3; ++i) {
        const QRadioButton& option = c.dp().options().button(i);
        SCOPED_TRACE(option.text().toStdString());
        EXPECT_LE(option.sizeHint().width(), option.width());
    }
    // The designed option boxes reach into the choosers below them; there
    // the chooser is in front, so that its top border is not painted over.
    const struct {
        int option;
        QWidget* chooser;
    } kBelow[] = {{kpDatePicker::MonthView, c.dp().monthView().window()},
                  {kpDatePicker::YearView, c.dp().yearView().window()}};
    for (const auto& below : kBelow) {
        QRadioButton& option = c.dp().options().button(below.option);
        SCOPED_TRACE(option.text().toStdString());
        const QRect overlap = option.geometry() & below.chooser->geometry();
        ASSERT_FALSE(overlap.isEmpty());
        // Walks every column of the overlap's top row. childAt returns the topmost widget at a
        // point, so each one must be the chooser or one of its children for the chooser to lie in
        // front of the option.
        for (int x = overlap.left(); x <= overlap.right(); ++x) {
            QWidget* top = option.parentWidget()->childAt(QPoint(x, overlap.top()));
            ASSERT_TRUE(top == below.chooser || below.chooser->isAncestorOf(top)) << "at x " << x;
        }
    }
}

// The years take in 1900 and 2200, which the month-view tests show are the ends of its year range.
// They also take in 1900, 2100 and 2200, which are not leap years, and 2000, which is. This checks
// every February end as well as the range ends.
TEST(kpDatePicker, MonthViewGivesTheFirstAndLastDayOfEveryMonth)
{
    RangeChooser c;
    c.dp().setViewIndex(kpDatePicker::MonthView);
    for (int year : {1900, 2000, 2023, 2024, 2100, 2200}) {
        for (int month = 1; month <= 12; ++month) {
            SCOPED_TRACE(testing::Message() << year << "-" << month);
            c.dp().monthView().setYearVal(year);
            c.dp().monthView().setMonthVal(qint16(month));
            EXPECT_EQ(civil(c.dp().minDate()), (CivilDate{year, month, 1}));
            EXPECT_EQ(civil(c.dp().maxDate()), (CivilDate{year, month, daysIn(year, month)}));
            EXPECT_EQ(platform::timePart(c.dp().maxDate()), 0.0);
        }
    }
}

TEST(kpDatePicker, YearViewGivesTheFirstAndLastDayOfTheYear)
{
    RangeChooser c;
    c.dp().setViewIndex(kpDatePicker::YearView);
    // Widens the year chooser's range, so that years 1 and 9999 can be set at all.
    c.dp().yearView().setMin(1);
    c.dp().yearView().setMax(9999);
    for (int year : {1, 1900, 2024, 9999}) {
        SCOPED_TRACE(year);
        c.dp().yearView().setYearVal(qint16(year));
        EXPECT_EQ(civil(c.dp().minDate()), (CivilDate{year, 1, 1}));
        EXPECT_EQ(civil(c.dp().maxDate()), (CivilDate{year, 12, 31}));
    }
}

TEST(kpDatePicker, NoMonthOrNoYearChosenKeepsTheRangeAsItWas)
{
    RangeChooser c;
    c.dp().setViewIndex(kpDatePicker::MonthView);
    c.dp().setMinDate(platform::dateSerial(2024, 5, 10)); // kept as set
    // Month 0 means no month is chosen, so the range keeps the MinDate set above and the MaxDate
    // the instance was created with.
    c.dp().monthView().setMonthVal(0);
    EXPECT_EQ(c.dp().minDate(), platform::dateSerial(2024, 5, 10));
    EXPECT_EQ(c.dp().maxDate(), injectedNow()); // the new instance's

    c.dp().setViewIndex(kpDatePicker::YearView);
    // Switching to the year view and refreshing it leaves both ends as they were.
    c.dp().yearView().Refresh();
    EXPECT_EQ(c.dp().minDate(), platform::dateSerial(2024, 5, 10));
    EXPECT_EQ(c.dp().maxDate(), injectedNow());
}

TEST(kpDatePicker, SettingMinOrMaxDateMovesTheChooserOfTheView)
{
    // One row per case: the view, whether MinDate or MaxDate is set, the date that is set, and the
    // expected MinDate and MaxDate. In the month and year views, setting either end moves the
    // chooser, so both ends follow. 1850 is outside the month chooser's years, so only the month
    // moves to March and the year stays 2024.
    struct Case {
        qint16 view;
        bool setMin;
        CivilDate set;
        CivilDate min;
        CivilDate max;
    };
    const Case cases[] = {
        {kpDatePicker::DateView, false, {2020, 7, 4}, {2020, 7, 4}, {2020, 7, 4}},
        {kpDatePicker::DateView, true, {1601, 1, 1}, {1601, 1, 1}, {1601, 1, 1}},
        {kpDatePicker::MonthView, true, {2024, 12, 15}, {2024, 12, 1}, {2024, 12, 31}},
        {kpDatePicker::MonthView, false, {2024, 2, 3}, {2024, 2, 1}, {2024, 2, 29}},
        {kpDatePicker::MonthView, true, {1850, 3, 3}, {2024, 3, 1}, {2024, 3, 31}}, // not a year it takes
        {kpDatePicker::YearView, false, {2031, 5, 5}, {2031, 1, 1}, {2031, 12, 31}},
        {kpDatePicker::YearView, true, {2150, 5, 5}, {2024, 1, 1}, {2024, 12, 31}}, // past Max: ignored
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.view << " " << k.set.year << "-" << k.set.month);
        RangeChooser c;
        c.dp().setViewIndex(k.view);
        // A quarter of a day is added to the date, which shows that the time part is dropped from
        // both ends.
        const Date d = platform::combine(platform::dateSerial(k.set.year, k.set.month, k.set.day), 0.25);
        // Drain earlier notifications, so that notified holds only what this one set raised.
        c.takeNotified();
        if (k.setMin)
            c.dp().setMinDate(d);
        else
            c.dp().setMaxDate(d);
        const Events notified = c.takeNotified();
        // The set property's own notification comes last, after any that moving the chooser
        // raised.
        EXPECT_EQ(notified.back(), k.setMin ? "~MinDate" : "~MaxDate");
        EXPECT_EQ(civil(c.dp().minDate()), k.min);
        EXPECT_EQ(civil(c.dp().maxDate()), k.max);
    }
}

TEST(kpDatePicker, ADateOutsideThePickersRangeLeavesThePicker)
{
    RangeChooser c;
    // 1600-12-31 is one day before 1601-01-01, which the table above shows the picker accepts. The
    // picker keeps today, and MinDate still reads as today.
    c.dp().setMinDate(platform::dateSerial(1600, 12, 31));
    EXPECT_EQ(c.dp().datePicker().value(), injectedNow());
    EXPECT_EQ(c.dp().minDate(), platform::dateSerial(2024, 2, 29));
}

TEST(kpDatePicker, ViewIndexSelectsItsOptionAndRaisesChange)
{
    // set is the value written to ViewIndex, reads is what ViewIndex then returns, and selected is
    // the option shown. 3 and -1 are out of range and are dropped without any event. Writing 0
    // again, the view already shown, still raises Change and the notification.
    struct Case {
        qint16 set;
        qint16 reads;
        qint16 selected;
        std::vector<bool> enabled;
        Events events;
    };
    const Case cases[] = {
        {3, 0, 0, {true, false, false}, {}},
        {-1, 0, 0, {true, false, false}, {}},
        {2, 2, 2, {false, false, true}, {"Change", "~ViewIndex"}},
        {0, 0, 0, {true, false, false}, {"Change", "~ViewIndex"}}, // the selected view again
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.set);
        RangeChooser c;
        c.dp().setViewIndex(k.set);
        EXPECT_EQ(c.dp().viewIndex(), k.reads);
        EXPECT_EQ(c.dp().SelectedViewIndex(), k.selected);
        EXPECT_EQ(c.enabledParts(), k.enabled);
        // Events first, then notifications: the two records hold no order between them, so this
        // order is fixed by the test.
        Events got = c.take();
        for (const auto& n : c.takeNotified())
            got.push_back(n);
        EXPECT_EQ(got, k.events);
    }
}

TEST(kpDatePicker, OptionClicksChangeTheViewButNotViewIndex)
{
    RangeChooser c;
    // Even with Enabled false, setting ViewIndex still raises Change.
    c.dp().setEnabledProperty(false); // the control's own state: Change still comes
    c.take();
    c.dp().setViewIndex(1);
    EXPECT_EQ(c.take(), Events{"Change"});
    c.dp().setEnabledProperty(true);
    // A click selects the year view and raises Change, but ViewIndex keeps the 1 it was set to.
    // The range follows the view that is shown: 2024-01-01 to 2024-12-31.
    c.clickOption(2);
    EXPECT_EQ(c.take(), Events{"Change"});
    EXPECT_EQ(c.enabledParts(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(c.dp().monthView().monthList().isEnabled()); // greyed now
    EXPECT_EQ(c.dp().viewIndex(), 1);
    EXPECT_EQ(civil(c.dp().minDate()), (CivilDate{2024, 1, 1}));
    EXPECT_EQ(civil(c.dp().maxDate()), (CivilDate{2024, 12, 31}));
}

TEST(kpDatePicker, ChooserEventsBecomeChange)
{
    RangeChooser c;
    c.dp().setViewIndex(1);
    c.take();
    struct Case {
        const char* what;
        std::function<void()> act;
        Events events;
    };
    // The cases run in order on one chooser, so each one starts from the state the previous one
    // left. The lambdas capture c by reference. The expected counts are exactly the Change events
    // the control raises for each action.
    const Case cases[] = {
        {"a month picked", [&] { c.dp().monthView().setMonthVal(5); }, {"Change"}},
        {"a year set in the month view", [&] { c.dp().monthView().setYearVal(2001); }, {"Change", "Change"}},
        {"a year set in the year view", [&] {
             c.dp().setViewIndex(2);
             c.take();
             c.dp().yearView().setYearVal(2050);
         },
         {"Change", "Change", "Change"}},
        {"the picker changed by the user", [&] {
             c.dp().setViewIndex(0);
             c.take();
             c.dp().datePicker().setDate(QDate(2024, 3, 9));
         },
         {"Change"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.act();
        EXPECT_EQ(c.take(), k.events);
    }
    // The user changes the day; the time of day stays.
    EXPECT_EQ(c.dp().datePicker().value(),
              platform::combine(platform::dateSerial(2024, 3, 9), platform::timeFraction(15, 30, 0)));
}

TEST(kpDatePicker, StoredSettingsRoundTrip)
{
    // The month view with March chosen gives MinDate 2024-03-01. That value, once read, is what
    // gets saved.
    RangeChooser first;
    first.dp().setViewIndex(1);
    first.dp().monthView().setMonthVal(3);
    first.dp().minDate(); // read: becomes the kept value
    const platform::PropertyBag saved = first.saved();
    EXPECT_EQ(saved.readColor(QStringLiteral("BackColor"), platform::OleColor{}), platform::OleColor(0x80000005));
    EXPECT_EQ(saved.readDate(QStringLiteral("MinDate"), Date()), platform::dateSerial(2024, 3, 1));
    // MaxDate equals its default, the now of a new instance, so it is not written.
    EXPECT_FALSE(saved.contains(QStringLiteral("MaxDate"))); // the new instance's now is the default
    EXPECT_EQ(saved.readInteger(QStringLiteral("ViewIndex"), 0), 1);

    // The second instance loads the saved bag without being shown. It applies view 1, enables only
    // the month chooser, and raises no Change while loading.
    RangeChooser second(&saved, false);
    EXPECT_EQ(second.dp().viewIndex(), 1);
    EXPECT_EQ(second.dp().SelectedViewIndex(), 1); // the stored view is applied
    EXPECT_EQ(second.enabledParts(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(second.take(), Events{});
    EXPECT_EQ(second.dp().backColor(), platform::OleColor(0x80000005));
    EXPECT_EQ(second.saved().readDate(QStringLiteral("MinDate"), Date()), platform::dateSerial(2024, 3, 1));
}

TEST(kpDatePicker, AbsentMaxDateReadsAsNowAndAStoredYearViewApplies)
{
    platform::PropertyBag stored;
    // Only ViewIndex is stored, so MaxDate falls back to the now of loading.
    stored.writeProperty(QStringLiteral("ViewIndex"), Variant(qint16(2)));
    RangeChooser c(&stored, false);
    EXPECT_EQ(c.dp().SelectedViewIndex(), 2);
    EXPECT_EQ(c.enabledParts(), (std::vector<bool>{false, false, true}));
    EXPECT_FALSE(c.saved().contains(QStringLiteral("MaxDate")));
    c.fake.advance(60 * 1000);
    // Read as the now of loading; written, as the clock has moved on since.
    const platform::PropertyBag saved = c.saved();
    EXPECT_EQ(saved.readDate(QStringLiteral("MaxDate"), Date()), injectedNow());
    // Once shown, the year view holds today's year, so MaxDate becomes the end of 2024.
    c.showForm();
    EXPECT_EQ(c.dp().maxDate(), platform::dateSerial(2024, 12, 31));
}

TEST(kpDatePicker, ShowingBringsTodayAndClampsForTheMonthChooser)
{
    const Date farFuture = platform::dateSerial(2250, 8, 20);
    // The now 2250-08-20 lies past the month chooser's last year. The month chooser clamps to 2200
    // and keeps August, the year chooser shows 0 with empty text, and the picker takes the date
    // unchanged.
    RangeChooser c(nullptr, true, farFuture);
    EXPECT_EQ(c.dp().monthView().yearVal(), 2200);
    EXPECT_EQ(c.dp().monthView().monthVal(), 8);
    EXPECT_EQ(c.dp().yearView().yearVal(), 0);
    EXPECT_EQ(c.dp().yearView().yearToString(), "");
    EXPECT_EQ(c.dp().datePicker().value(), farFuture);
}

TEST(kpDatePicker, BackColorReachesTheOptionButtons)
{
    RangeChooser c;
    EXPECT_EQ(c.dp().options().backColor(0), platform::OleColor(0x80000005)); // given when shown
    // A single write reaches all three option buttons and raises one notification.
    c.dp().setBackColorProperty(platform::OleColor(0x00C0FFC0));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(c.dp().options().backColor(i), platform::OleColor(0x00C0FFC0));
    EXPECT_EQ(c.takeNotified(), Events{"~BackColor"});
}

TEST(kpDatePicker, MembersByIdAndCreationByProgrammaticId)
{
    RangeChooser c;
    // Members are reached by dispatch id through the extender, as a script would. ViewIndex 2
    // selects the year view, so MinDate reads as a Date variant for 2024-01-01.
    c.ext->put(kpDatePicker::idViewIndex, Variant(qint16(2)));
    EXPECT_EQ(platform::toInteger(c.ext->get(kpDatePicker::idViewIndex)), 2);
    const Variant min = c.ext->get(kpDatePicker::idMinDate);
    EXPECT_EQ(platform::variantKind(min), platform::VariantKind::Date);
    EXPECT_EQ(platform::toDate(min), platform::dateSerial(2024, 1, 1));
    // MaxDate is written as a plain day count in a double. The year view widens it to the end of
    // 2030.
    c.ext->put(kpDatePicker::idMaxDate, Variant(double(platform::dateSerial(2030, 6, 1).days)));
    EXPECT_EQ(platform::toDate(c.ext->get(kpDatePicker::idMaxDate)), platform::dateSerial(2030, 12, 31));
}
