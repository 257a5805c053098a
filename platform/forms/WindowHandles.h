#pragma once

#include <QtGlobal>

class QWidget;

namespace platform::forms {

// A window as the window system's calls name it: a 32-bit number that the
// handle table resolves to the window. A number is never turned into a
// pointer; one whose window is gone, or that was never handed out, names
// nothing, and every call with it does nothing. 0 names no window.
using WindowHandle = quint32;

// Bits of the style word (the window-long index kStyleIndex).
namespace WindowStyle {
constexpr quint32 Popup = 0x80000000;
constexpr quint32 Child = 0x40000000;
constexpr quint32 Visible = 0x10000000;
constexpr quint32 Disabled = 0x08000000;
constexpr quint32 Border = 0x00800000;
constexpr quint32 DialogFrame = 0x00400000;
constexpr quint32 Caption = Border | DialogFrame;
constexpr quint32 SystemMenu = 0x00080000;
constexpr quint32 ThickFrame = 0x00040000;
constexpr quint32 MinimizeBox = 0x00020000;
constexpr quint32 MaximizeBox = 0x00010000;
constexpr quint32 OverlappedWindow = Caption | SystemMenu | ThickFrame | MinimizeBox | MaximizeBox;
} // namespace WindowStyle

// The window-long index of the style word; the only one the table keeps.
constexpr int kStyleIndex = -16;

// Flags of setWindowPos.
namespace WindowPosFlag {
constexpr quint32 NoSize = 0x0001;
constexpr quint32 NoMove = 0x0002;
constexpr quint32 NoZOrder = 0x0004;
constexpr quint32 NoActivate = 0x0010;
constexpr quint32 ShowWindow = 0x0040;
constexpr quint32 HideWindow = 0x0080;
} // namespace WindowPosFlag

// Places in the stacking order for setWindowPos's insert-after argument;
// any other value is the handle of the sibling to go behind.
constexpr WindowHandle kTopOfStack = 0;
constexpr WindowHandle kBottomOfStack = 1;

// The window's handle; its first request enters it in the table, later ones
// give the same number. 0 for no window.
WindowHandle handleOf(QWidget* window);
// The window a handle names, or null.
QWidget* windowOf(WindowHandle handle);

// The style word: the bits the table keeps (a window entered without a
// parent starts as an overlapped window, or a popup when it has no frame;
// one with a parent as a child window), with Visible and Disabled as the
// window is now. 0 for an unknown handle or another index.
qint32 getWindowLong(WindowHandle handle, int index);
// Sets the style word and returns the previous one (0 for an unknown handle
// or another index). The bits act on the window: Caption and ThickFrame give
// a top-level window its frame (neither: none), Child embeds the window in
// the parent its host set (setParentWindow) and its absence makes it a
// top-level window again, Visible shows or hides it, Disabled switches its
// input off. Every other bit is only kept.
qint32 setWindowLong(WindowHandle handle, int index, qint32 value);

// The window a host sets as the parent: a window with the Child bit lives
// inside it, one without is a top-level window that it owns. Returns the
// previous parent's handle; 0 and nothing changes for an unknown handle.
WindowHandle setParentWindow(WindowHandle handle, WindowHandle parent);
WindowHandle parentWindow(WindowHandle handle);

// Places (in the parent's client coordinates for a child window, the
// screen's for a top-level one), sizes (negative sizes count as 0), puts
// the window into the stacking order after `insertAfter` and activates its
// top-level window, each unless a flag says not to. False for an unknown
// handle.
bool setWindowPos(WindowHandle handle, WindowHandle insertAfter, int x, int y, int width, int height,
                  quint32 flags);

} // namespace platform::forms
