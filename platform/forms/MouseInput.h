#pragma once

#include <QPoint>
#include <QRect>
#include <cstdint>
#include <functional>

class QMouseEvent;

namespace platform::forms {

// Button and shift values as the runtime passes them to mouse handlers.
namespace MouseButton {
constexpr int Left = 1;
constexpr int Right = 2;
constexpr int Middle = 4;
} // namespace MouseButton

namespace ShiftState {
constexpr int Shift = 1;
constexpr int Control = 2;
constexpr int Alt = 4;
} // namespace ShiftState

// One mouse notification: the button that changed (for moves, every button
// held), the shift keys, and the position in pixels relative to the object
// that reports it.
struct MouseArgs {
    int button = 0;
    int shift = 0;
    int x = 0;
    int y = 0;
};

// The handlers an object that takes the mouse offers; any may be empty.
struct MouseHandlers {
    std::function<void(const MouseArgs&)> mouseDown;
    std::function<void(const MouseArgs&)> mouseMove;
    std::function<void(const MouseArgs&)> mouseUp;
    std::function<void()> click;
    std::function<void()> dblClick;
};

int buttonOf(const QMouseEvent& event);
int buttonsOf(const QMouseEvent& event);
int shiftOf(const QMouseEvent& event);

// Turns presses and releases into the runtime's order of events: a click
// gives Down, Up, Click; a double click gives Down, Up, Click, DblClick, Up,
// its second press reporting DblClick instead of Down and its release no
// Click. Click follows a release inside the object only. Double clicks are
// told apart on the runtime clock, so tests decide them in virtual time.
class ClickSequencer {
public:
    void press(MouseHandlers& handlers, const MouseArgs& args);
    void release(MouseHandlers& handlers, const MouseArgs& args, bool inside);
    void move(MouseHandlers& handlers, const MouseArgs& args);
    void reset() { m_lastClickTick.reset(); m_inDoubleClick = false; }

    static void setDoubleClickInterval(int milliseconds);
    static int doubleClickInterval();

private:
    struct LastClick {
        bool valid = false;
        std::uint32_t tick = 0;
        int button = 0;
        QPoint position;
        void reset() { valid = false; }
    };
    LastClick m_lastClickTick;
    bool m_inDoubleClick = false;
    int m_pressButton = 0;
    QPoint m_pressPosition;
};

} // namespace platform::forms
