/*
 * Tests for kpMonthView, which pairs a year text box and up-down with a combo list of month names,
 * exposed through MonthVal, YearVal, MonthToString, BackStyle and Enabled. Each test sites a
 * MonthChooser on a fixed now in February 2024 and drives it through setters, typed keys, focus
 * moves or stored settings. It then checks the values, the widgets' text and geometry, and the
 * Change events and "~" property notifications that were recorded. Years are kept within
 * 1900..2200: out-of-range input falls back to the current year, and stored or clock years are
 * clamped to the ends.
 */
#include "controls/grid/kpMonthView.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/controls/UpDown.h"
#include "tests/controls/grid/ChooserFixture.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using kpcontrols::kpMonthView;
using platform::Variant;
using namespace choosertest;

namespace {

using Events = std::vector<std::string>;

// Same arrangement as the date picker tests: the control's Change event is recorded, and both
// records are drained after construction.
struct MonthChooser : SitedChooser<kpMonthView> {
    explicit MonthChooser(const platform::PropertyBag* stored = nullptr, bool show = true,
                          platform::Date now = injectedNow())
        : SitedChooser({{kpMonthView::Change, "Change"}}, stored, show, now)
    {
        take();
        takeNotified();
    }
    kpMonthView& mv() { return *control; }
};

// Builds a PropertyBag from Latin-1 keys, to stand as the settings a control is loaded from.
platform::PropertyBag bagOf(std::initializer_list<std::pair<const char*, Variant>> entries)
{
    platform::PropertyBag bag;
    for (const auto& [key, value] : entries)
        bag.writeProperty(QString::fromLatin1(key), value);
    return bag;
}

} // namespace

TEST(kpMonthView, ShownWithTodaysMonthAndYearInItsParts)
{
    MonthChooser c;
    EXPECT_EQ(c.mv().monthVal(), 2);
    EXPECT_EQ(c.mv().monthToString(), "February");
    EXPECT_EQ(c.mv().yearVal(), 2024);
    EXPECT_EQ(c.mv().yearBox().text(), "2024");
    EXPECT_EQ(c.mv().monthList().count(), 12);
    EXPECT_EQ(c.mv().monthList().itemText(11), "December");
    // The caret sits at 0 with nothing selected in the list's edit text.
    EXPECT_EQ(c.mv().monthList().caretPosition(), 0);
    EXPECT_EQ(c.mv().monthList().selectionLength(), 0);
    EXPECT_EQ(c.mv().yearBox().geometry(), QRect(0, 0, 38, 21));
    EXPECT_EQ(c.mv().yearUpDown().geometry(), QRect(38, 0, 17, 21));
    // Designed 91 pixels wide, the list follows the control's 146 pixels.
    EXPECT_EQ(c.mv().monthList().geometry(), QRect(56, 0, 90, 21));
}

TEST(kpMonthView, MonthValSelectsByMonthNumber)
{
    MonthChooser c;
    struct Case {
        qint16 set;
        qint16 reads;
        const char* text;
        Events events;
    };
    // The cases share one chooser and run in order. So the second write of 1 finds January already
    // selected and raises only the notification. Month 0 clears the selection and leaves empty
    // text.
    const Case cases[] = {
        {12, 12, "December", {"Change", "~MonthVal"}},
        {1, 1, "January", {"Change", "~MonthVal"}},
        {1, 1, "January", {"~MonthVal"}}, // no change of the selection, no Change
        {0, 0, "", {"Change", "~MonthVal"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.set);
        c.mv().setMonthVal(k.set);
        EXPECT_EQ(c.mv().monthVal(), k.reads);
        EXPECT_EQ(c.mv().monthToString(), k.text);
        Events got = c.take();
        for (const auto& n : c.takeNotified())
            got.push_back(n);
        EXPECT_EQ(got, k.events);
    }
    // 13 and -1 are refused with error 380, and the month set just before, 3, stays.
    for (qint16 bad : {13, -1}) {
        SCOPED_TRACE(bad);
        c.mv().setMonthVal(3);
        EXPECT_EQ(errorNumber([&] { c.mv().setMonthVal(bad); }), 380);
        EXPECT_EQ(c.mv().monthVal(), 3);
    }
}

TEST(kpMonthView, YearValOutsideTheRangeBecomesTheCurrentYear)
{
    struct Case {
        qint32 set;
        qint32 reads;
    };
    // 1899 and 2201 lie just outside 1900..2200 and read back as 2024. The ends themselves are
    // kept.
    const Case cases[] = {{1899, 2024}, {2201, 2024}, {2005, 2005}, {1900, 1900}, {2200, 2200}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.set);
        MonthChooser c;
        c.mv().setYearVal(k.set);
        EXPECT_EQ(c.mv().yearVal(), k.reads);
        EXPECT_EQ(c.mv().yearBox().text(), QString::number(k.reads));
        EXPECT_EQ(c.take().back(), "Change"); // also when the year stays
        EXPECT_EQ(c.takeNotified(), Events{"~YearVal"});
    }
}

TEST(kpMonthView, TypedYearTakesEffectOnceItIsInRange)
{
    MonthChooser c;
    // With the box emptied, the year is typed one digit at a time.
    c.mv().yearBox().clear();
    c.take();
    struct Step {
        const char* key;
        const char* text;
        qint32 year;
        Events events;
    };
    // "1", "19" and "199" are below 1900, so the year stays 2024 and nothing is raised. The fourth
    // digit makes 1990, which is in range, so it takes effect with one Change.
    const Step steps[] = {
        {"1", "1", 2024, {}}, {"9", "19", 2024, {}}, {"9", "199", 2024, {}}, {"0", "1990", 1990, {"Change"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        QTest::keyClicks(&c.mv().yearBox(), s.key);
        EXPECT_EQ(c.mv().yearBox().text(), s.text);
        EXPECT_EQ(c.mv().yearVal(), s.year);
        EXPECT_EQ(c.take(), s.events);
    }
}

TEST(kpMonthView, TypedMonthNameCommitsWithEnter)
{
    MonthChooser c;
    c.mv().monthList().setFocus();
    c.mv().monthList().lineEdit()->selectAll();
    // Blanks and lowercase in the typed name are accepted once Enter commits it.
    QTest::keyClicks(c.mv().monthList().lineEdit(), "  march ");
    EXPECT_EQ(c.mv().monthVal(), 0); // typed, nothing selected yet
    c.take();
    c.takeNotified();
    QTest::keyClick(c.mv().monthList().lineEdit(), Qt::Key_Return);
    EXPECT_EQ(c.mv().monthVal(), 3);
    EXPECT_EQ(c.mv().monthToString(), "March");
    EXPECT_EQ(c.take(), (Events{"Change", "Change"})); // the pick, then the setter
    EXPECT_EQ(c.takeNotified(), Events{"~MonthToString"});
}

TEST(kpMonthView, MonthToStringComparesWithoutCaseAndBlanks)
{
    struct Case {
        const char* text;
        qint16 month;
        Events events;
    };
    // The text is matched ignoring case and surrounding blanks. Text matching the month already
    // selected raises nothing, but an unknown name still notifies and raises Change.
    const Case cases[] = {
        {"February", 2, {}},                                 // the selected month: nothing at all
        {" FEBRUARY ", 2, {}},
        {"october", 10, {"Change", "~MonthToString", "Change"}},
        {"Brumaire", 2, {"~MonthToString", "Change"}},       // no month: still notified and changed
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        MonthChooser c;
        c.mv().setMonthToString(QString::fromLatin1(k.text));
        EXPECT_EQ(c.mv().monthVal(), k.month);
        // Events and notifications interleaved in the order they came.
        Events got;
        const Events events = c.take();
        const Events notified = c.takeNotified();
        // Rebuilds the order of arrival. When the month changed, the first Change came before the
        // notifications and the rest came after. Otherwise every event came after. For "october",
        // events {Change, Change} and notifications {~MonthToString} give Change, ~MonthToString,
        // Change.
        if (!events.empty() && k.month != 2)
            got.push_back(events.front());
        for (const auto& n : notified)
            got.push_back(n);
        for (std::size_t i = (k.month != 2 && !events.empty()) ? 1 : 0; i < events.size(); ++i)
            got.push_back(events[i]);
        EXPECT_EQ(got, k.events);
    }
}

TEST(kpMonthView, NoChangeWhileDisabled)
{
    MonthChooser c;
    c.mv().setEnabledProperty(false);
    EXPECT_FALSE(c.mv().yearBox().isEnabled()); // greyed at run time
    EXPECT_FALSE(c.mv().monthList().isEnabled());
    c.take();
    // While disabled, the values still follow the setters and the typed text: the last month
    // written is May (5) and the year comes from the box (2011). No Change is raised.
    c.mv().setMonthVal(7);
    c.mv().setYearVal(2010);
    c.mv().setMonthToString(QStringLiteral("May"));
    c.mv().yearBox().setText(QStringLiteral("2011"));
    EXPECT_EQ(c.mv().monthVal(), 5);
    EXPECT_EQ(c.mv().yearVal(), 2011);
    EXPECT_EQ(c.take(), Events{});
}

TEST(kpMonthView, StoredSettingsLoadAndShowingBringsToday)
{
    // MonthVal is stored as the list position, so 9 loads as October (10).
    const platform::PropertyBag stored = bagOf({{"MonthVal", Variant(qint16(9))},
                                                 {"YearVal", Variant(qint32(2006))},
                                                 {"Enabled", Variant(false)},
                                                 {"BackStyle", Variant(qint16(1))}});
    MonthChooser c(&stored, false);
    EXPECT_EQ(c.mv().monthToString(), "October");
    EXPECT_EQ(c.mv().monthVal(), 10);
    EXPECT_EQ(c.mv().yearVal(), 2006);
    EXPECT_EQ(c.mv().backStyle(), 1);
    EXPECT_FALSE(c.mv().enabled());
    EXPECT_TRUE(c.mv().monthList().isEnabled()); // the parts keep their enabled look
    EXPECT_TRUE(c.mv().yearBox().isEnabled());

    const platform::PropertyBag back = c.saved();
    EXPECT_EQ(back.readInteger(QStringLiteral("MonthVal"), -9), 9); // the list position
    EXPECT_EQ(back.readLong(QStringLiteral("YearVal"), 0), 2006);

    // Showing replaces the loaded month and year with today's: February 2024.
    c.showForm();
    EXPECT_EQ(c.mv().monthVal(), 2);
    EXPECT_EQ(c.mv().yearVal(), 2024);
}

// The control as a whole ignores input: its parts can neither be clicked nor
// take the focus, until Enabled is set at run time.
TEST(kpMonthView, AStoredDisabledControlTakesNoInput)
{
    const platform::PropertyBag stored = bagOf({{"Enabled", Variant(false)}});
    MonthChooser c(&stored);
    // Both parts ignore the mouse and refuse focus, and so does the list's inner line edit.
    for (QWidget* part : std::initializer_list<QWidget*>{&c.mv().yearBox(), &c.mv().monthList()}) {
        EXPECT_TRUE(part->testAttribute(Qt::WA_TransparentForMouseEvents));
        EXPECT_EQ(part->focusPolicy(), Qt::NoFocus);
    }
    EXPECT_EQ(c.mv().monthList().lineEdit()->focusPolicy(), Qt::NoFocus);

    c.mv().setEnabledProperty(true);
    EXPECT_FALSE(c.mv().yearBox().testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(c.mv().yearBox().focusPolicy(), Qt::StrongFocus);
    EXPECT_NE(c.mv().monthList().lineEdit()->focusPolicy(), Qt::NoFocus);
}

TEST(kpMonthView, StoredYearsAndTodayOutsideTheRangeAreClamped)
{
    struct Case {
        qint32 stored;
        int todayYear;
        qint32 loaded;
        qint32 shown;
    };
    // Fields: the stored year, today's year, the year after loading, and the year after showing. A
    // stored 1850 or 2300 is clamped to 1900 or 2200. A today of 2250 or 1800 is clamped the same
    // way when the control is shown.
    const Case cases[] = {{1850, 2024, 1900, 2024}, {2300, 2024, 2200, 2024}, {2000, 2250, 2000, 2200},
                          {2000, 1800, 2000, 1900}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.stored << " " << k.todayYear);
        const platform::PropertyBag stored = bagOf({{"YearVal", Variant(k.stored)}});
        MonthChooser c(&stored, false, platform::dateSerial(k.todayYear, 6, 1));
        EXPECT_EQ(c.mv().yearVal(), k.loaded);
        c.showForm();
        EXPECT_EQ(c.mv().yearVal(), k.shown);
        // 1000 is out of range, so the year falls back to the shown year, already clamped to the
        // range.
        c.mv().setYearVal(1000);
        EXPECT_EQ(c.mv().yearVal(), k.shown);
    }
}

TEST(kpMonthView, ANewInstanceSavesOnlyWhatDiffersFromTheDefaults)
{
    MonthChooser c;
    const platform::PropertyBag saved = c.saved();
    // February sits at list position 1. BackStyle, BackColor and Enabled still hold their
    // defaults, so they are not written.
    EXPECT_EQ(saved.readInteger(QStringLiteral("MonthVal"), -9), 1); // February's position
    EXPECT_EQ(saved.readLong(QStringLiteral("YearVal"), 0), 2024);
    EXPECT_FALSE(saved.contains(QStringLiteral("BackStyle")));
    EXPECT_FALSE(saved.contains(QStringLiteral("BackColor")));
    EXPECT_FALSE(saved.contains(QStringLiteral("Enabled")));
}

TEST(kpMonthView, LeavingTheMonthListWithoutAMonthIsRefused)
{
    MonthChooser c;
    c.mv().monthList().setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(c.mv().monthList().lineEdit()->hasFocus());
    // Month 0 leaves the list without a month, so the focus move is refused and the line edit
    // keeps the focus. Once month 4 is chosen, leaving works.
    c.mv().setMonthVal(0);
    moveFocus(c.mv().yearBox());
    EXPECT_TRUE(c.mv().monthList().lineEdit()->hasFocus());
    c.mv().setMonthVal(4);
    moveFocus(c.mv().yearBox());
    EXPECT_TRUE(c.mv().yearBox().hasFocus());
}

TEST(kpMonthView, LeavingTheYearBoxMendsItsText)
{
    // The text as put into the box (the up-down rewrites a year in range at
    // once), then what leaving the box does.
    struct Case {
        const char* typed;
        const char* textBefore;
        const char* textAfter;
        qint32 year;
        Events eventsOfValidation;
    };
    // An out-of-range or non-numeric year is replaced by 2024 when the box is left. A year in
    // range is trimmed, and 2005.5 is rounded to 2006, as soon as it is put in, so leaving changes
    // nothing and raises nothing.
    const Case cases[] = {
        {"1850", "1850", "2024", 2024, {"Change", "Change"}}, // the box's own, then the changed text's
        {"abc", "abc", "2024", 2024, {"Change"}},             // replaced, and no more
        {" 2005 ", "2005", "2005", 2005, {}},
        {"2005.5", "2006", "2006", 2006, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        MonthChooser c;
        c.mv().yearBox().setFocus(Qt::TabFocusReason);
        c.mv().yearBox().setText(QString::fromLatin1(k.typed));
        EXPECT_EQ(c.mv().yearBox().text(), k.textBefore);
        c.take();
        moveFocus(c.mv().monthList());
        EXPECT_EQ(c.mv().yearBox().text(), k.textAfter);
        EXPECT_EQ(c.mv().yearVal(), k.year);
        EXPECT_TRUE(c.mv().monthList().lineEdit()->hasFocus()); // never cancelled
        EXPECT_EQ(c.take(), k.eventsOfValidation);
    }
}

TEST(kpMonthView, ResizeWidensTheMonthListOnly)
{
    MonthChooser c;
    // 200 pixels wide: the list starts at x 56, so it becomes 200 - 56 = 144 wide.
    c.ext->move(0, 0, 200 * 15, 22 * 15);
    EXPECT_EQ(c.mv().monthList().geometry(), QRect(56, 0, 144, 21));
    // 40 pixels is less than the list's left edge of 56, and the list keeps its 144.
    c.ext->move(0, 0, 40 * 15, 22 * 15); // narrower than the list's left edge
    EXPECT_EQ(c.mv().monthList().width(), 144);
}

TEST(kpMonthView, UpDownStepsStopAtTheEnds)
{
    MonthChooser c;
    c.mv().setYearVal(2200);
    c.take();
    // At 2200, the top of the range, a step up changes nothing and raises nothing.
    c.mv().yearUpDown().stepUp();
    EXPECT_EQ(c.mv().yearVal(), 2200);
    EXPECT_EQ(c.take(), Events{});
    c.mv().yearUpDown().stepDown();
    EXPECT_EQ(c.mv().yearVal(), 2199);
    EXPECT_EQ(c.mv().yearBox().text(), "2199");
    EXPECT_EQ(c.take(), Events{"Change"}); // through the year box
}

// The back colour shows only where the parts leave the control uncovered:
// the row of pixels below them.
TEST(kpMonthView, BackStyleDecidesWhetherTheHostShowsThrough)
{
    MonthChooser c;
    // The form is red and the control green. At 30 pixels tall, the control sits below the parts'
    // 21-pixel height, so pixel (20, 25) is uncovered.
    c.form.setBackColor(platform::OleColor(0x0000FF));
    c.ext->move(0, 0, 146 * 15, 30 * 15);
    c.mv().setBackColorProperty(platform::OleColor(0x00FF00));
    struct Case {
        qint16 style;
        QColor below;
    };
    // Style 0 lets the form's red show through, and style 1 paints the control's own green.
    for (const Case& k : {Case{0, QColor(255, 0, 0)}, Case{1, QColor(0, 255, 0)}}) {
        SCOPED_TRACE(k.style);
        c.mv().setBackStyle(k.style);
        EXPECT_EQ(c.form.grab().toImage().pixelColor(20, 25), k.below);
    }
    // One notification for the colour, then one for each BackStyle write.
    EXPECT_EQ(c.takeNotified(), (Events{"~BackColor", "~BackStyle", "~BackStyle"}));
}
