#pragma once

#include <QPoint>

#include <functional>

class QWidget;

namespace platform::forms {

class Form;

// Shows `form` as a modal dialog of `owner`'s window: the owner takes no
// input while it is shown, the form is centred on the owner's window and
// kept out of the task bar, and the call returns once the form has unloaded.
// Handlers that run meanwhile are outermost handlers of their own (see
// ModalDispatchScope).
void showModal(Form& form, QWidget& owner);
// The same, with the form's top-left corner at `topLeft` in screen pixels
// instead of centred: a drop-down placed beside the control that opens it.
void showModalAt(Form& form, QWidget& owner, QPoint topLeft);

// Tests drive a modal form through a hook that runs, once the form is shown,
// in place of the user's input. A form the hook leaves loaded is closed as
// the window manager would close it, and unloaded if it refuses, so a test
// never waits.
using ModalHook = std::function<void(Form& form)>;

class ScopedModalHook {
public:
    explicit ScopedModalHook(ModalHook hook);
    ~ScopedModalHook();
    ScopedModalHook(const ScopedModalHook&) = delete;
    ScopedModalHook& operator=(const ScopedModalHook&) = delete;

private:
    ModalHook m_previous;
};

} // namespace platform::forms
