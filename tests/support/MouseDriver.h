#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace testsupport {

// Sends mouse events straight to a widget, the way the window system
// delivers them, at a position in the widget's pixels. Posting instead of
// sending leaves the event queued for the next dispatch of events.
class MouseDriver {
public:
    static void send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                     Qt::MouseButtons held = Qt::NoButton)
    {
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }

    static void post(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                     Qt::MouseButtons held = Qt::NoButton)
    {
        QCoreApplication::postEvent(widget, new QMouseEvent(type, QPointF(at), QPointF(widget->mapToGlobal(at)),
                                                            button, held, Qt::NoModifier));
    }

    static void press(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        send(w, QEvent::MouseButtonPress, at, b, b);
    }
    static void release(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        send(w, QEvent::MouseButtonRelease, at, b, Qt::NoButton);
    }
    static void move(QWidget* w, QPoint at, Qt::MouseButtons held = Qt::NoButton)
    {
        send(w, QEvent::MouseMove, at, Qt::NoButton, held);
    }
    static void click(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        press(w, at, b);
        release(w, at, b);
    }
    // The second click as the window system reports it: a press followed by a
    // double-click notification, then the release.
    static void doubleClick(QWidget* w, QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        click(w, at, b);
        press(w, at, b);
        send(w, QEvent::MouseButtonDblClick, at, b, b);
        release(w, at, b);
    }
};

} // namespace testsupport
