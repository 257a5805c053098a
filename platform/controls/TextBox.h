#pragma once

#include <QLineEdit>

#include <functional>

namespace platform {

// A single-line text box with the forms runtime's events: KeyDown (key code
// as the runtime numbers keys: 13 Enter, 27 Escape, ...; shift state 1 Shift,
// 2 Ctrl, 4 Alt) before the key edits the text, Change on every change of
// the text, and LostFocus delivered only after the handler that caused the
// loss has returned. The window's shortcuts take their keys before the box
// edits with them. Validate runs before the focus moves on; a handler that
// cancels keeps the focus in the box, and LostFocus does not follow.
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget* parent = nullptr);

    std::function<void(int keyCode, int shift)> KeyDown;
    std::function<void()> Change;
    std::function<void()> LostFocus;
    std::function<void(bool& cancel)> Validate;


protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace platform
