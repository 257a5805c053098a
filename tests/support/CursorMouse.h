#pragma once

#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <QWidget>

namespace testsupport {

// Mouse events sent to one widget at positions in its pixels, with the
// faked cursor moved there first, so that a hover poll or a release test
// that reads the cursor sees what the events say.
class CursorMouse {
public:
    CursorMouse(FakeServices& services, QWidget* window) : m_services(services), m_window(window) {}

    void cursorAt(QPoint local) { m_services.setCursorPos(m_window->mapToGlobal(local)); }
    void moveTo(QPoint local, Qt::MouseButtons held = Qt::NoButton)
    {
        cursorAt(local);
        MouseDriver::move(m_window, local, held);
    }
    void pressAt(QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        cursorAt(local);
        MouseDriver::press(m_window, local, button);
    }
    void releaseAt(QPoint local, Qt::MouseButton button = Qt::LeftButton)
    {
        cursorAt(local);
        MouseDriver::release(m_window, local, button);
    }

private:
    FakeServices& m_services;
    QWidget* m_window;
};

} // namespace testsupport
