/*
 * Tests a tab strip that keeps a table of up to 26 named entries, each with a caption, and shows
 * one button per entry from a control array whose button 0 is designed in. AddForm, RemoveForm and
 * ClsButtons change the table and lay the buttons out again. SetForm and CurIndex mark one entry
 * as current, drawn selected with a bold caption. Each button's width is the strip's width shared
 * among the entries, capped by MaxButtonWidth. Click and Change reach the fixture as events
 * carrying the entry's name and index, recorded together with the buttons shown selected at that
 * moment, so tests can see what was redrawn first.
 */
#include "controls/chrome/kpWinTab.h"
#include "controls/chrome/kpWinTabs.h"
#include "controls/library/HandPicture.h"
#include "platform/core/OleColor.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/Form.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <gtest/gtest.h>

using kpcontrols::kpWinTab;
using kpcontrols::kpWinTabs;
using platform::OleColor;
using platform::Variant;
using testsupport::MouseDriver;
namespace com = platform::com;

namespace {

// A tab strip sited on a shown form, 396 pixels wide, whose Click and Change
// events are recorded; a test may give the events a handler of its own.
class WinTabsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        form.resize(500, 100);
        form.show();
        site();
    }

    // Sites a new strip under a fresh name, kpWT1, kpWT2 and so on, first registering any stored
    // settings under that name so siting loads them. The strip is sized 396 by 24 pixels, which is
    // 5940 by 360 twips.
    void site(const platform::PropertyBag* stored = nullptr)
    {
        // Each strip sited gets a name of its own on the form.
        const QString name = QStringLiteral("kpWT%1").arg(++sited);
        if (stored)
            form.setStoredSettings(name, -1, *stored);
        strip = new kpWinTabs;
        object = com::Ref<com::Object>(static_cast<com::Control*>(strip));
        ext = form.siteControl(object, name);
        ext->move(0, 0, 396 * 15, 360);
        // Records the event's number, its first two arguments as name and index, and the selection
        // at the moment the event is raised, then passes the event on to any test handler.
        ext->onEvent(kpWinTabs::kEventInterfaceId, [this](com::MemberId n, com::Arguments& args) {
            events.push_back({n, args.at(0).toString(), platform::toInteger(args.at(1)), selectedNow()});
            if (handler)
                handler(n, args);
        });
    }

    // Adds one entry per name, captioned "Tab " followed by the name.
    void add(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            strip->AddForm(QString::fromLatin1(name), QStringLiteral("Tab ") + QString::fromLatin1(name));
    }

    // The indexes of the visible buttons shown selected.
    std::vector<int> selectedNow() const
    {
        std::vector<int> selected;
        // Buttons above 0 may be unloaded, so each index up to the array's upper bound is checked
        // for loaded and visible before its value is read.
        for (int i = 0; i <= strip->buttons().upperBound(); ++i)
            if (strip->buttons().isLoaded(i) && strip->buttons()[i].isVisible() && strip->button(i).value())
                selected.push_back(i);
        return selected;
    }

    std::vector<QString> names() const
    {
        std::vector<QString> result;
        // Walks entries 0 to GetUBound, which is -1 for an empty table, so an empty table yields
        // no names.
        for (int i = 0; i <= strip->GetUBound(); ++i)
            result.push_back(strip->entry(i).Name);
        return result;
    }

    int visibleButtons() const
    {
        int count = 0;
        for (int i = 0; i <= strip->buttons().upperBound(); ++i)
            count += strip->buttons().isLoaded(i) && strip->buttons()[i].isVisible();
        return count;
    }

    // Puts the faked cursor over the button at (20, 12) so the hover poll finds it inside,
    // advances the faked clock by 1000, then clicks at that point.
    void clickButton(int index)
    {
        QWidget* window = strip->buttons()[index].window();
        fake.setCursorPos(window->mapToGlobal(QPoint(20, 12)));
        fake.advance(1000);
        MouseDriver::click(window, QPoint(20, 12));
    }

    // Defaulted equality lets a test compare a whole recorded sequence, selection included, in one
    // expectation.
    struct Event {
        com::MemberId number;
        QString name;
        int index;
        std::vector<int> selected;
        bool operator==(const Event&) const = default;
    };

    testsupport::FakeServices fake;
    platform::forms::Form form;
    kpWinTabs* strip = nullptr;
    // Counts sited strips so that each site() uses a new name.
    int sited = 0;
    com::Ref<com::Object> object;
    platform::forms::Extender* ext = nullptr;
    std::vector<Event> events;
    // Extra reaction to each event, run after the event is recorded; empty unless a test sets it.
    std::function<void(com::MemberId, com::Arguments&)> handler;
};

// Passes only if the call throws a RuntimeError carrying the given number.
void expectError(int number, const std::function<void()>& call)
{
    try {
        call();
        ADD_FAILURE() << "no error " << number;
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), number);
    }
}

} // namespace

// A new strip has an empty table, with upper bound -1 and no current entry. Only its designed
// button 0 exists, 133 by 24 and visible, with the tab's designed caption, colour and font.
TEST_F(WinTabsFixture, ANewStripShowsOnlyItsDesignedButton)
{
    EXPECT_EQ(strip->GetUBound(), -1);
    EXPECT_EQ(strip->curIndex(), -1);
    EXPECT_EQ(strip->maxButtonWidth(), 157);
    EXPECT_EQ(strip->buttons().count(), 1);
    EXPECT_EQ(strip->buttons()[0].geometry(), QRect(0, 0, 133, 24));
    EXPECT_TRUE(strip->buttons()[0].isVisible());
    EXPECT_EQ(strip->button(0).caption(), "kpWinTab");
    EXPECT_EQ(strip->button(0).foreColor(), OleColor(0x808080));
    EXPECT_EQ(strip->button(0).font().family(), "Tahoma");
    ext->move(0, 0, 200 * 15, 360); // Resize leaves it alone while the table is empty
    EXPECT_EQ(strip->buttons()[0].geometry(), QRect(0, 0, 133, 24));
    add({"A", "B", "C"});
    EXPECT_EQ(strip->GetUBound(), 2);
}

TEST_F(WinTabsFixture, ButtonsShareTheWidthRoundedHalfToEvenAndCappedAtTheMaximum)
{
    struct Case {
        const char* what;
        int stripWidth;
        int entries;
        int step;
        int buttonWidth;
    };
    // The step is the strip width divided by the entry count, rounded half to even and capped at
    // MaxButtonWidth (157). Button i sits at i * step and is step - 2 wide. For example, 396 / 5 =
    // 79.2 gives step 79 and width 77; 130 / 4 = 32.5 rounds down to 32, while 150 / 4 = 37.5
    // rounds up to 38.
    const Case cases[] = {
        {"one entry capped", 396, 1, 157, 155},
        {"three entries", 396, 3, 132, 130},
        {"five entries, 79.2", 396, 5, 79, 77},
        {"four on 130, 32.5 to even", 130, 4, 32, 30},
        {"four on 150, 37.5 to even", 150, 4, 38, 36},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is emptied between cases, so each case starts from no entries.
        strip->ClsButtons();
        ext->move(0, 0, c.stripWidth * 15, 360);
        for (int i = 0; i < c.entries; ++i)
            strip->AddForm(QStringLiteral("w%1").arg(i), QStringLiteral("W%1").arg(i));
        ASSERT_EQ(visibleButtons(), c.entries);
        for (int i = 0; i < c.entries; ++i)
            EXPECT_EQ(strip->buttons()[i].geometry(), QRect(i * c.step, 0, c.buttonWidth, 24)) << "button " << i;
    }
}

// Setting MaxButtonWidth lays nothing out; UpdateButtons then gives 100 - 2 = 98. Resizing to 100
// pixels gives step 100, so 98 again even with the cap back at 157, and the full 396 pixels gives
// 155.
TEST_F(WinTabsFixture, MaxButtonWidthAppliesAtTheNextUpdateAndOnResize)
{
    add({"A"});
    strip->setMaxButtonWidth(100);
    EXPECT_EQ(strip->buttons()[0].geometry().width(), 155); // no layout of its own
    strip->UpdateButtons();
    EXPECT_EQ(strip->buttons()[0].geometry().width(), 98);
    strip->setMaxButtonWidth(157);
    ext->move(0, 0, 100 * 15, 360);
    EXPECT_EQ(strip->buttons()[0].geometry().width(), 98);
    ext->move(0, 0, 396 * 15, 360);
    EXPECT_EQ(strip->buttons()[0].geometry().width(), 155);
}

// With the cap at 1, each width would be 1 - 2 = -1. Buttons 0 and 1 keep their 155-wide places at
// 0 and 157, while the new button 2 is still shown and captioned.
TEST_F(WinTabsFixture, AButtonWidthBelowZeroLeavesTheButtonsWhereTheyWere)
{
    add({"A", "B"});
    strip->setMaxButtonWidth(1);
    strip->AddForm(QStringLiteral("C"), QStringLiteral("Tab C"));
    EXPECT_EQ(strip->buttons()[0].geometry(), QRect(0, 0, 155, 24));
    EXPECT_EQ(strip->buttons()[1].geometry(), QRect(157, 0, 155, 24));
    EXPECT_TRUE(strip->buttons()[2].isVisible()); // the failed move is skipped, the rest goes on
    EXPECT_EQ(strip->button(2).caption(), "Tab C");
}

// The 27th AddForm is refused: the upper bound stops at 25, and 26 buttons exist, button 0
// included.
TEST_F(WinTabsFixture, TheTableHoldsTwentySixEntriesAndRefusesTheTwentySeventh)
{
    for (int i = 0; i < 27; ++i)
        strip->AddForm(QStringLiteral("form%1").arg(i), QStringLiteral("F%1").arg(i));
    EXPECT_EQ(strip->GetUBound(), 25);
    EXPECT_EQ(visibleButtons(), 26);
    EXPECT_EQ(strip->buttons().count(), 26);
    EXPECT_EQ(strip->entry(25).Name, "form25");
    EXPECT_EQ(strip->formCaption(25), "F25");
}

// AddForm treats " main " as a duplicate of "Main" and keeps the first caption. SetForm needs an
// exact match, so "main" selects nothing and raises no event. RemoveForm ignores case but not
// blanks: " Main" leaves the entry and "MAIN" removes it. A name of only blanks is not added.
TEST_F(WinTabsFixture, NamesMatchIgnoringCaseAndBlanksOnAddExactlyOnSetAndIgnoringCaseOnRemove)
{
    strip->AddForm(QStringLiteral("Main"), QStringLiteral("A"));
    strip->AddForm(QStringLiteral(" main "), QStringLiteral("B"));
    EXPECT_EQ(names(), std::vector<QString>{"Main"});
    EXPECT_EQ(strip->formCaption(0), "A");

    strip->SetForm(QStringLiteral("main"));
    EXPECT_EQ(strip->curIndex(), -1);
    EXPECT_TRUE(events.empty());

    strip->RemoveForm(QStringLiteral(" Main"));
    EXPECT_EQ(names(), std::vector<QString>{"Main"});
    strip->RemoveForm(QStringLiteral("MAIN"));
    EXPECT_TRUE(names().empty());
    // The last entry gone: the run-time buttons are removed, button 0 hidden.
    EXPECT_EQ(strip->buttons().count(), 1);
    EXPECT_FALSE(strip->buttons()[0].isVisible());

    strip->AddForm(QStringLiteral("  "), QStringLiteral("blank"));
    EXPECT_EQ(strip->GetUBound(), -1);
}

TEST_F(WinTabsFixture, RemovingAnEntryKeepsTheSameWindowCurrentWherePossible)
{
    struct Case {
        const char* what;
        int current;
        const char* removed;
        int currentAfter;
        std::vector<int> selected;
        bool notified;
    };
    // Removing an entry before the current one moves the index down by one and notifies CurIndex.
    // Removing the current entry when it is last keeps index 2 with nothing selected. Removing it
    // when it is first keeps index 0, which now marks what was B. None of these removals raises an
    // event.
    const Case cases[] = {
        {"before the current", 1, "A", 0, {0}, true},
        {"the current, last", 2, "C", 2, {}, false},
        {"the current, first", 0, "A", 0, {0}, false},
        {"after the current", 0, "C", 0, {0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        strip->ClsButtons();
        add({"A", "B", "C"});
        // The current entry is marked through the property, which raises no Change, before the
        // record is cleared.
        strip->setCurIndex(static_cast<qint16>(c.current));
        events.clear();
        const qsizetype before = form.changedProperties().size();
        strip->RemoveForm(QString::fromLatin1(c.removed));
        EXPECT_EQ(strip->curIndex(), c.currentAfter);
        EXPECT_EQ(selectedNow(), c.selected);
        EXPECT_EQ(form.changedProperties().mid(before).contains("CurIndex"), c.notified);
        EXPECT_TRUE(events.empty());
    }
}

// The recorded selection {1} shows the buttons were redrawn before Change fired. A second SetForm
// for the same entry, or one for an unknown name, raises nothing, and moving on to C unbolds B.
TEST_F(WinTabsFixture, SetFormRaisesChangeOnceAfterTheButtonsAreRedrawn)
{
    add({"A", "B", "C"});
    strip->SetForm(QStringLiteral("B"));
    EXPECT_EQ(events, (std::vector<Event>{{kpWinTabs::Change, "B", 1, {1}}}));
    EXPECT_TRUE(strip->button(1).font().bold());
    EXPECT_FALSE(strip->button(0).font().bold());

    strip->SetForm(QStringLiteral("B"));
    strip->SetForm(QStringLiteral("nothing"));
    EXPECT_EQ(events.size(), 1u);

    strip->SetForm(QStringLiteral("C"));
    EXPECT_EQ(events.back(), (Event{kpWinTabs::Change, "C", 2, {2}}));
    EXPECT_FALSE(strip->button(1).font().bold());
}

// With two entries, any index outside 0..1 leaves curIndex at -1. A valid put marks the button,
// notifies CurIndex and raises no Change.
TEST_F(WinTabsFixture, CurIndexOutsideTheTableIsIgnoredAndAValidOneMarksWithoutChange)
{
    add({"A", "B"});
    for (qint16 bad : {qint16(-1), qint16(2), qint16(30)}) {
        strip->setCurIndex(bad);
        EXPECT_EQ(strip->curIndex(), -1);
    }
    ext->put(kpWinTabs::idCurIndex, Variant(qint16(1)));
    EXPECT_EQ(strip->curIndex(), 1);
    EXPECT_EQ(selectedNow(), std::vector<int>{1});
    EXPECT_EQ(form.changedProperties().back(), "CurIndex");
    EXPECT_TRUE(events.empty());
}

// SetForm marks an entry even when its caption is all blanks. On a strip loaded with CurIndex 0,
// the layout that follows AddForm does not mark an entry whose caption is blank.
TEST_F(WinTabsFixture, BlankCaptionsAreSelectedBySetFormButNotByALaterUpdate)
{
    strip->AddForm(QStringLiteral("A"), QStringLiteral("  "));
    strip->SetForm(QStringLiteral("A"));
    EXPECT_EQ(selectedNow(), std::vector<int>{0});

    platform::PropertyBag stored;
    stored.writeProperty(QStringLiteral("CurIndex"), Variant(qint16(0)));
    // Sites a second strip, kpWT2, with CurIndex 0 stored.
    site(&stored);
    strip->AddForm(QStringLiteral("A"), QStringLiteral(" "));
    EXPECT_TRUE(selectedNow().empty());
}

// A stored CurIndex that is still outside the empty table is kept at load and applied once entries
// arrive, bolding button 0 without a Change event.
TEST_F(WinTabsFixture, AStoredCurIndexSelectsAnEntryAddedLaterWithoutChange)
{
    platform::PropertyBag stored;
    stored.writeProperty(QStringLiteral("CurIndex"), Variant(qint16(0)));
    site(&stored);
    EXPECT_EQ(strip->curIndex(), 0);
    add({"A", "B"});
    EXPECT_EQ(selectedNow(), std::vector<int>{0});
    EXPECT_TRUE(strip->button(0).font().bold());
    EXPECT_TRUE(events.empty());
}

// ClsButtons removes the run-time buttons and hides button 0 but keeps curIndex, so the next
// entries added mark index 1 again.
TEST_F(WinTabsFixture, ClsButtonsEmptiesTheTableButKeepsTheCurrentIndex)
{
    add({"A", "B", "C"});
    strip->SetForm(QStringLiteral("B"));
    strip->ClsButtons();
    EXPECT_EQ(strip->GetUBound(), -1);
    EXPECT_EQ(strip->buttons().count(), 1);
    EXPECT_FALSE(strip->buttons()[0].isVisible());
    EXPECT_EQ(strip->curIndex(), 1);
    add({"X", "Y"});
    EXPECT_EQ(strip->curIndex(), 1);
    EXPECT_EQ(selectedNow(), std::vector<int>{1});
}

// The table has 26 slots, so an empty slot such as 25 reads as an empty caption. Index 26, or -1
// through get by member id, raises SubscriptOutOfRange.
TEST_F(WinTabsFixture, FormCaptionReadsAnyEntryOfTheTableAndRaises9Beyond)
{
    add({"A", "B", "C"});
    EXPECT_EQ(ext->object()->get(kpWinTabs::idFormCaption, {Variant(qint16(1))}).toString(), "Tab B");
    EXPECT_EQ(strip->formCaption(25), "");
    expectError(platform::RuntimeError::SubscriptOutOfRange, [&] { strip->formCaption(26); });
    expectError(platform::RuntimeError::SubscriptOutOfRange,
                [&] { ext->object()->get(kpWinTabs::idFormCaption, {Variant(qint16(-1))}); });
}

// Called by member id, AddForm returns no value and SetForm raises its Change. GetUBound reports
// 0, then -1 after the remove, which ignores case.
TEST_F(WinTabsFixture, MethodsAndGetUBoundByMemberId)
{
    com::Arguments add{Variant(QStringLiteral("A")), Variant(QStringLiteral("Tab A"))};
    EXPECT_FALSE(ext->object()->call(kpWinTabs::idAddForm, add).isValid());
    com::Arguments set{Variant(QStringLiteral("A"))};
    ext->object()->call(kpWinTabs::idSetForm, set);
    EXPECT_EQ(platform::toInteger(ext->object()->call(kpWinTabs::idGetUBound)), 0);
    EXPECT_EQ(events.size(), 1u);
    com::Arguments remove{Variant(QStringLiteral("a"))};
    ext->object()->call(kpWinTabs::idRemoveForm, remove);
    EXPECT_EQ(platform::toInteger(ext->object()->call(kpWinTabs::idGetUBound)), -1);
}

// A click reports the button's entry name and index, while curIndex and the selection stay on A.
TEST_F(WinTabsFixture, AClickOnATabIsReportedWithItsNameAndIndexAndSelectsNothing)
{
    clickButton(0); // a new strip: the designed button, no entry
    add({"A", "B", "C"});
    strip->SetForm(QStringLiteral("A"));
    events.clear();
    clickButton(2);
    EXPECT_EQ(events, (std::vector<Event>{{kpWinTabs::Click, "C", 2, {0}}}));
    EXPECT_EQ(strip->curIndex(), 0);
}

// Button 0 of a strip with no entries reports an empty name with index 0.
TEST_F(WinTabsFixture, AClickOnTheDesignedButtonOfANewStripHasNoName)
{
    clickButton(0);
    EXPECT_EQ(events, (std::vector<Event>{{kpWinTabs::Click, "", 0, {}}}));
}

// The handler overwrites both arguments, yet the table's names and the index SetForm marks stay
// unchanged.
TEST_F(WinTabsFixture, HandlersGetCopiesOfTheirArguments)
{
    add({"A", "B"});
    handler = [](com::MemberId, com::Arguments& args) {
        args[0] = Variant(QStringLiteral("renamed"));
        args[1] = Variant(qint16(0));
    };
    clickButton(1);
    strip->SetForm(QStringLiteral("B"));
    EXPECT_EQ(names(), (std::vector<QString>{"A", "B"}));
    EXPECT_EQ(strip->curIndex(), 1);
    EXPECT_EQ(selectedNow(), std::vector<int>{1});
}

// ClsButtons called from button 2's Click handler empties the table at once. The clicked window
// goes only by deferred delete, so the QPointer stays set until the posted deletes run. Afterwards
// the strip can be filled again.
TEST_F(WinTabsFixture, AClickHandlerMayEmptyTheStripUnderItsOwnButton)
{
    add({"A", "B", "C"});
    QPointer<QWidget> clicked = strip->buttons()[2].window();
    handler = [&](com::MemberId n, com::Arguments&) {
        if (n == kpWinTabs::Click)
            strip->ClsButtons();
    };
    clickButton(2);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(strip->GetUBound(), -1);
    EXPECT_EQ(strip->buttons().count(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(clicked.isNull());
    add({"D"});
    EXPECT_EQ(visibleButtons(), 1);
}

// Buttons loaded for entries copy button 0's font and colour as they are at that moment, not the
// designed ones.
TEST_F(WinTabsFixture, ANewButtonTakesButtonZerosCurrentFontAndColour)
{
    strip->button(0).setFont(QFont(QStringLiteral("Courier"), 12));
    strip->button(0).setForeColor(OleColor(0x0000FF));
    add({"A", "B"});
    EXPECT_EQ(strip->button(1).font().family(), "Courier");
    EXPECT_EQ(strip->button(1).foreColor(), OleColor(0x0000FF));
}

// A stored font and MaxButtonWidth reach both button 0 and the strip. An absent ForeColor leaves
// button 0 at its designed grey and the strip at 0; a stored one sets both.
TEST_F(WinTabsFixture, StoredSettingsHoldOneValuePerKeyAndReadEachIntoButtonZeroAndTheStrip)
{
    struct Case {
        const char* what;
        std::optional<OleColor> storedForeColor;
        OleColor buttonColor;
        OleColor stripColor;
    };
    const Case cases[] = {
        {"absent", std::nullopt, OleColor(0x808080), OleColor(0)},
        {"stored", OleColor(0x00FF00), OleColor(0x00FF00), OleColor(0x00FF00)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::PropertyBag stored;
        stored.writeProperty(QStringLiteral("Font"), Variant(QFont(QStringLiteral("Verdana"), 10)));
        if (c.storedForeColor)
            stored.writeProperty(QStringLiteral("ForeColor"), Variant::fromValue(*c.storedForeColor));
        stored.writeProperty(QStringLiteral("MaxButtonWidth"), Variant(qint16(90)));
        site(&stored);
        EXPECT_EQ(strip->button(0).foreColor(), c.buttonColor);
        EXPECT_EQ(strip->foreColor(), c.stripColor);
        EXPECT_EQ(strip->button(0).font().family(), "Verdana");
        EXPECT_EQ(strip->font().family(), "Verdana");
        EXPECT_EQ(strip->maxButtonWidth(), 90);
    }

    // A put of the strip's colour is what is written, once, and read back
    // into both.
    strip->setForeColor(OleColor(0x123456));
    platform::PropertyBag written;
    strip->runWriteProperties(written);
    // Each key occurs once in the written bag, and a strip sited from it also gets MaxButtonWidth
    // 90 back.
    EXPECT_EQ(written.keys().count(QStringLiteral("ForeColor")), 1);
    EXPECT_EQ(written.keys().count(QStringLiteral("Font")), 1);
    site(&written);
    EXPECT_EQ(strip->button(0).foreColor(), OleColor(0x123456));
    EXPECT_EQ(strip->foreColor(), OleColor(0x123456));
    EXPECT_EQ(strip->maxButtonWidth(), 90);
}

// None of the four strip keys is written while the strip holds its defaults.
TEST_F(WinTabsFixture, ANewStripWritesNothingButItsDefaults)
{
    platform::PropertyBag written;
    strip->runWriteProperties(written);
    for (const char* key : {"CurIndex", "Font", "ForeColor", "MaxButtonWidth"})
        EXPECT_FALSE(written.readProperty(QString::fromLatin1(key)).isValid()) << key;
}

// The hovered tab's hand pointer goes on its host strip and on the tab, not on the form. A hover
// poll with the cursor parked away resets both the strip's and the tab's pointer to 0.
TEST_F(WinTabsFixture, AHoveredTabPutsTheHandOnTheStripAndItself)
{
    add({"A", "B"});
    QWidget* window = strip->buttons()[1].window();
    fake.setCursorPos(window->mapToGlobal(QPoint(20, 12)));
    MouseDriver::move(window, QPoint(20, 12));
    EXPECT_EQ(strip->mousePointer(), 99);
    EXPECT_EQ(strip->mouseIcon(), kpcontrols::handPicture());
    EXPECT_EQ(strip->button(1).mousePointer(), 99);
    EXPECT_EQ(form.mousePointer(), 0); // the strip is the tab's host, not the form

    fake.setCursorPos(QPoint(-100, -100));
    fake.advance(strip->button(1).hoverTimer().interval());
    EXPECT_EQ(strip->mousePointer(), 0);
    EXPECT_EQ(strip->button(1).mousePointer(), 0);
}
