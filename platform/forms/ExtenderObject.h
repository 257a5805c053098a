#pragma once

#include "platform/com/Dispatch.h"

namespace platform::forms {

class Extender;

// A sited control as the host's code sees it through its extender,
// late-bound: hwnd, Container (the containing control's extender object,
// or the form with its hwnd), Left, Top, Width and Height in twips,
// Enabled, Visible, and the methods ZOrder and SetFocus. What a host hands
// to a control that moves and shows another control of the form. The
// object holds no reference to the extender; once the control is gone
// every member raises error 438.
com::Ref<com::Dispatch> extenderObject(Extender& extender);

} // namespace platform::forms
