/*
 * Maps Qt's mouse buttons and modifiers to the runtime's bit values. ClickSequencer keeps, for
 * each object, the last counted click (tick, button, press position), whether the current press is
 * the second press of a double click, and the button and position of the current press. press()
 * decides between Down and DblClick from that record, and release() decides whether a Click
 * follows. The double-click interval can be fixed for the whole process; otherwise it comes from
 * Qt's style hints.
 */
#include "platform/forms/MouseInput.h"

#include "platform/forms/KeyCodes.h"
#include "platform/services/Services.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <optional>

namespace platform::forms {

namespace {

// Unset until setDoubleClickInterval() is called; after that it overrides the system value for
// every sequencer.
std::optional<int> g_doubleClickInterval;

// The largest distance between the two presses of a double click.
constexpr int kDoubleClickDistance = 4;

int buttonValue(Qt::MouseButtons buttons)
{
    // Left and middle held together give 1 | 4 = 5.
    int value = 0;
    if (buttons & Qt::LeftButton)
        value |= MouseButton::Left;
    if (buttons & Qt::RightButton)
        value |= MouseButton::Right;
    if (buttons & Qt::MiddleButton)
        value |= MouseButton::Middle;
    return value;
}

} // namespace

int buttonOf(const QMouseEvent& event)
{
    return buttonValue(event.button());
}

int buttonsOf(const QMouseEvent& event)
{
    return buttonValue(event.buttons());
}

int shiftOf(const QMouseEvent& event)
{
    return shiftOf(event.modifiers());
}

void ClickSequencer::setDoubleClickInterval(int milliseconds)
{
    g_doubleClickInterval = milliseconds;
}

int ClickSequencer::doubleClickInterval()
{
    if (g_doubleClickInterval)
        return *g_doubleClickInterval;
    return QGuiApplication::styleHints()->mouseDoubleClickInterval();
}

void ClickSequencer::press(MouseHandlers& handlers, const MouseArgs& args)
{
    const std::uint32_t now = platform::tickCount();
    const QPoint at(args.x, args.y);
    // The unsigned subtraction gives the elapsed time even when the tick count wraps. With a last
    // click at tick 1000 and now at 1300, a 500 ms interval counts the press as double, but an
    // offset of (3,2) is a distance of 5, which is over 4, so it is not.
    const bool isDouble = m_lastClickTick.valid && m_lastClickTick.button == args.button &&
                          now - m_lastClickTick.tick <= static_cast<std::uint32_t>(doubleClickInterval()) &&
                          (at - m_lastClickTick.position).manhattanLength() <= kDoubleClickDistance;
    // State is settled before any handler runs: a handler may dispatch
    // pending events, and the release may then arrive inside it.
    m_lastClickTick.reset();
    m_inDoubleClick = isDouble;
    // The release checks that it is the same button that was pressed.
    m_pressButton = args.button;
    m_pressPosition = at;
    if (isDouble) {
        if (handlers.dblClick)
            handlers.dblClick();
    } else if (handlers.mouseDown) {
        handlers.mouseDown(args);
    }
}

void ClickSequencer::release(MouseHandlers& handlers, const MouseArgs& args, bool inside)
{
    const bool wasDouble = m_inDoubleClick;
    // For example, a left press followed by a right release gives no Click, and neither does the
    // release of a double click's second press.
    const bool clicks = !wasDouble && inside && args.button == m_pressButton;
    m_inDoubleClick = false;
    m_pressButton = 0;
    if (clicks) {
        // The press position is kept, not the release position, for comparison with the next
        // press.
        m_lastClickTick.valid = true;
        m_lastClickTick.tick = platform::tickCount();
        m_lastClickTick.button = args.button;
        m_lastClickTick.position = m_pressPosition;
    }
    // MouseUp always comes before Click.
    if (handlers.mouseUp)
        handlers.mouseUp(args);
    if (clicks && handlers.click)
        handlers.click();
}

void ClickSequencer::move(MouseHandlers& handlers, const MouseArgs& args)
{
    if (handlers.mouseMove)
        handlers.mouseMove(args);
}

} // namespace platform::forms
