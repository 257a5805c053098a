/*
 * Drives a year chooser sited on a test form through the fixture, which logs each raised event by
 * name and each change notification, and checks the year list, the shown year, the range limits,
 * stored settings and sizing. The fixture's take() and takeNotified() return what has been logged
 * since their last call and clear it, so tests call them just before the step whose events they
 * check. A date can be injected as today; by default it falls in 2024, as the first test asserts.
 * Typing goes through the list's line edit key by key, so each key runs the same handling a user's
 * key would.
 */
#include "controls/grid/kpYearView.h"
#include "platform/controls/ComboBox.h"
#include "platform/core/VariantConvert.h"
#include "tests/controls/grid/ChooserFixture.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using kpcontrols::kpYearView;
using platform::Variant;
using namespace choosertest;

namespace {

using Events = std::vector<std::string>;

// Wraps the chooser with the five events it logs, each mapped from its member id to the name that
// take() reports.
struct YearChooser : SitedChooser<kpYearView> {
    explicit YearChooser(const platform::PropertyBag* stored = nullptr, bool show = true,
                         platform::Date now = injectedNow())
        : SitedChooser({{kpYearView::Click, "Click"},
                        {kpYearView::KeyDown, "KeyDown"},
                        {kpYearView::KeyPress, "KeyPress"},
                        {kpYearView::KeyUp, "KeyUp"},
                        {kpYearView::Change, "Change"}},
                       stored, show, now)
    {
        // Whatever construction raised or notified is discarded here, so each test starts from
        // empty logs.
        take();
        takeNotified();
    }
    kpYearView& yv() { return *control; }

    // Replaces the list's text by typing, key by key.
    void type(const char* keys)
    {
        // Selecting all and deleting first empties the text, so the typed keys replace it rather
        // than insert at the caret; an empty string just leaves the field cleared.
        QLineEdit* field = yv().yearList().lineEdit();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, keys);
    }
};

} // namespace

TEST(kpYearView, ShownWithTheYearsAndTodaysYearSelected)
{
    YearChooser c;
    // 201 items are the years 1900 to 2100 inclusive; 2024 sits at index 2024 - 1900 = 124.
    EXPECT_EQ(c.yv().yearList().count(), 201);
    EXPECT_EQ(c.yv().yearList().itemText(0), "1900");
    EXPECT_EQ(c.yv().yearList().itemText(200), "2100");
    EXPECT_EQ(c.yv().yearList().listIndex(), 124);
    EXPECT_EQ(c.yv().yearVal(), 2024);
    EXPECT_EQ(c.yv().yearToString(), "2024");
    EXPECT_EQ(c.yv().yearList().caretPosition(), 1); // after the first character
    EXPECT_EQ(c.yv().yearList().width(), 97);
}

TEST(kpYearView, TodayOutsideTheRangeShowsNoYear)
{
    // One date lies above 1900..2100 and one below, so nothing can be selected and the year reads
    // as 0.
    for (int year : {2250, 1850}) {
        SCOPED_TRACE(year);
        YearChooser c(nullptr, true, platform::dateSerial(year, 1, 1));
        EXPECT_EQ(c.yv().yearList().listIndex(), -1);
        EXPECT_EQ(c.yv().yearToString(), "");
        EXPECT_EQ(c.yv().yearVal(), 0);
    }
}

TEST(kpYearView, MinAndMaxOutsideTheirLimitsAreIgnored)
{
    struct Case {
        const char* what;
        bool isMin;
        qint16 value;
    };
    // Each value lies outside what the setters accept: a Min of 0 or above the current Max, a Max
    // of 10000 or below the current Min; a refused value changes nothing and raises nothing.
    const Case cases[] = {{"Min 0", true, 0}, {"Min above Max", true, 2101}, {"Max 10000", false, 10000},
                          {"Max below Min", false, 1899}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        YearChooser c;
        if (k.isMin)
            c.yv().setMin(k.value);
        else
            c.yv().setMax(k.value);
        EXPECT_EQ(c.yv().min(), 1900);
        EXPECT_EQ(c.yv().max(), 2100);
        EXPECT_EQ(c.yv().yearVal(), 2024);
        EXPECT_EQ(c.take(), Events{});
        EXPECT_EQ(c.takeNotified(), Events{});
    }
}

TEST(kpYearView, MaxBelowTheYearSetsTheYearThenRebuilds)
{
    YearChooser c;
    c.yv().setYearVal(2050);
    c.take();
    c.takeNotified();
    // With the year at 2050, lowering Max to 2000 first moves the year to 2000, raising the same
    // Change, Click, Change as setting a listed year, and only then notifies Max and rebuilds the
    // list to 1900..2000, which is 101 items.
    c.yv().setMax(2000);
    EXPECT_EQ(c.take(), (Events{"Change", "Click", "Change"}));
    EXPECT_EQ(c.takeNotified(), (Events{"~YearVal", "~YearVal", "~Max"}));
    EXPECT_EQ(c.yv().yearList().count(), 101);
    EXPECT_EQ(c.yv().yearVal(), 0); // the rebuilt list shows no year
    EXPECT_EQ(c.yv().yearToString(), "");
    // The -1 default tells an absent key apart from a stored 0; the saved year is still 2000
    // though the list shows none.
    EXPECT_EQ(c.saved().readInteger(QStringLiteral("YearVal"), -1), 2000);

    // Raising Min rebuilds again, starting the list at 1990, and the empty selection stays empty.
    c.yv().setMin(1990);
    EXPECT_EQ(c.yv().yearVal(), 0);
    EXPECT_EQ(c.yv().yearList().itemText(0), "1990");
}

TEST(kpYearView, YearValSetRaisesItsEventsInOrder)
{
    struct Case {
        const char* what;
        bool enabled;
        qint16 year;
        Events events;
    };
    // A listed year on an enabled control raises Change, Click, Change; disabled, only Click; the
    // year already shown raises a single Change; a year off the list raises nothing.
    const Case cases[] = {
        {"listed, enabled", true, 2050, {"Change", "Click", "Change"}},
        {"listed, disabled", false, 2050, {"Click"}},
        {"already selected", true, 2024, {"Change"}},
        {"outside the range", true, 2101, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        YearChooser c;
        if (!k.enabled)
            c.yv().setEnabledProperty(false);
        // Clearing the log after disabling confines the check to what setYearVal raises.
        c.take();
        c.yv().setYearVal(k.year);
        EXPECT_EQ(c.take(), k.events);
    }
}

TEST(kpYearView, APickRaisesChangeThenClick)
{
    YearChooser c;
    // Index 10 is 1900 + 10 = 1910; a pick raises Change then Click, without the trailing Change
    // that setYearVal gives.
    c.yv().yearList().setCurrentIndex(10); // as the drop-down does for a pick
    EXPECT_EQ(c.take(), (Events{"Change", "Click"}));
    EXPECT_EQ(c.yv().yearVal(), 1910);
}

TEST(kpYearView, TypingSelectsTheYearOnceItIsListed)
{
    YearChooser c;
    c.yv().yearList().setFocus(Qt::TabFocusReason);
    c.type("");
    // The handler is emptied so nothing alters the key arguments while the steps type.
    c.handler = {};
    struct Step {
        const char* key;
        int listIndex;
        Events events;
    };
    // The prefixes 2, 20 and 205 name no listed year, so nothing is selected and no Change or
    // Click is raised; the fourth key makes 2050, listed at index 2050 - 1900 = 150.
    const Step steps[] = {{"2", -1, {}}, {"0", -1, {}}, {"5", -1, {}}, {"0", 150, {"Change", "Click", "Change"}}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        c.take();
        QTest::keyClicks(c.yv().yearList().lineEdit(), s.key);
        EXPECT_EQ(c.yv().yearList().listIndex(), s.listIndex);
        Events events;
        // Key events come with every key; they are dropped so only the selection events are
        // compared.
        for (const auto& e : c.take())
            if (e != "KeyDown" && e != "KeyPress" && e != "KeyUp")
                events.push_back(e);
        EXPECT_EQ(events, s.events);
    }
    EXPECT_EQ(c.yv().yearVal(), 2050);
}

TEST(kpYearView, TextThatNamesNoListedYearKeepsTheFocus)
{
    struct Case {
        const char* typed;
        qint16 yearVal;
    };
    // Five digits and letters give year 0, while 1850, a well-formed year below the list, is kept
    // as the value though nothing is selected.
    const Case cases[] = {{"99999", 0}, {"abc", 0}, {"1850", 1850}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        YearChooser c;
        QLineEdit other(&c.form);
        other.show();
        c.yv().yearList().setFocus(Qt::TabFocusReason);
        c.type(k.typed);
        EXPECT_EQ(c.yv().yearList().listIndex(), -1);
        EXPECT_EQ(c.yv().yearVal(), k.yearVal);
        // While the text names no listed year the list's field keeps the focus when another
        // control asks for it; once a listed year is selected, focus can leave.
        moveFocus(other);
        EXPECT_TRUE(c.yv().yearList().lineEdit()->hasFocus());
        c.yv().yearList().setCurrentIndex(3);
        moveFocus(other);
        EXPECT_TRUE(other.hasFocus());
    }
}

TEST(kpYearView, KeyEventsPassTheirArgumentsByReference)
{
    YearChooser c;
    c.yv().yearList().setFocus(Qt::TabFocusReason);
    c.type("");
    std::vector<std::vector<int>> arguments;
    // The handler receives the argument list the control reads back after raising the event, so
    // writing into it changes the key the control acts on.
    c.handler = [&](platform::com::MemberId n, platform::com::Arguments& args) {
        std::vector<int> values{int(n)};
        for (const Variant& a : args)
            values.push_back(platform::toInteger(a));
        arguments.push_back(values);
        if (n == kpYearView::KeyPress && platform::toInteger(args.at(0)) == 'x')
            args.at(0) = Variant(qint16(0)); // swallowed
        if (n == kpYearView::KeyPress && platform::toInteger(args.at(0)) == 'a')
            args.at(0) = Variant(qint16('1')); // replaced
    };
    // x is replaced by 0 and types nothing, 2 passes as typed, a becomes 1, giving 21.
    QTest::keyClicks(c.yv().yearList().lineEdit(), "x2a");
    EXPECT_EQ(c.yv().yearToString(), "21");
    // KeyDown and KeyUp carry the key code, upper-case for letters, and the shift state; KeyPress
    // carries the character as typed.
    const std::vector<int> firstKey[] = {{kpYearView::KeyDown, 'X', 0}, {kpYearView::KeyPress, 'x'},
                                         {kpYearView::KeyUp, 'X', 0}};
    ASSERT_GE(arguments.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(arguments[std::size_t(i)], firstKey[i]);
    arguments.clear();
    // Holding Shift raises a KeyDown for the Shift key before the letter's, both with shift state
    // 1.
    QTest::keyClick(c.yv().yearList().lineEdit(), Qt::Key_Z, Qt::ShiftModifier);
    ASSERT_GE(arguments.size(), 2u);
    EXPECT_EQ(arguments[0], (std::vector<int>{kpYearView::KeyDown, 16, 1})); // the Shift key itself
    EXPECT_EQ(arguments[1], (std::vector<int>{kpYearView::KeyDown, 'Z', 1}));
}

TEST(kpYearView, StoredSettingsLoadAsTheyAre)
{
    platform::PropertyBag stored;
    stored.writeProperty(QStringLiteral("Enabled"), Variant(false));
    stored.writeProperty(QStringLiteral("Min"), Variant(qint16(2000)));
    stored.writeProperty(QStringLiteral("Max"), Variant(qint16(2030)));
    stored.writeProperty(QStringLiteral("YearVal"), Variant(qint16(2010)));
    stored.writeProperty(QStringLiteral("YearToString"), Variant(QStringLiteral("2012")));
    // Loaded without showing the form, so the list is not built until showForm.
    YearChooser c(&stored, false);
    EXPECT_FALSE(c.yv().enabled());
    EXPECT_TRUE(c.yv().yearList().isEnabled()); // keeps its enabled look
    EXPECT_EQ(c.yv().yearToString(), "2012");
    // The text ran the list's change handling: 2012 is kept, though the list,
    // not built yet, selects nothing.
    EXPECT_EQ(c.yv().keptYearValue(), 2012);
    EXPECT_EQ(c.yv().yearList().listIndex(), -1);
    c.showForm();
    // Showing builds the list from the stored Min of 2000.
    EXPECT_EQ(c.yv().yearList().itemText(0), "2000");
    EXPECT_EQ(c.yv().yearVal(), 2024); // the rebuild emptied the text; today is in range
}

TEST(kpYearView, StoredRangesTheSettersCouldNotMakeLoadAsTheDefault)
{
    struct Case {
        qint16 min;
        qint16 max;
    };
    const Case cases[] = {{0, 2000}, {1990, 10000}, {2050, 2000}};
    for (const Case& k : cases) {
        // Each pair holds one value the setters would refuse; both limits then load as 1900..2100,
        // even the half that alone would be accepted, such as Max 2000 in the first case.
        SCOPED_TRACE(testing::Message() << k.min << ".." << k.max);
        platform::PropertyBag stored;
        stored.writeProperty(QStringLiteral("Min"), Variant(k.min));
        stored.writeProperty(QStringLiteral("Max"), Variant(k.max));
        YearChooser c(&stored);
        EXPECT_EQ(c.yv().min(), 1900);
        EXPECT_EQ(c.yv().max(), 2100);
    }
}

TEST(kpYearView, ANewInstanceSavesTheShownYear)
{
    YearChooser c;
    const platform::PropertyBag saved = c.saved();
    EXPECT_EQ(saved.readInteger(QStringLiteral("YearVal"), 0), 2024);
    EXPECT_EQ(saved.readString(QStringLiteral("YearToString"), {}), "2024");
    // Properties still at their defaults, such as Min and BackStyle, are left out of the saved
    // bag.
    EXPECT_FALSE(saved.contains(QStringLiteral("Min")));
    EXPECT_FALSE(saved.contains(QStringLiteral("BackStyle")));
    // Font is saved exactly when the control's font differs from the form's ambient font.
    EXPECT_TRUE(saved.contains(QStringLiteral("Font")) == (c.yv().font() != c.form.ambientFont()));
}

TEST(kpYearView, RefreshEmptiesTheShownYear)
{
    YearChooser c;
    // Refresh clears the shown year without raising any event.
    c.yv().Refresh();
    EXPECT_EQ(c.yv().yearVal(), 0);
    EXPECT_EQ(c.yv().yearToString(), "");
    EXPECT_EQ(c.take(), Events{});
}

TEST(kpYearView, ResizeGrowsTheControlToTheListButNeverShrinksIt)
{
    YearChooser c;
    // Extents here are 15 units per pixel: 150 pixels wide sets the list's width, while a 10-pixel
    // height is below the list's own and is grown to it.
    c.ext->move(0, 0, 150 * 15, 10 * 15);
    EXPECT_EQ(c.yv().yearList().width(), 150);
    EXPECT_EQ(c.yv().extentHeight(), c.yv().yearList().height() * 15);
    // A height above the list's is kept as given.
    c.ext->move(0, 0, 150 * 15, 40 * 15);
    EXPECT_EQ(c.yv().extentHeight(), 40 * 15);
}
