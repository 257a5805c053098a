#include "platform/controls/TextBox.h"

#include "platform/controls/Validation.h"
#include "platform/forms/EventDispatch.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

namespace platform {

TextBox::TextBox(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (Change)
            forms::runEventHandler(Change);
    });
}

int TextBox::keyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    default:
        break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return 112 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return qtKey; // the runtime's codes of digits and letters are their upper-case characters
    return 0;
}

namespace {

qint16 shiftBits(const QKeyEvent* event)
{
    const Qt::KeyboardModifiers m = event->modifiers();
    return static_cast<qint16>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                               (m & Qt::AltModifier ? 4 : 0));
}

// The 8-bit character a key types, or 0 for none.
qint16 characterOf(const QKeyEvent* event)
{
    const QString text = event->text();
    if (text.size() != 1 || text[0].unicode() > 0xFF)
        return 0;
    return static_cast<qint16>(text[0].unicode());
}

} // namespace

void TextBox::keyPressEvent(QKeyEvent* event)
{
    QPointer<TextBox> self(this);
    if (PreviewKeyDown) {
        qint16 code = static_cast<qint16>(keyCode(event->key()));
        if (code != 0) {
            forms::runEventHandler([&] { PreviewKeyDown(code, shiftBits(event)); });
            if (!self || code == 0)
                return;
        }
    }
    if (PreviewKeyPress) {
        qint16 character = characterOf(event);
        if (character != 0) {
            forms::runEventHandler([&] { PreviewKeyPress(character); });
            if (!self || character == 0)
                return;
        }
    }
    if (KeyDown) {
        const int shift = shiftBits(event);
        const int code = keyCode(event->key());
        forms::runEventHandler([&] { KeyDown(code, shift); });
        if (!self)
            return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextBox::keyReleaseEvent(QKeyEvent* event)
{
    if (PreviewKeyUp && !event->isAutoRepeat()) {
        qint16 code = static_cast<qint16>(keyCode(event->key()));
        QPointer<TextBox> self(this);
        if (code != 0)
            forms::runEventHandler([&] { PreviewKeyUp(code, shiftBits(event)); });
        if (!self || code == 0)
            return;
    }
    QLineEdit::keyReleaseEvent(event);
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

void TextBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A pop-up menu or another active window (a message box, another
    // program) leaves the focus with the box as far as the program is
    // concerned.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    if (Validation::restoringFocus() || Validation::cancelled(Validate, *this))
        return;
    QPointer<TextBox> self(this);
    forms::DispatchScope::whenHandlersReturn([self] {
        if (self && self->LostFocus)
            forms::runEventHandler(self->LostFocus);
    });
}

} // namespace platform
