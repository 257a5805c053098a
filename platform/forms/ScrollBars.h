#pragma once

#include "platform/forms/WindowFrame.h"

class QWidget;

namespace platform::forms {

// The system's scroll-bar calls on a window's own bars. A window without
// bars of its own (one that is not a framed control's window or client
// area) fails them: false, or 0.
bool getScrollInfo(QWidget* window, int bar, ScrollInfo& info);
// Returns the bar's new position.
int setScrollInfo(QWidget* window, int bar, const ScrollInfo& info, bool redraw);
bool showScrollBar(QWidget* window, int bar, bool show);

// Flat scroll bars of the common controls. initializeFlatScrollBars raises
// RuntimeError 453 (no such entry point) while flat bars are unavailable, as
// a call into a library that lacks them does. The FlatSB calls act on the
// same bars; their style shows only on an initialised window.
bool initializeFlatScrollBars(QWidget* window);
bool uninitializeFlatScrollBars(QWidget* window);
bool flatGetScrollInfo(QWidget* window, int bar, ScrollInfo& info);
int flatSetScrollInfo(QWidget* window, int bar, const ScrollInfo& info, bool redraw);
bool flatShowScrollBar(QWidget* window, int bar, bool show);
namespace FlatScrollProperty {
constexpr int VerticalStyle = 0x100;
constexpr int HorizontalStyle = 0x200;
} // namespace FlatScrollProperty
bool flatSetScrollProp(QWidget* window, int property, int value, bool redraw);

// Whether the common controls offer flat scroll bars (true unless a test
// says otherwise).
bool flatScrollBarsAvailable();
void setFlatScrollBarsAvailable(bool available);

} // namespace platform::forms
