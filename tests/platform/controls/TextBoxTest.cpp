/*
 * Drives TextBox with synthetic key clicks and focus changes, then checks the hooks it raises and
 * the state it keeps. Key hooks report a numeric key code and a shift flag, with Shift as 1 and
 * Ctrl as 2. Preview hooks take the code by reference, and setting it to zero swallows the key or
 * character. Other cases cover focus events between two boxes, locking, the length limit and the
 * back colour.
 */
#include "platform/controls/TextBox.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(TextBox, KeyCodesOfTheNavigationKeys)
{
    // Each pair maps a Qt key to the code keyCode returns; a letter maps to its upper-case
    // character, so Key_A gives 65.
    const std::pair<int, int> cases[] = {
        {Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},  {Qt::Key_Home, 36}, {Qt::Key_Left, 37},
        {Qt::Key_Up, 38},     {Qt::Key_Right, 39},    {Qt::Key_Down, 40}, {Qt::Key_F2, 113},  {Qt::Key_A, 65},
    };
    for (const auto& [qtKey, code] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(platform::TextBox::keyCode(qtKey), code);
    }
}

TEST(TextBox, ThePreviewTakesKeysAndCharactersBeforeTheBox)
{
    platform::TextBox box;
    std::vector<int> downs;
    std::vector<int> ups;
    // Code and shift are packed into one number so one vector records both: Shift+Left gives 37 *
    // 10 + 1 = 371.
    box.PreviewKeyDown = [&](qint16& code, qint16 shift) {
        downs.push_back(code * 10 + shift);
        if (code == 'X')
            code = 0;
    };
    box.PreviewKeyPress = [&](qint16& character) {
        if (character == 'y')
            character = 0;
    };
    box.PreviewKeyUp = [&](qint16& code, qint16) { ups.push_back(code); };
    // X is swallowed in PreviewKeyDown and y in PreviewKeyPress, so only a and b reach the text.
    QTest::keyClicks(&box, "aXyb");
    EXPECT_EQ(box.text(), "ab") << "X taken as a key, y as a character";
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(downs.back(), 37 * 10 + 1);
    EXPECT_NE(std::find(ups.begin(), ups.end(), 37), ups.end());
    EXPECT_NE(std::find(ups.begin(), ups.end(), 88), ups.end()) << "a taken key still comes up";
}

// Two boxes in an active window; the focus moves between them.
struct TwoBoxes {
    QWidget window;
    platform::TextBox* first = new platform::TextBox(&window);
    platform::TextBox* second = new platform::TextBox(&window);
    std::vector<std::string> log;

    TwoBoxes()
    {
        second->move(0, 40);
        for (auto [box, name] : {std::pair{first, "first"}, std::pair{second, "second"}}) {
            box->GotFocus = [this, name = std::string(name)] { log.push_back(name + " got"); };
            box->LostFocus = [this, name = std::string(name)] { log.push_back(name + " lost"); };
        }
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST(TextBox, GotFocusComesWithTheFocusAndNotWhenTheWindowIsActivatedAgain)
{
    TwoBoxes w;
    w.first->setFocus(Qt::TabFocusReason);
    // Clearing here keeps only the moves under test; each move logs the box losing focus before
    // the box gaining it, whatever the focus reason.
    w.log.clear();
    w.second->setFocus(Qt::TabFocusReason);
    w.first->setFocus(Qt::MouseFocusReason);
    w.second->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(w.log, (std::vector<std::string>{"first lost", "second got", "second lost", "first got", "first lost",
                                               "second got"}));

    w.log.clear();
    QWidget other;
    other.show();
    other.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
    // The focus must survive the round trip through another window, and any focus event raised on
    // the way would show up in the cleared log.
    w.window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w.window));
    EXPECT_TRUE(w.second->hasFocus());
    EXPECT_TRUE(w.log.empty()) << w.log.front();
}

TEST(TextBox, KeyUpSeesTheTextTheKeyMade)
{
    platform::TextBox box;
    std::vector<std::pair<QString, int>> ups;
    box.KeyUp = [&](int code, int shift) {
        if (code != 17) // the Ctrl key itself
            ups.push_back({box.text(), code * 10 + shift});
    };
    QTest::keyClick(&box, Qt::Key_A);
    QTest::keyClick(&box, Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(ups.size(), 2u);
    EXPECT_EQ(ups[0], (std::pair<QString, int>{QStringLiteral("a"), 65 * 10}));
    // Ctrl+F adds no character, so the text is still a; F is 70 and Ctrl is shift 2, giving 70 *
    // 10 + 2 = 702.
    EXPECT_EQ(ups[1], (std::pair<QString, int>{QStringLiteral("a"), 70 * 10 + 2}));
}

TEST(TextBox, ALockedBoxKeepsItsTextAndColourAndLetsTheProgramWrite)
{
    platform::TextBox box;
    box.resize(120, 24);
    box.setBackColor(platform::OleColor(0x00FFFF)); // yellow
    box.setText(QStringLiteral("chosen"));
    int changes = 0;
    box.Change = [&] { ++changes; };
    box.setLocked(true);
    EXPECT_TRUE(box.locked());
    QTest::keyClicks(&box, "xy");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.text(), "chosen");
    EXPECT_EQ(changes, 0);
    // The middle of the box must still show the back colour: OleColor 0x00FFFF has full red and
    // green and no blue.
    EXPECT_EQ(box.grab().toImage().pixelColor(60, 12), QColor(255, 255, 0));

    // The program's own writes pass the lock, and such a write raises Change once.
    box.setText(QStringLiteral("from the program"));
    EXPECT_EQ(changes, 1);
    box.setLocked(false);
    QTest::keyClick(&box, Qt::Key_Z);
    EXPECT_EQ(box.text(), "from the programz");
}

// Project files refuse texts longer than the box holds, so that no click
// on a stored text ever cuts it: the limit they use is the box's own.
TEST(TextBox, HoldsTextsUpToItsLimitWholeAndCutsLongerOnes)
{
    const struct {
        int length;
        int held;
    } kCases[] = {{32767, 32767}, {32768, 32767}, {40000, 32767}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.length);
        platform::TextBox box;
        box.setText(QString(c.length, u'a'));
        EXPECT_EQ(box.text().size(), c.held);
        // kMaxLength is 32767, so texts of 32768 or 40000 characters are cut to 32767.
        EXPECT_EQ(box.text().size(), std::min(c.length, platform::TextBox::kMaxLength));
    }
}

TEST(TextBox, BackColourIsTheBaseOfItsPalette)
{
    platform::TextBox box;
    // OleColor keeps red in its low byte, so 0x0000FF makes the palette's Base pure red.
    box.setBackColor(platform::OleColor(0x0000FF));
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 0, 0));
}

} // namespace
