/*
 * Checks three chooser controls: an OptionGroup of radio buttons, an UpDown spinner and a
 * DatePicker. Each test hooks the control's callback members, such as Click and Change, to
 * counters and shows which actions raise them: values set by the program, user clicks, and steps.
 * The tests also cover painting an option's back colour, placing the UpDown beside a buddy widget,
 * and the DatePicker's range of dates and how it keeps the time part.
 */
#include "platform/controls/DatePicker.h"
#include "platform/controls/OptionButton.h"
#include "platform/controls/UpDown.h"
#include "platform/core/OleColor.h"

#include <QCalendarWidget>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

using namespace platform;

TEST(OptionGroup, ClickWhenSelectedByTheUserOrTheProgram)
{
    QWidget parent;
    OptionGroup group(&parent);
    // add returns the new radio button; each is sized so that a click at (8,10) lands on it.
    for (const char* caption : {"a", "b", "c"})
        group.add(QString::fromLatin1(caption)).resize(60, 20);
    parent.show();
    std::vector<int> clicks;
    group.Click = [&](int index) { clicks.push_back(index); };

    // Selecting from the program raises Click, which gives the first 1 in clicks.
    group.setValue(1, true);
    QTest::mouseClick(&group.button(2), Qt::LeftButton, {}, QPoint(8, 10));
    group.setValue(2, true); // already selected: Click all the same
    QTest::mouseClick(&group.button(2), Qt::LeftButton, {}, QPoint(8, 10)); // a user's click on it: nothing
    EXPECT_EQ(clicks, (std::vector<int>{1, 2, 2}));
    EXPECT_FALSE(group.value(1));
    // Setting the selected option to false leaves none of the three selected.
    group.setValue(2, false);
    EXPECT_FALSE(group.value(0) || group.value(1) || group.value(2));
}

TEST(OptionGroup, BackColorPaintsTheButton)
{
    QWidget parent;
    OptionGroup group(&parent);
    QRadioButton& button = group.add(QStringLiteral("x"));
    button.resize(40, 20);
    group.setBackColor(0, OleColor(0x0000FF));
    EXPECT_EQ(group.backColor(0), OleColor(0x0000FF));
    // OleColor(0x0000FF) shows as pure red, so red is the low byte. The far corner pixel is the
    // button's background.
    EXPECT_EQ(button.grab().toImage().pixelColor(39, 19), QColor(255, 0, 0));
}

TEST(UpDown, StepsStopAtTheEndsAndProgramValuesAreTakenAsGiven)
{
    UpDown upDown;
    upDown.setRange(1900, 2200);
    int changes = 0;
    upDown.Change = [&] { ++changes; };
    struct Case {
        const char* what;
        std::function<void()> act;
        qint32 value;
        int changes;
    };
    // Trace: 2199 steps up to 2200, the top, and a further step stays there and raises nothing.
    // The program's 1850 is kept although it lies below the range and raises Change; a step up
    // from it then lands on 1900, the bottom, not on 1851.
    const Case cases[] = {
        {"set", [&] { upDown.setValue(2199); }, 2199, 1},
        {"up", [&] { upDown.stepUp(); }, 2200, 2},
        {"up at the end", [&] { upDown.stepUp(); }, 2200, 2},
        {"same value", [&] { upDown.setValue(2200); }, 2200, 2},
        {"below the range", [&] { upDown.setValue(1850); }, 1850, 3},
        {"up from below", [&] { upDown.stepUp(); }, 1900, 4},
        {"down at the end", [&] { upDown.stepDown(); }, 1900, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.act();
        EXPECT_EQ(upDown.value(), k.value);
        EXPECT_EQ(changes, k.changes);
    }
}

TEST(UpDown, AttachedToTheRightEdgeOfItsBuddy)
{
    QWidget parent;
    QWidget buddy(&parent);
    buddy.setGeometry(10, 5, 38, 21);
    UpDown upDown(&parent);
    upDown.resize(17, 10);
    upDown.attachTo(&buddy);
    // The buddy spans x from 10 to 47, so the UpDown moves to x 48 and takes the buddy's top of 5
    // and height of 21, while keeping its own width of 17.
    EXPECT_EQ(upDown.geometry(), QRect(48, 5, 17, 21));
}

TEST(DatePicker, KeepsTheTimeAndRefusesDatesOutsideItsRange)
{
    DatePicker picker;
    int changes = 0;
    int clicks = 0;
    picker.Change = [&] { ++changes; };
    picker.Click = [&] { ++clicks; };
    // The 15:30 time part must survive the date edit further down.
    const Date afternoon = combine(dateSerial(2024, 2, 29), timeFraction(15, 30, 0));
    ASSERT_TRUE(picker.setValue(afternoon));
    EXPECT_EQ(picker.date(), QDate(2024, 2, 29));
    EXPECT_EQ(changes, 0); // the program's value raises nothing

    struct Case {
        Date value;
        bool taken;
    };
    // Dates before 1601-01-01 and after 9999-12-31 are refused, and so is Date(-700000); a refusal
    // leaves the value at afternoon, and both ends are taken together with their times.
    const Case cases[] = {
        {dateSerial(1600, 12, 31), false},
        {combine(dateSerial(1601, 1, 1), 0.75), true},
        {combine(dateSerial(9999, 12, 31), 0.5), true},
        {Date(-700000), false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value.days);
        picker.setValue(afternoon);
        EXPECT_EQ(picker.setValue(k.value), k.taken);
        EXPECT_EQ(picker.value(), k.taken ? k.value : afternoon);
    }

    picker.setValue(afternoon);
    // setDate stands in for the user's edit: it raises Change and replaces only the date, keeping
    // 15:30.
    picker.setDate(QDate(2024, 3, 1)); // as the user's edit does
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(picker.value(), combine(dateSerial(2024, 3, 1), timeFraction(15, 30, 0)));
    // Emitting the calendar's clicked signal is enough to raise the picker's Click.
    emit picker.calendarWidget()->clicked(QDate(2024, 3, 1));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(picker.displayFormat().contains(QStringLiteral("yyyy")));
}
