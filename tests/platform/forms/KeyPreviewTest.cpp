/*
 * Checks that a KeyPreview on a window hands each key of that window to its KeyDown, KeyPress and
 * KeyUp handlers before the focused control gets it. A handler that zeroes the code or character
 * keeps the key from the control, and keys of other windows pass the preview by.
 */
#include "platform/forms/KeyPreview.h"

#include "platform/controls/TextBox.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::forms::KeyPreview;

namespace {

// A window with a text box and a plain child that takes the focus but no
// keys, so that its keys pass on to the window.
struct PreviewWindow {
    QWidget window;
    platform::TextBox* box = new platform::TextBox(&window);
    QWidget* plain = new QWidget(&window);
    // Declared after window, box and plain so it is built once they exist, since members
    // initialise in declaration order.
    KeyPreview preview{window};
    std::vector<std::string> log;

    // Shift, Ctrl and Alt come as keys of their own; the cases leave them out.
    static bool modifierKey(int code) { return code >= 16 && code <= 18; }

    PreviewWindow()
    {
        plain->setFocusPolicy(Qt::StrongFocus);
        plain->setGeometry(0, 40, 50, 20);
        box->KeyDown = [this](int code, int) {
            if (!modifierKey(code))
                log.push_back("box down " + std::to_string(code));
        };
        preview.KeyDown = [this](qint16& code, qint16 shift) {
            if (!modifierKey(code))
                log.push_back("window down " + std::to_string(code) + "/" + std::to_string(shift));
            // Zeroing the code swallows the key: the X case expects neither a KeyPress nor a box
            // KeyDown, and the box stays empty.
            if (code == 'X')
                code = 0;
        };
        preview.KeyPress = [this](qint16& character) {
            log.push_back("window press " + std::string(1, char(character)));
            // Zeroing the character also keeps the key from the box, whose KeyDown is logged only
            // after the window's KeyPress.
            if (character == 'y')
                character = 0;
        };
        preview.KeyUp = [this](qint16& code, qint16) {
            if (!modifierKey(code))
                log.push_back("window up " + std::to_string(code));
        };
        window.show();
    }
};

TEST(KeyPreview, TheWindowSeesEachKeyOnceBeforeTheControl)
{
    struct Case {
        const char* name;
        bool inTheBox;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> log;
        QString boxText;
    };
    // Shift is expected as 1 and Ctrl as 2 in the window's shift argument; Ctrl+F reaches the
    // box's KeyDown yet types nothing, and the Down arrow on the plain child gives no KeyPress.
    const Case cases[] = {
        {"a key for the box", true, Qt::Key_A, {},
         {"window down 65/0", "window press a", "box down 65", "window up 65"}, "a"},
        {"a key the window takes", true, Qt::Key_X, Qt::ShiftModifier, {"window down 88/1", "window up 88"}, ""},
        {"a character the window takes", true, Qt::Key_Y, {}, {"window down 89/0", "window press y", "window up 89"},
         ""},
        {"Ctrl+F", true, Qt::Key_F, Qt::ControlModifier, {"window down 70/2", "window press f", "box down 70", "window up 70"}, ""},
        {"a key the focused control passes on to the window", false, Qt::Key_Down, {},
         {"window down 40/0", "window up 40"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case, so each log and box text start empty.
        PreviewWindow w;
        QWidget* focus = c.inTheBox ? static_cast<QWidget*>(w.box) : w.plain;
        focus->setFocus();
        QTest::keyClick(focus, c.key, c.modifiers);
        EXPECT_EQ(w.log, c.log);
        EXPECT_EQ(w.box->text(), c.boxText);
    }
}

TEST(KeyPreview, KeysOfAnotherWindowAreNotSeen)
{
    PreviewWindow w;
    platform::TextBox elsewhere;
    elsewhere.show();
    elsewhere.setFocus();
    QTest::keyClick(&elsewhere, Qt::Key_A);
    EXPECT_TRUE(w.log.empty());
    EXPECT_EQ(elsewhere.text(), "a");
}

} // namespace
