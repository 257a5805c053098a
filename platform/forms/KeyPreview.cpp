/*
 * Lets a window see its keys before the control that has the focus. An application-wide filter
 * catches each key event at its first receiver in that window, raises KeyDown and KeyPress on a
 * press and KeyUp on a release, and takes the key when the window is destroyed or the code reads 0
 * after a handler.
 */
#include "platform/forms/KeyPreview.h"

#include "platform/forms/EventDispatch.h"
#include "platform/forms/KeyCodes.h"

#include <QApplication>
#include <QKeyEvent>

namespace platform::forms {

KeyPreview::KeyPreview(QWidget& window) : m_window(&window)
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::firstReceiverInWindow(QObject* watched) const
{
    // The filter sees a key at every widget it travels up through; accepting only the first
    // receiver raises each preview event once per key.
    if (!m_window || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget->window() != m_window)
        return false;
    // The window's own focus control, which keeps its place while another
    // window is active (keys sent to it then come from the program).
    if (QWidget* focus = m_window->focusWidget())
        return widget == focus;
    return widget == m_window;
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    if (!firstReceiverInWindow(watched))
        return false;
    return event->type() == QEvent::KeyPress ? previewPress(event) : previewRelease(event);
}

bool KeyPreview::previewPress(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    // A handler may destroy the window; the pointer then turns null and the press is taken instead
    // of being passed on.
    const QPointer<QWidget> window(m_window);
    if (KeyDown) {
        qint16 code = static_cast<qint16>(keyCodeOf(key->key()));
        if (code != 0) {
            const qint16 shift = static_cast<qint16>(shiftOf(key->modifiers()));
            runEventHandler(m_window, [&] { KeyDown(code, shift); });
            if (!window || code == 0)
                return true;
        }
    }
    // KeyPress follows KeyDown on the same press. Autorepeat presses are not skipped, so a held
    // key raises both again on each repeat.
    if (KeyPress) {
        qint16 character = characterOf(key);
        if (character != 0) {
            runEventHandler(m_window, [&] { KeyPress(character); });
            if (!window || character == 0)
                return true;
        }
    }
    return false;
}

bool KeyPreview::previewRelease(QEvent* event)
{
    auto* key = static_cast<QKeyEvent*>(event);
    // Autorepeat releases are skipped so that a held key raises a single KeyUp, on the real
    // release.
    if (!KeyUp || key->isAutoRepeat())
        return false;
    qint16 code = static_cast<qint16>(keyCodeOf(key->key()));
    if (code == 0)
        return false;
    const QPointer<QWidget> window(m_window);
    runEventHandler(m_window, [&] { KeyUp(code, static_cast<qint16>(shiftOf(key->modifiers()))); });
    return !window || code == 0;
}

} // namespace platform::forms
