/*
 * Drives a data picker field's drop window through PickerFixture, whose drop call opens the
 * window, runs the given steps inside it and returns once the showing is over. After each showing
 * the tests read the fixture's chosen flag, the field's bound and display texts, and the events
 * the field raised, which take() hands back in order. Other tests check that each showing builds a
 * fresh window that lends the field its grid only while open. They also check that a pending
 * filter wait or an unstarted load ends with the window, and that ending the field's form ends its
 * window.
 */
#include "tests/controls/grid/DataPickerWindowTestFixture.h"

#include <QPointer>
#include <QTimer>

using namespace pickertest;
using Events = std::vector<std::string>;

namespace {

// The user moves to the third record (id 3, "a!b") and closes the window
// one way or another.
struct CloseCase {
    const char* name;
    // Closes the window in one way; chooses says whether that way must make the current row the
    // field's new value.
    std::function<void(frmDataPicker&)> close;
    bool chooses;
};

// Two Down keys reach the third record, so every case that chooses expects bound "3" and display
// "a!b".
void toThirdRow(frmDataPicker& window)
{
    PickerFixture::key(window, Qt::Key_Down);
    PickerFixture::key(window, Qt::Key_Down);
}

} // namespace

TEST(DataPickerWindowChoice, OnlySelectInItsFormsChoosesTheRow)
{
    const CloseCase cases[] = {
        {"Enter in the grid", [](frmDataPicker& w) { PickerFixture::key(w, Qt::Key_Return); }, true},
        {"double-click on the row",
         [](frmDataPicker& w) {
             PickerFixture::doubleClick(PickerFixture::gridWindow(w), PickerFixture::cellCentre(w, 2, 1));
         },
         true},
        {"the Select button", [](frmDataPicker& w) { QTest::mouseClick(&w.cmdSelect(), Qt::LeftButton); }, true},
        {"Alt+S", [](frmDataPicker& w) { PickerFixture::key(w, Qt::Key_S, Qt::AltModifier); }, true},
        {"the Cancel button", [](frmDataPicker& w) { QTest::mouseClick(&w.cmdCancel(), Qt::LeftButton); }, false},
        {"Esc in the grid", [](frmDataPicker& w) { PickerFixture::key(w, Qt::Key_Escape); }, false},
        {"Esc in the filter box",
         [](frmDataPicker& w) {
             w.txtFilter().setFocus(Qt::MouseFocusReason);
             PickerFixture::key(w, Qt::Key_Escape);
         },
         false},
        {"Alt+C", [](frmDataPicker& w) { PickerFixture::key(w, Qt::Key_C, Qt::AltModifier); }, false},
        {"Alt+F4: the system's close", [](frmDataPicker& w) { w.close(); }, false},
        {"a double-click on a header sorts but chooses nothing",
         [](frmDataPicker& w) {
             // The header double-click may only sort; the close after it ends the showing, so
             // closedByTheUser is still expected and nothing is chosen.
             PickerFixture::doubleClick(PickerFixture::gridWindow(w), PickerFixture::headerCentre(w, 1));
             w.close();
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, so one close can leave no chosen flag or events behind for the
        // next.
        PickerFixture f;
        // Starting texts unlike the third record's, so a kept value reads "before" and "b" and a
        // choice reads "3" and "a!b".
        f.field().setDisplayData(QStringLiteral("before"));
        f.field().setBoundData(QStringLiteral("b"));
        bool closedByTheUser = false;
        f.drop([&](frmDataPicker& window) {
            toThirdRow(window);
            c.close(window);
            // Read inside the callback, while the window object still exists.
            closedByTheUser = window.isUnloaded();
        });
        EXPECT_TRUE(closedByTheUser);
        EXPECT_EQ(f.chosen, c.chooses);
        EXPECT_EQ(f.field().BoundData(), c.chooses ? "3" : "b");
        EXPECT_EQ(f.field().DisplayData(), c.chooses ? "a!b" : "before");
        // Change follows BeforeDropDown only when a row was chosen; every cancelling close raises
        // BeforeDropDown alone.
        EXPECT_EQ(f.take(), c.chooses ? (Events{"BeforeDropDown", "Change"}) : (Events{"BeforeDropDown"}));
    }
}

TEST(DataPickerWindowChoice, EnterInTheFilterBoxChoosesNothing)
{
    PickerFixture f;
    f.drop([&](frmDataPicker& window) {
        window.txtFilter().setFocus(Qt::MouseFocusReason);
        // Enter while the filter box has the focus must leave the window open and choose nothing.
        PickerFixture::key(window, Qt::Key_Return);
        EXPECT_FALSE(window.isUnloaded());
    });
    EXPECT_FALSE(f.chosen);
}

TEST(DataPickerWindowChoice, SelectReadsTheRecordNotTheCellsPlaceholder)
{
    PickerFixture f;
    f.drop([&](frmDataPicker& window) {
        FernGrid3& grid = window.listEntries();
        // With redraw off no cell text is fetched, so row 35 keeps its placeholder and Select has
        // to read record 36 from the cursor, not from the grid.
        grid.setRedraw(false); // the grid draws nothing more
        grid.setRow(35);
        ASSERT_EQ(grid.CellText(35, 0), "Loading...");
        QTest::mouseClick(&window.cmdSelect(), Qt::LeftButton);
    });
    EXPECT_TRUE(f.chosen);
    EXPECT_EQ(f.field().BoundData(), "36");
    EXPECT_EQ(f.field().DisplayData(), "Customer 36");
}

TEST(DataPickerWindowChoice, ChangeComesOnlyForANewBoundText)
{
    PickerFixture f;
    struct Step {
        int downs;
        Events events;
    };
    // The first Enter picks a value new to the field, so Change; the second picks the same row
    // again, so no Change; the third moves one row down and ends on bound "2".
    const Step steps[] = {
        {0, {"BeforeDropDown", "Change"}},
        {0, {"BeforeDropDown"}}, // the row already chosen
        {1, {"BeforeDropDown", "Change"}},
    };
    for (const auto& step : steps) {
        f.drop([&](frmDataPicker& window) {
            for (int i = 0; i < step.downs; ++i)
                PickerFixture::key(window, Qt::Key_Down);
            PickerFixture::key(window, Qt::Key_Return);
        });
        EXPECT_EQ(f.take(), step.events);
    }
    EXPECT_EQ(f.field().BoundData(), "2");
}

TEST(DataPickerWindowChoice, AltF4AfterASelectChoosesNothing)
{
    PickerFixture f;
    f.drop([](frmDataPicker& window) {
        toThirdRow(window);
        PickerFixture::key(window, Qt::Key_Return);
    });
    ASSERT_TRUE(f.chosen);
    f.take();
    // The second showing is closed by the system, so chosen resets while the first showing's
    // choice stays on the field.
    f.drop([](frmDataPicker& window) {
        PickerFixture::key(window, Qt::Key_Down);
        window.close();
    });
    EXPECT_FALSE(f.chosen) << "the outcome of the last showing does not carry over";
    EXPECT_EQ(f.field().BoundData(), "3");
    EXPECT_EQ(f.field().DisplayData(), "a!b");
    EXPECT_EQ(f.take(), Events{"BeforeDropDown"});
}

TEST(DataPickerWindowChoice, IndexesThatNameNoFieldGiveEmptyTextsAndNoColour)
{
    PickerFixture f;
    // Indexes 7 and 9 lie beyond the statement's fields, so choosing a row gives empty bound and
    // display texts.
    f.field().setBoundFieldIndex(7);
    f.field().setDisplayFieldIndex(9);
    f.drop([&](frmDataPicker& window) {
        FernGrid3& grid = window.listEntries();
        ASSERT_EQ(grid.RowCount(), 40);
        // Cols() is the last column index, hence <=; with no valid display field, no column may
        // carry the 0xC00000 fore colour.
        for (qint32 col = 0; col <= grid.Cols(); ++col)
            EXPECT_NE(grid.CellForeColor(0, col), platform::OleColor(0xC00000)) << col;
        PickerFixture::key(window, Qt::Key_Return);
    });
    EXPECT_TRUE(f.chosen);
    EXPECT_EQ(f.field().BoundData(), "");
    EXPECT_EQ(f.field().DisplayData(), "");
}

TEST(DataPickerWindowChoice, EachShowingHasItsOwnWindowAndTheFieldItsGridOnlyMeanwhile)
{
    PickerFixture f;
    // The field holds no grid before or after a showing; during one it holds the window's own
    // grid.
    EXPECT_EQ(f.field().DropGrid(), nullptr);
    std::vector<QPointer<frmDataPicker>> windows;
    for (int i = 0; i < 2; ++i) {
        f.drop([&](frmDataPicker& window) {
            windows.emplace_back(&window);
            EXPECT_EQ(f.field().DropGrid(), &window.listEntries());
            // The first showing typed "zz" into the box, so seeing the prompt again shows the
            // second showing built a new window.
            EXPECT_EQ(window.txtFilter().text(), frmDataPicker::kPrompt) << "a new window";
            window.txtFilter().setText(QStringLiteral("zz"));
        });
        EXPECT_EQ(f.field().DropGrid(), nullptr);
        // Either no cursor or a cursor in state 0 counts as closed.
        EXPECT_EQ(f.field().DropRS() ? int(f.field().DropRS()->state()) : 0, 0) << "the cursor closed";
    }
    // A QPointer turns null once its window is destroyed, so both showings' windows are gone.
    EXPECT_TRUE(windows[0].isNull());
    EXPECT_TRUE(windows[1].isNull());
}

TEST(DataPickerWindowChoice, ClosingDuringAFilterWaitStopsTheWait)
{
    PickerFixture f;
    // Typing starts a timer-driven filter wait; Esc must stop it, so the timer count returns to
    // its start and a second of fake time logs no query.
    const int timersBefore = f.fake.activeTimerCount();
    f.drop([&](frmDataPicker& window) {
        window.txtFilter().setText(QStringLiteral("Customer"));
        EXPECT_TRUE(window.isWaiting());
        f.log->take();
        PickerFixture::key(window, Qt::Key_Escape);
    });
    EXPECT_EQ(f.fake.activeTimerCount(), timersBefore);
    f.fake.advance(1000);
    EXPECT_TRUE(f.log->take().empty()) << "no query after the window closed";
}

TEST(DataPickerWindowChoice, AWindowClosedBeforeItsFirstLoadNeverLoads)
{
    PickerFixture f;
    // The hook closes each form as soon as it is shown, so the window ends before its first load
    // and a second of fake time afterwards logs no statement.
    platform::forms::ScopedModalHook hook([](platform::forms::Form& shown) { shown.close(); });
    QTest::mouseClick(&f.field().cmdPicker(), Qt::LeftButton);
    f.fake.advance(1000);
    EXPECT_TRUE(f.log->take().empty());
    EXPECT_FALSE(f.chosen);
}

TEST(DataPickerWindowChoice, AFieldEndsOnlyItsOwnWindowAndThatCancelsTheShowing)
{
    PickerFixture f;
    platform::forms::Form otherForm;
    otherForm.siteControl(kpDataPicker::create(), QStringLiteral("other"));
    bool openAfterTheOtherEnded = false;
    bool unloadedWithItsField = false;
    f.drop([&](frmDataPicker& window) {
        // Ending another form that holds its own picker must leave this window open.
        otherForm.unload();
        openAfterTheOtherEnded = !window.isUnloaded();
        toThirdRow(window);
        f.form.unload(); // the field ends while its window is shown
        unloadedWithItsField = window.isUnloaded();
    });
    EXPECT_TRUE(openAfterTheOtherEnded);
    EXPECT_TRUE(unloadedWithItsField);
    // The third row was current when the field's form ended, yet the showing counts as cancelled.
    EXPECT_FALSE(f.chosen);
}

TEST(DataPickerWindowChoice, AWindowDestroyedWhileShownChoosesNothing)
{
    PickerFixture f;
    f.drop([&](frmDataPicker& window) {
        toThirdRow(window);
        // Destroying the window mid-showing must take the grid back from the field at once and
        // leave the bound text empty.
        delete &window;
        EXPECT_EQ(f.field().DropGrid(), nullptr);
    });
    EXPECT_FALSE(f.chosen);
    EXPECT_EQ(f.field().BoundData(), "");
}

TEST(DataPickerWindowChoice, UnscriptedTheWindowRunsItsOwnLoopUntilItCloses)
{
    PickerFixture f;
    bool shown = false;
    // The user's keys arrive from the window's own event loop.
    QTimer::singleShot(0, [&] {
        // The click below starts the window's modal loop; this zero-delay timer fires inside it,
        // where the active modal widget is the drop window.
        auto* window = dynamic_cast<frmDataPicker*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        shown = window->isVisible();
        // One fake millisecond passes before the keys; then Down and Return choose the second
        // record, bound "2".
        f.fake.advance(1);
        PickerFixture::key(*window, Qt::Key_Down);
        PickerFixture::key(*window, Qt::Key_Return);
    });
    // The click returns only once the window's own loop has ended.
    QTest::mouseClick(&f.field().cmdPicker(), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(f.chosen);
    EXPECT_EQ(f.field().BoundData(), "2");
}
