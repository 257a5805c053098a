/*
 * Translates Qt key events into the runtime's key codes, 8-bit characters and shift bits, as
 * KeyDown, KeyUp and KeyPress pass them, and decides which keys type text.
 */
#include "platform/forms/KeyCodes.h"

#include "platform/forms/MouseInput.h"

#include <QKeyEvent>

namespace platform::forms {

int keyCodeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace: return KeyCode::Back;
    case Qt::Key_Tab:
    // Shift+Tab arrives as Backtab and still reports Tab; the Shift shows only in the shift bits.
    case Qt::Key_Backtab: return KeyCode::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KeyCode::Return;
    case Qt::Key_Shift: return KeyCode::Shift;
    case Qt::Key_Control: return KeyCode::Control;
    case Qt::Key_Alt: return KeyCode::Menu;
    case Qt::Key_Escape: return KeyCode::Escape;
    case Qt::Key_Space: return KeyCode::Space;
    case Qt::Key_PageUp: return KeyCode::PageUp;
    case Qt::Key_PageDown: return KeyCode::PageDown;
    case Qt::Key_End: return KeyCode::End;
    case Qt::Key_Home: return KeyCode::Home;
    case Qt::Key_Left: return KeyCode::Left;
    case Qt::Key_Up: return KeyCode::Up;
    case Qt::Key_Right: return KeyCode::Right;
    case Qt::Key_Down: return KeyCode::Down;
    case Qt::Key_Insert: return KeyCode::Insert;
    case Qt::Key_Delete: return KeyCode::Delete;
    default: break;
    }
    // Qt's codes for digits and letters equal their upper-case ASCII characters, so they pass
    // unchanged: Qt::Key_A gives 65.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return KeyCode::F1 + (qtKey - Qt::Key_F1);
    return 0;
}

qint16 characterOf(const QKeyEvent* event)
{
    const QString text = event->text();
    // Text of several characters, or one character beyond Latin-1, types no 8-bit character: é
    // gives 233, while € gives 0.
    if (text.size() != 1 || text[0].unicode() > 0xFF)
        return 0;
    return static_cast<qint16>(text[0].unicode());
}

bool isCommandKey(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::MetaModifier)
        return true;
    return (modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier);
}

bool typesCharacter(const QKeyEvent* event)
{
    return !event->text().isEmpty() && event->key() != Qt::Key_Delete && !isCommandKey(event);
}

int shiftOf(Qt::KeyboardModifiers modifiers)
{
    // Meta has no bit here: Shift with Ctrl gives 1 | 2 = 3.
    return (modifiers & Qt::ShiftModifier ? ShiftState::Shift : 0) |
           (modifiers & Qt::ControlModifier ? ShiftState::Control : 0) |
           (modifiers & Qt::AltModifier ? ShiftState::Alt : 0);
}

} // namespace platform::forms
