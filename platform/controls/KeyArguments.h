#pragma once

#include <QtGlobal>

class QKeyEvent;

namespace platform {

// The runtime's shift state of a key event: 1 Shift, 2 Ctrl, 4 Alt.
qint16 shiftState(const QKeyEvent& event);

// The character code of the key event in the ANSI code page (13 for Enter,
// 8 for Backspace, 27 for Escape); 0 when the key types no character.
qint16 keyAscii(const QKeyEvent& event);

} // namespace platform
