/*
 * Maps the key, focus and text events of a QLineEdit onto the forms runtime's handler callbacks,
 * each run through forms::runEventHandler except Validate. A key press goes to PreviewKeyDown,
 * PreviewKeyPress and KeyDown in that order, and only then to the base editing; a preview that
 * zeroes its code or character takes the key. Focus that a pop-up or another window borrows is
 * remembered, so its return raises no GotFocus. LostFocus is put off until the running handlers
 * return, and it is skipped when validation cancels the move.
 */
#include "platform/controls/TextBox.h"

#include "platform/controls/Validation.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/KeyCodes.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

namespace platform {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    setMaxLength(kMaxLength);
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (Change)
            forms::runEventHandler(this, Change);
    });
}

int TextBox::keyCode(int qtKey)
{
    return forms::keyCodeOf(qtKey);
}

namespace {

qint16 shiftBits(const QKeyEvent* event)
{
    return static_cast<qint16>(forms::shiftOf(event->modifiers()));
}

} // namespace

void TextBox::keyPressEvent(QKeyEvent* event)
{
    // A handler may destroy the box. self then turns null, and each step checks it before touching
    // the box again.
    QPointer<TextBox> self(this);
    if (PreviewKeyDown) {
        qint16 code = static_cast<qint16>(keyCode(event->key()));
        if (code != 0) {
            forms::runEventHandler(this, [&] { PreviewKeyDown(code, shiftBits(event)); });
            // code is captured by reference, so a PreviewKeyDown that sets it to 0 stops the key
            // here: no PreviewKeyPress, KeyDown or text editing follows.
            if (!self || code == 0)
                return;
        }
    }
    if (PreviewKeyPress) {
        // A key that yields character 0 skips the preview and goes on to KeyDown.
        qint16 character = forms::characterOf(event);
        if (character != 0) {
            forms::runEventHandler(this, [&] { PreviewKeyPress(character); });
            if (!self || character == 0)
                return;
        }
    }
    if (KeyDown) {
        const int shift = shiftBits(event);
        const int code = keyCode(event->key());
        forms::runEventHandler(this, [&] { KeyDown(code, shift); });
        if (!self)
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::keyReleaseEvent(QKeyEvent* event)
{
    QPointer<TextBox> self(this);
    if (PreviewKeyUp && !event->isAutoRepeat()) {
        qint16 code = static_cast<qint16>(keyCode(event->key()));
        if (code != 0)
            forms::runEventHandler(this, [&] { PreviewKeyUp(code, shiftBits(event)); });
        if (!self || code == 0)
            return;
    }
    QLineEdit::keyReleaseEvent(event);
    // KeyUp runs after the base handler, so it sees the text as the release left it.
    if (KeyUp && !event->isAutoRepeat()) {
        const int code = keyCode(event->key());
        const int shift = shiftBits(event);
        forms::runEventHandler(this, [&] { KeyUp(code, shift); });
    }
}

void TextBox::setBackColor(OleColor color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, toQColor(color));
    setPalette(palette);
}

bool TextBox::event(QEvent* event)
{
    // The window's menu shortcuts come before the box's own editing keys, as
    // the forms runtime has it (Ctrl+X stays the window's command while the
    // box has the focus); a key that is no shortcut still edits the text.
    if (event->type() == QEvent::ShortcutOverride) {
        event->ignore();
        return false;
    }
    return QLineEdit::event(event);
}

void TextBox::setLocked(bool locked)
{
    setReadOnly(locked);
}

namespace {

// A pop-up menu or another active window (a message box, another program)
// borrows the focus; as far as the program is concerned the box keeps it.
bool borrowedFocus(const QFocusEvent* event)
{
    return event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
}

} // namespace

void TextBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // The flag is cleared on every focus-in, so only the first return after a borrow is exempt
    // from GotFocus.
    const bool returning = m_focusBorrowed && borrowedFocus(event);
    m_focusBorrowed = false;
    if (GotFocus && !returning)
        forms::runEventHandler(this, GotFocus);
}

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Borrowed focus skips Validate and LostFocus; the box still counts as focused.
    if (borrowedFocus(event)) {
        m_focusBorrowed = true;
        return;
    }
    if (Validation::restoringFocus() || Validation::cancelled(Validate, *this))
        return;
    QPointer<TextBox> self(this);
    // The box may be gone by the time the deferred call runs, so it is checked again inside.
    forms::DispatchScope::whenHandlersReturn([self] {
        if (self && self->LostFocus)
            forms::runEventHandler(self, self->LostFocus);
    });
}

} // namespace platform
