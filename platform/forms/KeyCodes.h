#pragma once

#include <QtGlobal>
#include <Qt>

class QKeyEvent;

namespace platform::forms {

// The runtime's key codes, as KeyDown and KeyUp pass them.
namespace KeyCode {
constexpr int Back = 8;
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Shift = 16;
constexpr int Control = 17;
constexpr int Menu = 18;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int F1 = 112;
} // namespace KeyCode

// The runtime's code of a Qt key: digits and letters are their upper-case
// characters, F1 to F12 follow on from 112; 0 for a key it has no code for.
int keyCodeOf(int qtKey);

// The shift-key bit set of the runtime: 1 Shift, 2 Ctrl, 4 Alt.
int shiftOf(Qt::KeyboardModifiers modifiers);

// The 8-bit character a key types, as KeyPress passes it; 0 for none.
qint16 characterOf(const QKeyEvent* event);

// Whether a key is held with Alt or the system key to give a command, such as
// an access key: it types nothing, though the window system gives it a text.
// Ctrl and Alt together are no command, as some keyboards reach their third
// characters that way.
bool isCommandKey(const QKeyEvent* event);

// Whether a key enters a character into a text box: one with a text that is
// neither a command key nor Delete (whose text is DEL).
bool typesCharacter(const QKeyEvent* event);

} // namespace platform::forms
