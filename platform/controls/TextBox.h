#pragma once

#include "platform/core/OleColor.h"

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

    // The most characters the box holds; a longer text set or pasted into
    // it is cut to this length.
    static constexpr int kMaxLength = 32767;

    std::function<void(int keyCode, int shift)> KeyDown;
    // After the box has handled the key; not for auto-repeats.
    std::function<void(int keyCode, int shift)> KeyUp;
    std::function<void()> Change;
    std::function<void()> GotFocus;
    std::function<void()> LostFocus;
    std::function<void(bool& cancel)> Validate;

    // The key preview of a control that owns the box: it sees every key
    // before the box, and a key code or character it sets to 0 is taken
    // and never edits the text. Characters are 8-bit codes.
    std::function<void(qint16& keyCode, qint16 shift)> PreviewKeyDown;
    std::function<void(qint16& keyAscii)> PreviewKeyPress;
    std::function<void(qint16& keyCode, qint16 shift)> PreviewKeyUp;

    void setBackColor(OleColor color);

    // A locked box takes the focus and lets its text be selected and copied,
    // but the user cannot change it; it keeps its back colour. The program
    // still sets its text.
    bool locked() const { return isReadOnly(); }
    void setLocked(bool locked);

    // The runtime's code of a key; 0 for keys it has no code for here.
    static int keyCode(int qtKey);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The focus went to a pop-up or another window and comes back to the
    // box: no GotFocus then.
    bool m_focusBorrowed = false;
};

} // namespace platform
