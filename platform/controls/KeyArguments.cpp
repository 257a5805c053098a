/*
 * Derives the runtime's key-event arguments from a Qt key event: the shift-state bits and a
 * character code.
 */
#include "platform/controls/KeyArguments.h"

#include "platform/core/TextNumber.h"
#include "platform/forms/KeyCodes.h"

#include <QKeyEvent>

namespace platform {

qint16 shiftState(const QKeyEvent& event)
{
    return qint16(forms::shiftOf(event.modifiers()));
}

qint16 keyAscii(const QKeyEvent& event)
{
    // Enter, Backspace and Escape are handled before the text is read, because their non-printing
    // text would otherwise give 0.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString text = event.text();
    // Any other key whose first character does not print gives 0.
    if (text.isEmpty() || !text.at(0).isPrint())
        return 0;
    return characterCode(text);
}

} // namespace platform
