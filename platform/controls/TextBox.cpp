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
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (Change)
            forms::runEventHandler(Change);
    });
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    if (KeyDown) {
        const int shift = forms::shiftOf(event->modifiers());
        const int code = forms::keyCodeOf(event->key());
        QPointer<TextBox> self(this);
        forms::runEventHandler([&] { KeyDown(code, shift); });
        if (!self)
            return;
    }
    QLineEdit::keyPressEvent(event);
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
