#include "platform/forms/HelpKey.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using platform::forms::HelpKey;

namespace {

// A window that records the keys that reach it.
class KeyWindow : public QWidget {
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

} // namespace

TEST(HelpKey, F1InAnyWindowRunsTheOneHandlerOnce)
{
    int calls = 0;
    HelpKey help([&] { ++calls; });

    KeyWindow main;
    auto* edit = new QLineEdit(&main);
    (new QVBoxLayout(&main))->addWidget(edit);
    KeyWindow dialog; // a window of its own, no child of the main window
    KeyWindow disabled;
    disabled.setEnabled(false);

    struct Case {
        const char* name;
        QWidget* target;
        Qt::KeyboardModifiers modifiers;
        int key;
        bool autoRepeat;
        int calls;
    };
    const Case cases[] = {
        {"main window", &main, Qt::NoModifier, Qt::Key_F1, false, 1},
        {"text box in it", edit, Qt::NoModifier, Qt::Key_F1, false, 1},
        {"another window", &dialog, Qt::NoModifier, Qt::Key_F1, false, 1},
        {"keypad flag", &dialog, Qt::KeypadModifier, Qt::Key_F1, false, 1},
        {"disabled window", &disabled, Qt::NoModifier, Qt::Key_F1, false, 1},
        {"held down", &dialog, Qt::NoModifier, Qt::Key_F1, true, 0},
        {"Shift+F1", &dialog, Qt::ShiftModifier, Qt::Key_F1, false, 0},
        {"Ctrl+F1", &dialog, Qt::ControlModifier, Qt::Key_F1, false, 0},
        {"F2", &dialog, Qt::NoModifier, Qt::Key_F2, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
        QCoreApplication::sendEvent(c.target, &press);
        EXPECT_EQ(calls, c.calls);
    }
    // The key is the application's: no window saw a plain F1 (neither the
    // text box's parent, which it would have travelled up to), the chords
    // and other keys went on as usual.
    EXPECT_TRUE(main.keys.isEmpty());
    EXPECT_EQ(dialog.keys, (QList<int>{Qt::Key_F1, Qt::Key_F1, Qt::Key_F2}));
}

TEST(HelpKey, TheLatestHandlerAnswersAndAGoneOneNoLonger)
{
    QWidget window;
    QStringList calls;
    {
        HelpKey outer([&] { calls << "outer"; });
        {
            HelpKey inner([&] { calls << "inner"; });
            QTest::keyClick(&window, Qt::Key_F1);
        }
        QTest::keyClick(&window, Qt::Key_F1);
    }
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(calls, (QStringList{"inner", "outer"}));
}
