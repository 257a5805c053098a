#include "platform/controls/CommandButton.h"

#include "platform/forms/EventDispatch.h"

#include <QPixmap>
#include <QShortcutEvent>
#include <QShortcut>

namespace platform {

CommandButton::CommandButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (Click)
            forms::runEventHandler(this, Click);
    });
}

CommandButton::~CommandButton() = default;

void CommandButton::setPicture(const QImage& picture)
{
    m_picture = picture;
    if (picture.isNull()) {
        setIcon(QIcon());
        return;
    }
    setIcon(QIcon(QPixmap::fromImage(picture)));
    setIconSize(picture.size());
}

void CommandButton::setCancel(bool cancel)
{
    if (cancel == isCancel())
        return;
    if (!cancel) {
        delete m_cancel;
        m_cancel = nullptr;
        return;
    }
    // The shortcut belongs to the button, so it follows the button into
    // whatever window holds it, and only a shown, enabled button answers.
    m_cancel = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_cancel->setContext(Qt::WindowShortcut);
    connect(m_cancel, &QShortcut::activated, this, &CommandButton::pressFromShortcut);
}

bool CommandButton::event(QEvent* event)
{
    // The accelerator presses the button at once and gives it the focus,
    // where a plain push button would only animate a click that lands a
    // moment later.
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcutEvent = static_cast<QShortcutEvent*>(event);
        if (!shortcutEvent->isAmbiguous() && shortcutEvent->key() == shortcut()) {
            setFocus(Qt::ShortcutFocusReason);
            click();
            return true;
        }
    }
    return QPushButton::event(event);
}

void CommandButton::pressFromShortcut()
{
    if (isEnabled() && isVisible())
        click();
}

} // namespace platform
