#include "platform/forms/ShowPainted.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace platform::forms {

namespace {

// Ends the wait at the first paint of the window or of anything on it. The
// paint in progress still completes and is flushed to the display before the
// wait's loop returns.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, QEventLoop& wait)
        : m_window(window)
        , m_wait(wait)
    {
    }

    bool painted() const { return m_painted; }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (!m_painted && event->type() == QEvent::Paint && isOnWindow(object)) {
            m_painted = true;
            m_wait.quit();
        }
        return false;
    }

private:
    bool isOnWindow(QObject* object) const
    {
        auto* widget = qobject_cast<QWidget*>(object);
        return widget && (widget == &m_window || m_window.isAncestorOf(widget));
    }

    QWidget& m_window;
    QEventLoop& m_wait;
    bool m_painted = false;
};

} // namespace

bool showPainted(QWidget& window, int maxWaitMs)
{
    QEventLoop wait;
    FirstPaintWatch watch(window, wait);
    QCoreApplication::instance()->installEventFilter(&watch);
    window.show();
    QTimer giveUp;
    giveUp.setSingleShot(true);
    QObject::connect(&giveUp, &QTimer::timeout, &wait, &QEventLoop::quit);
    giveUp.start(maxWaitMs);
    if (!watch.painted())
        wait.exec(QEventLoop::ExcludeUserInputEvents);
    QCoreApplication::instance()->removeEventFilter(&watch);
    return watch.painted();
}

} // namespace platform::forms
