#include "platform/controls/ComboBox.h"
#include "platform/controls/TextBox.h"
#include "platform/forms/EventDispatch.h"

#include <QFocusEvent>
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

} // namespace
