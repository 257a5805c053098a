#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/forms/EventDispatch.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void loseFocus(QWidget& w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&w, &out);
}

TEST(FormsComboBox, ClickOnEverySelectionChangeAndExactSelectionByText)
{
    platform::ComboBox box;
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    box.addItems({"10", "9", "", "Yes"});
    EXPECT_EQ(clicks, 1); // the first item becomes the selection
    box.setText("Yes");
    EXPECT_EQ(box.listIndex(), 3);
    box.setText("yes"); // exact, case-sensitive: no selection
    EXPECT_EQ(box.listIndex(), -1);
    EXPECT_EQ(box.text(), "");
    box.setText("");
    EXPECT_EQ(box.listIndex(), 2);
    EXPECT_EQ(clicks, 4);
}

// Only a drop-down combo takes typed text; typing selects no item.
TEST(FormsComboBox, ADropDownComboAlsoTakesTypedText)
{
    using Kind = platform::ComboBox::Kind;
    for (Kind kind : {Kind::DropDownList, Kind::DropDownCombo}) {
        SCOPED_TRACE(kind == Kind::DropDownCombo ? "combo" : "list");
        platform::ComboBox box(nullptr, kind);
        box.addItems({"1200", "2400"});
        box.setCurrentIndex(-1);
        QTest::keyClicks(&box, "96");
        EXPECT_EQ(box.text(), kind == Kind::DropDownCombo ? "96" : "");
        EXPECT_EQ(box.listIndex(), -1);
    }
}

TEST(FormsComboBox, LostFocusWaitsForTheHandlerThatCausedIt)
{
    platform::ComboBox box;
    std::vector<std::string> order;
    box.LostFocus = [&] { order.push_back("LostFocus"); };
    platform::forms::runEventHandler([&] {
        loseFocus(box);
        order.push_back("handler end");
    });
    EXPECT_EQ(order, (std::vector<std::string>{"handler end", "LostFocus"}));
    loseFocus(box); // outside a handler it runs at once
    EXPECT_EQ(order.size(), 3u);
}

// Opening the drop-down can hand the keyboard focus to the list inside it
// (the first time it opens, on some window systems): the box still holds the
// focus as far as the program is concerned.
TEST(FormsComboBox, FocusInItsOwnDropDownIsNoLossOfFocus)
{
    QWidget window;
    auto* box = new platform::ComboBox(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    box->addItems({"Yes", "No"});
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    int lost = 0;
    box->LostFocus = [&] { ++lost; };

    box->showPopup();
    QFocusEvent intoList(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(box, &intoList);
    EXPECT_EQ(lost, 0);
    box->hidePopup();

    box->setFocus();
    other->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(lost, 1);
}

// Only a move of the focus within the program is a loss of focus: a pop-up
// or another active window (a message box, another program) keeps it.
TEST(FormsInputBoxes, LostFocusOnlyWhenTheFocusMovesWithinTheProgram)
{
    const struct {
        Qt::FocusReason reason;
        int lost;
    } kReasons[] = {
        {Qt::MouseFocusReason, 1},        {Qt::TabFocusReason, 1},   {Qt::OtherFocusReason, 1},
        {Qt::ActiveWindowFocusReason, 0}, {Qt::PopupFocusReason, 0},
    };
    for (const auto& r : kReasons) {
        SCOPED_TRACE(int(r.reason));
        platform::ComboBox list;
        platform::TextBox text;
        int lost = 0;
        list.LostFocus = [&] { ++lost; };
        text.LostFocus = [&] { ++lost; };
        for (QWidget* box : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&text)}) {
            QFocusEvent out(QEvent::FocusOut, r.reason);
            QCoreApplication::sendEvent(box, &out);
        }
        EXPECT_EQ(lost, 2 * r.lost);
    }
}

TEST(FormsTextBox, KeyDownBeforeTheKeyEditsAndLostFocusAfterTheHandler)
{
    platform::TextBox box;
    std::vector<std::string> order;
    box.KeyDown = [&](int code, int shift) {
        order.push_back("KeyDown " + std::to_string(code) + " " + std::to_string(shift) + " '" +
                        box.text().toStdString() + "'");
        if (code == 13)
            loseFocus(box); // as hiding the focused box does
    };
    box.LostFocus = [&] { order.push_back("LostFocus"); };
    int changes = 0;
    box.Change = [&] { ++changes; };
    QTest::keyClick(&box, Qt::Key_A);
    QTest::keyClick(&box, Qt::Key_Escape);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(order, (std::vector<std::string>{"KeyDown 65 0 ''", "KeyDown 27 0 'a'", "KeyDown 13 0 'a'",
                                               "LostFocus"}));
    EXPECT_EQ(box.text(), "a"); // Escape does not throw the text away
    EXPECT_EQ(changes, 1);
}

// The window's menu shortcuts come first, as in the forms runtime; a key
// that is no shortcut of the window still edits the text.
TEST(FormsTextBox, WindowShortcutsComeBeforeEditingKeys)
{
    QWidget window;
    auto* box = new platform::TextBox(&window);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    box->setFocus();
    box->setText("abc");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->text(), ""); // no shortcut: Cut

    int exits = 0;
    auto* exit = new QAction(&window);
    exit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    exit->setShortcutContext(Qt::WindowShortcut);
    window.addAction(exit);
    QObject::connect(exit, &QAction::triggered, [&] { ++exits; });
    box->setText("abc");
    box->selectAll();
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(box->text(), "abc");
}

} // namespace

// A drop-down combo: Change comes from typing and from setText, never from a
// selection; typing leaves no item selected, and picking the same item again
// is a change of the selection.
TEST(FormsComboBox, TypingDeselectsAndRaisesChange)
{
    platform::ComboBox box(nullptr, platform::ComboBox::Kind::DropDownCombo);
    std::vector<std::string> events;
    box.Click = [&] { events.push_back("Click " + std::to_string(box.listIndex()) + " " + box.text().toStdString()); };
    box.Change = [&] { events.push_back("Change " + box.text().toStdString()); };
    box.addListItems({"May", "June"});
    EXPECT_EQ(box.listIndex(), -1); // added without selecting
    box.setListIndex(1);
    QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(box.listIndex(), -1);
    box.setListIndex(1);
    box.setText("July");
    box.clearList();
    EXPECT_EQ(box.text(), "");
    EXPECT_EQ(events, (std::vector<std::string>{"Click 1 June", "Change Jun", "Click 1 June", "Change July"}));
}

TEST(FormsComboBox, KeyArgumentsAreWhatTheComboActsOn)
{
    platform::ComboBox box(nullptr, platform::ComboBox::Kind::DropDownCombo);
    std::vector<std::string> keys;
    box.KeyDown = [&](qint16& code, qint16& shift) {
        keys.push_back("Down " + std::to_string(code) + " " + std::to_string(shift));
        if (code == 'Q')
            code = 0;
    };
    box.KeyPress = [&](qint16& ascii) {
        keys.push_back("Press " + std::to_string(ascii));
        if (ascii == 'x')
            ascii = 0;
        if (ascii == 'b')
            ascii = 'B';
    };
    box.KeyUp = [&](qint16& code, qint16&) { keys.push_back("Up " + std::to_string(code)); };
    QTest::keyClicks(box.lineEdit(), "axbq");
    QTest::keyClick(box.lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box.text(), "aB");
    EXPECT_EQ(box.count(), 0); // Enter adds nothing to the list
    EXPECT_EQ(keys, (std::vector<std::string>{"Down 65 0", "Press 97", "Up 65", "Down 88 0", "Press 120", "Up 88",
                                              "Down 66 0", "Press 98", "Up 66", "Down 81 0", "Up 81", "Down 13 0",
                                              "Press 13", "Up 13"}));
}

TEST(FormsComboBox, CaretAtAPositionWithNothingSelected)
{
    platform::ComboBox box(nullptr, platform::ComboBox::Kind::DropDownCombo);
    box.setText("2024");
    box.lineEdit()->selectAll();
    box.setCaret(1);
    EXPECT_EQ(box.caretPosition(), 1);
    EXPECT_EQ(box.selectionLength(), 0);
}

// Validate comes before the focus moves on; a cancel keeps the focus and
// holds back LostFocus. Two boxes that both refuse do not pass the focus to
// and fro.
TEST(FormsInputBoxes, ValidateCancelKeepsTheFocus)
{
    for (bool cancel : {true, false}) {
        SCOPED_TRACE(cancel);
        QWidget window;
        auto* combo = new platform::ComboBox(&window, platform::ComboBox::Kind::DropDownCombo);
        auto* text = new platform::TextBox(&window);
        text->move(0, 30);
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        std::vector<std::string> events;
        text->Validate = [&](bool& c) { events.push_back("text Validate"), c = cancel; };
        text->LostFocus = [&] { events.push_back("text LostFocus"); };
        combo->Validate = [&](bool& c) { events.push_back("combo Validate"), c = cancel; };
        combo->LostFocus = [&] { events.push_back("combo LostFocus"); };

        combo->setFocus(Qt::TabFocusReason);
        text->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(combo->hasFocus(), cancel);
        text->setFocus(Qt::TabFocusReason);
        combo->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(combo->hasFocus());
        const std::vector<std::string> expected =
            cancel ? std::vector<std::string>{"combo Validate", "combo Validate"}
                   : std::vector<std::string>{"combo Validate", "combo LostFocus", "text Validate", "text LostFocus"};
        EXPECT_EQ(events, expected);
    }
}
