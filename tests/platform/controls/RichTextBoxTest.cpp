#include "platform/controls/RichTextBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A key press as the keyboard delivers it, with its text.
void type(QWidget& box, const QString& text)
{
    const int key = text == QStringLiteral("\r") ? int(Qt::Key_Return) : int(Qt::Key_unknown);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&box, &press);
}

// Line ends read back as CR LF whichever way they were written, and the
// length counts them as two characters.
TEST(RichTextBox, LineEndsReadAsCrLfAndCountTwice)
{
    struct Case {
        const char* written;
        const char* read;
        int length;
    };
    const Case kCases[] = {
        {"", "", 0},           {"abc", "abc", 3},     {"a\r\nb", "a\r\nb", 4},
        {"a\nb", "a\r\nb", 4}, {"a\rb", "a\r\nb", 4}, {"hint\r\n\r\n", "hint\r\n\r\n", 8},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.written);
        platform::RichTextBox box;
        box.setText(QString::fromLatin1(c.written));
        EXPECT_EQ(box.text(), QString::fromLatin1(c.read));
        EXPECT_EQ(box.length(), c.length);
        platform::RichTextBox appended;
        appended.appendText(QString::fromLatin1(c.written));
        EXPECT_EQ(appended.text(), QString::fromLatin1(c.read));
        EXPECT_EQ(appended.length(), c.length);
    }
}

TEST(RichTextBox, AppendsAtTheEndWhereverTheCaretStands)
{
    platform::RichTextBox box;
    box.setText("one\r\ntwo");
    QTextCursor caret = box.textCursor();
    caret.setPosition(1);
    box.setTextCursor(caret);
    box.appendText("!");
    box.appendText("\r\n3");
    EXPECT_EQ(box.text(), "one\r\ntwo!\r\n3");
    EXPECT_EQ(box.textCursor().position(), 1) << "an append leaves the caret alone";
    box.moveCaretToEnd();
    EXPECT_EQ(box.textCursor().position(), box.document()->characterCount() - 1);
    EXPECT_FALSE(box.textCursor().hasSelection());
}

// KeyPress carries the typed character's byte in the ANSI code page and
// runs before the character enters the text; a locked box still raises it
// but keeps its text.
TEST(RichTextBox, KeyPressGivesTheAnsiCodeBeforeTheCharacterEnters)
{
    struct Case {
        QString typed;
        int code;
    };
    const Case kCases[] = {
        {QStringLiteral("a"), 'a'},     {QStringLiteral("\r"), 13},
        {QString(QChar(0x20AC)), 0x80},                               // the euro sign
        {QString(QChar(0xE9)), 0xE9},   {QString(QChar(0x3A9)), '?'}, // no byte of its own
    };
    for (bool locked : {false, true}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.typed.toStdString() + (locked ? " locked" : ""));
            platform::RichTextBox box;
            box.setLocked(locked);
            std::vector<int> codes;
            QString textAtPress = QStringLiteral("unset");
            box.KeyPress = [&](quint8 code) {
                codes.push_back(code);
                textAtPress = box.text();
            };
            type(box, c.typed);
            EXPECT_EQ(codes, std::vector<int>{c.code});
            EXPECT_EQ(textAtPress, "");
            EXPECT_EQ(box.text().isEmpty(), locked);
        }
    }
}

// Only a key that types a character raises KeyPress and enters the text,
// though the window system gives a text to more keys than that.
TEST(RichTextBox, KeysThatTypeNoCharacterRaiseNoKeyPress)
{
    struct Case {
        const char* name;
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::vector<int> codes;
        QString boxText;
    };
    const Case kCases[] = {
        {"a letter", Qt::Key_A, Qt::NoModifier, "a", {'a'}, "a"},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", {8}, ""},
        {"Ctrl with a letter", Qt::Key_C, Qt::ControlModifier, "\x03", {3}, ""},
        {"Ctrl and Alt for a third character",
         Qt::Key_E,
         Qt::ControlModifier | Qt::AltModifier,
         QString(QChar(0x20AC)),
         {0x80},
         QString(QChar(0x20AC))},
        {"Alt with a letter", Qt::Key_C, Qt::AltModifier, "c", {}, ""},
        {"Alt and Shift with a letter", Qt::Key_C, Qt::AltModifier | Qt::ShiftModifier, "C", {}, ""},
        {"the system key with a letter", Qt::Key_C, Qt::MetaModifier, "c", {}, ""},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, "\x7f", {}, ""},
        {"an arrow", Qt::Key_Left, Qt::NoModifier, "", {}, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        platform::RichTextBox box;
        std::vector<int> codes;
        box.KeyPress = [&](quint8 code) { codes.push_back(code); };
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.text);
        QCoreApplication::sendEvent(&box, &press);
        EXPECT_EQ(codes, c.codes);
        EXPECT_EQ(box.text(), c.boxText);
    }
}

// Pasted text enters as if typed: KeyPress for each character before the
// text enters, a line end as the CR of Enter, and nothing for the paste key
// itself; whichever way the paste comes. A locked box takes none.
TEST(RichTextBox, PastedTextRaisesKeyPressForEachCharacter)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("ab\r\nc") + QChar(0x20AC));
    const std::vector<int> typed{'a', 'b', 13, 'c', 0x80};
    struct Case {
        const char* name;
        std::function<void(platform::RichTextBox&)> paste;
    };
    const Case kCases[] = {
        {"Ctrl+V", [](platform::RichTextBox& box) { QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert",
         [](platform::RichTextBox& box) { QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"the context menu's Paste", [](platform::RichTextBox& box) { box.paste(); }},
    };
    for (bool locked : {false, true}) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + (locked ? " locked" : ""));
            platform::RichTextBox box;
            box.setLocked(locked);
            std::vector<int> codes;
            QString textAtFirstPress = QStringLiteral("unset");
            box.KeyPress = [&](quint8 code) {
                if (codes.empty())
                    textAtFirstPress = box.text();
                codes.push_back(code);
            };
            c.paste(box);
            EXPECT_EQ(codes, locked ? std::vector<int>{} : typed);
            EXPECT_EQ(box.text(), locked ? QString() : QStringLiteral("ab\r\nc") + QChar(0x20AC));
            if (!locked)
                EXPECT_EQ(textAtFirstPress, "");
        }
    }
}

TEST(RichTextBox, ClickOnReleaseOfTheLeftButtonOnly)
{
    platform::RichTextBox box;
    box.resize(200, 100);
    box.show();
    int clicks = 0;
    box.Click = [&] { ++clicks; };
    QTest::mouseClick(box.viewport(), Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 0);
    QTest::mousePress(box.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 0);
    QTest::mouseRelease(box.viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(clicks, 1);
}

} // namespace
