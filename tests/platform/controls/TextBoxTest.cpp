#include "platform/controls/TextBox.h"

#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(TextBox, KeyCodesOfTheNavigationKeys)
{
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
    QTest::keyClicks(&box, "aXyb");
    EXPECT_EQ(box.text(), "ab") << "X taken as a key, y as a character";
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(downs.back(), 37 * 10 + 1);
    EXPECT_NE(std::find(ups.begin(), ups.end(), 37), ups.end());
    EXPECT_NE(std::find(ups.begin(), ups.end(), 88), ups.end()) << "a taken key still comes up";
}

TEST(TextBox, BackColourIsTheBaseOfItsPalette)
{
    platform::TextBox box;
    box.setBackColor(platform::OleColor(0x0000FF));
    EXPECT_EQ(box.palette().color(QPalette::Base), QColor(255, 0, 0));
}

} // namespace
