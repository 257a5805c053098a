/*
 * Checks that a CommandButton runs its Click callback exactly once for each way of pressing it,
 * and that a picture button draws its image at the image's own size. ButtonWindow builds a fresh
 * active window for each case, with the focus in a text box. Each case presses something, and the
 * counts of select and cancel Clicks are compared with what the case expects. Escape presses the
 * button marked as cancel only while it is enabled and still marked.
 */
#include "platform/controls/CommandButton.h"
#include "platform/controls/TextBox.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window with a text box that has the focus, a "&Select" button and a
// "&Cancel" button that is the window's cancel button.
struct ButtonWindow {
    // Declared before the widget pointers because members initialise in declaration order, and
    // their initialisers pass it as the parent.
    QWidget window;
    platform::TextBox* box = new platform::TextBox(&window);
    platform::CommandButton* select = new platform::CommandButton(QStringLiteral("&Select"), &window);
    platform::CommandButton* cancel = new platform::CommandButton(QStringLiteral("&Cancel"), &window);
    int selects = 0;
    int cancels = 0;

    ButtonWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(select);
        layout->addWidget(cancel);
        select->Click = [this] { ++selects; };
        cancel->Click = [this] { ++cancels; };
        // Makes Escape anywhere in the window press this button.
        cancel->setCancel(true);
        window.show();
        window.activateWindow();
        // Keyboard cases need an active window; if it never becomes active, this expectation
        // reports it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        // Focus is set last, once the window is active, so every case starts with the text box
        // focused.
        box->setFocus();
    }
};

TEST(CommandButton, EveryWayOfPressingItRunsClickOnce)
{
    struct Case {
        const char* name;
        std::function<void(ButtonWindow&)> press;
        int selects;
        int cancels;
    };
    const Case cases[] = {
        {"mouse click", [](ButtonWindow& w) { QTest::mouseClick(w.select, Qt::LeftButton); }, 1, 0},
        {"Space with the focus",
         [](ButtonWindow& w) {
             w.select->setFocus();
             QTest::keyClick(w.select, Qt::Key_Space);
         },
         1, 0},
        {"accelerator Alt+S", [](ButtonWindow& w) { QTest::keyClick(w.box, Qt::Key_S, Qt::AltModifier); }, 1, 0},
        {"accelerator Alt+C", [](ButtonWindow& w) { QTest::keyClick(w.box, Qt::Key_C, Qt::AltModifier); }, 0, 1},
        {"Esc in the text box presses the cancel button",
         [](ButtonWindow& w) { QTest::keyClick(w.box, Qt::Key_Escape); }, 0, 1},
        {"Esc with the focus on another button",
         [](ButtonWindow& w) {
             w.select->setFocus();
             QTest::keyClick(w.select, Qt::Key_Escape);
         },
         0, 1},
        {"Esc presses no disabled cancel button",
         [](ButtonWindow& w) {
             w.cancel->setEnabled(false);
             QTest::keyClick(w.box, Qt::Key_Escape);
         },
         0, 0},
        {"Esc presses a button no longer the cancel button",
         [](ButtonWindow& w) {
             w.cancel->setCancel(false);
             QTest::keyClick(w.box, Qt::Key_Escape);
         },
         0, 0},
        {"Enter presses nothing: no button is the default",
         [](ButtonWindow& w) { QTest::keyClick(w.box, Qt::Key_Return); }, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so counters start at zero and the setEnabled and setCancel
        // changes do not carry over into later cases.
        ButtonWindow w;
        c.press(w);
        EXPECT_EQ(w.selects, c.selects);
        EXPECT_EQ(w.cancels, c.cancels);
    }
}

TEST(CommandButton, APictureButtonShowsItsPictureAtItsOwnSize)
{
    platform::CommandButton button;
    button.resize(25, 23);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(QColor(255, 0, 0));
    button.setPicture(picture);
    // The icon takes the image's 16x16 size, not the button's 25x23.
    EXPECT_EQ(button.iconSize(), QSize(16, 16));
    const QImage shown = button.grab().toImage();
    // (12,11) is the middle of the 25x23 button and lies inside the centred 16x16 image; (1,1)
    // lies outside it.
    EXPECT_EQ(shown.pixelColor(12, 11), QColor(255, 0, 0)) << "centred";
    EXPECT_NE(shown.pixelColor(1, 1), QColor(255, 0, 0));

    // A null image clears the icon.
    button.setPicture(QImage());
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_NE(button.grab().toImage().pixelColor(12, 11), QColor(255, 0, 0));
}

} // namespace
