#include "platform/forms/HelpKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace platform::forms {

HelpKey::HelpKey(std::function<void()> onHelp) : m_onHelp(std::move(onHelp))
{
    QCoreApplication::instance()->installEventFilter(this);
}

HelpKey::~HelpKey()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    constexpr Qt::KeyboardModifiers kChords = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                             Qt::MetaModifier;
    if (key->key() != Qt::Key_F1 || (key->modifiers() & kChords))
        return QObject::eventFilter(watched, event);
    // A key held down would open a viewer for every repeat. The press is
    // taken whole: the window and its parents, which would see it next as
    // it travels up, never do.
    if (!key->isAutoRepeat() && m_onHelp)
        m_onHelp();
    return true;
}

} // namespace platform::forms
