#pragma once

#include "tests/support/FakeServices.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

namespace testsupport {

// Drives the mouse the way the window system does: a press goes to the
// widget under the pointer, which then holds the mouse, so every move and
// the release go to it with the pointer's screen position, wherever the
// pointer is. The faked cursor follows the pointer.
class PointerDriver {
public:
    explicit PointerDriver(FakeServices& services) : m_services(services) {}

    // Presses `button` over `widget` at `at` (the widget's pixels).
    void press(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        m_holder = widget;
        m_held |= button;
        send(QEvent::MouseButtonPress, widget->mapToGlobal(at), button);
    }
    // Moves the pointer to `at` in `over`'s pixels.
    void moveTo(QWidget* over, QPoint at) { send(QEvent::MouseMove, over->mapToGlobal(at), Qt::NoButton); }
    // Moves the pointer by a distance in screen pixels.
    void moveBy(QPoint distance) { send(QEvent::MouseMove, m_services.cursorPos() + distance, Qt::NoButton); }
    // Moves to `at` in `over`'s pixels and releases every button held there.
    void releaseAt(QWidget* over, QPoint at)
    {
        const QPoint global = over->mapToGlobal(at);
        send(QEvent::MouseMove, global, Qt::NoButton);
        for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            if (m_held & button) {
                m_held &= ~button;
                send(QEvent::MouseButtonRelease, global, button);
            }
        }
        m_holder = nullptr;
    }

    Qt::MouseButtons held() const { return m_held; }

private:
    void send(QEvent::Type type, QPoint global, Qt::MouseButton button)
    {
        m_services.setCursorPos(global);
        QWidget* receiver = m_holder;
        if (!receiver)
            return;
        QMouseEvent event(type, QPointF(receiver->mapFromGlobal(global)), QPointF(global), button, m_held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(receiver, &event);
    }

    FakeServices& m_services;
    QPointer<QWidget> m_holder;
    Qt::MouseButtons m_held;
};

} // namespace testsupport
