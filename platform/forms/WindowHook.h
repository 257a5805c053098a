#pragma once

#include <QPointer>
#include <QWidget>
#include <QtGlobal>

#include <functional>

namespace platform::forms {

// The window messages a hook receives, under the system's numbers.
namespace WindowMessageId {
constexpr quint32 SetFocus = 0x7;
constexpr quint32 KillFocus = 0x8;
constexpr quint32 HScroll = 0x114;
constexpr quint32 VScroll = 0x115;
constexpr quint32 MouseMove = 0x200;
constexpr quint32 MouseWheel = 0x20A;
constexpr quint32 MouseLeave = 0x2A3;
constexpr quint32 ThemeChanged = 0x31A;
} // namespace WindowMessageId

// Key and button bits of a mouse message's key state.
namespace MouseKeyState {
constexpr quint32 LeftButton = 0x1;
constexpr quint32 RightButton = 0x2;
constexpr quint32 Shift = 0x4;
constexpr quint32 Control = 0x8;
constexpr quint32 MiddleButton = 0x10;
} // namespace MouseKeyState

// Scroll-bar action codes, the low word of a scroll message's wParam.
namespace ScrollCode {
constexpr int LineUp = 0;
constexpr int LineDown = 1;
constexpr int PageUp = 2;
constexpr int PageDown = 3;
constexpr int ThumbPosition = 4;
constexpr int ThumbTrack = 5;
constexpr int Top = 6;
constexpr int Bottom = 7;
constexpr int EndScroll = 8;
} // namespace ScrollCode

struct WindowMessage {
    quint32 id = 0;
    quint32 wParam = 0;
    qint32 lParam = 0;
};

constexpr quint32 makeLong(int low, int high)
{
    return (static_cast<quint32>(low) & 0xFFFF) | (static_cast<quint32>(high) & 0xFFFF) << 16;
}
constexpr int lowWord(quint32 value)
{
    return static_cast<int>(value & 0xFFFF);
}
constexpr int highWordSigned(quint32 value)
{
    return static_cast<qint16>(value >> 16);
}

// A hook on a window: it sees the window's messages before and after the
// window handles them, as a replaced window procedure would. The window's
// Qt events are the messages: focus in and out, mouse moves (after the
// widget's own handling, so the control's MouseMove comes first), the wheel,
// the mouse leaving once it was asked for (trackMouseLeave), theme and style
// changes; a framed control's scroll bars send their actions as scroll
// messages (sendWindowMessage). For a framed control the hook watches the
// frame's client area, where the events arrive.
//
// wants(id, before) chooses the messages the procedure receives before and
// after the window's own handling; it is asked for every message, so a
// caller may change its lists at any time. A procedure that sets handled
// before the window keeps the message from the window.
class WindowHook final {
public:
    using Procedure =
        std::function<void(bool before, bool& handled, qint32& result, QWidget* window, WindowMessage& message)>;
    using Wants = std::function<bool(quint32 id, bool before)>;

    WindowHook(QWidget* window, Procedure procedure, Wants wants);
    ~WindowHook();
    WindowHook(const WindowHook&) = delete;
    WindowHook& operator=(const WindowHook&) = delete;

    // The hooked window; null once it is gone.
    QWidget* window() const;

    // Runs one message through the hooks of a window: the before calls
    // (the newest hook first), the window's own handling (run), the after
    // calls (the oldest hook first). Returns the result.
    static qint32 dispatch(QWidget* window, WindowMessage message, const std::function<qint32()>& run);

private:
    friend class HookChain;
    QPointer<QWidget> m_window;
    Procedure m_procedure;
    Wants m_wants;
};

// Delivers a message to a window's hooks; the window itself has no handling
// of its own for it. Returns the result the hooks left (0 by default).
qint32 sendWindowMessage(QWidget* window, const WindowMessage& message);

// Asks for one MouseLeave message when the cursor leaves the window's client
// area; false for no window.
bool trackMouseLeave(QWidget* window);

// The widget whose events stand for a window's messages: a framed control's
// client area, or the window itself.
QWidget* messageTarget(QWidget* window);

} // namespace platform::forms
