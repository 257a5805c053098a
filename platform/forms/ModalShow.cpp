/*
 * showModal() and showModalAt() both go through runModal(). runModal() makes the form a
 * window-modal dialog of the owner's top-level window, places it, and shows it. It then either
 * hands the form to the installed test hook and forces it shut, or runs a nested event loop until
 * the form unloads or is destroyed. ScopedModalHook installs a hook for its lifetime and puts the
 * previous one back.
 */
#include "platform/forms/ModalShow.h"

#include "platform/forms/EventDispatch.h"
#include "platform/forms/Form.h"

#include <QEventLoop>
#include <QPointer>

#include <optional>

namespace platform::forms {

namespace {

ModalHook& installedHook()
{
    // A single hook for the process, made on first use.
    static ModalHook hook;
    return hook;
}

// A dialog window belongs to its owner: it stays above it and out of the
// task bar.
void attachToOwner(Form& form, QWidget& ownerWindow)
{
    Qt::WindowFlags flags = form.windowFlags();
    // The window-type bits are cleared so that only Dialog remains; the other flags are kept.
    flags &= ~Qt::WindowType_Mask;
    flags |= Qt::Dialog;
    if (form.parentWidget() != &ownerWindow)
        form.setParent(&ownerWindow, flags);
    else
        form.setWindowFlags(flags);
    form.setWindowModality(Qt::WindowModal);
}

void centreOn(Form& form, const QWidget& ownerWindow)
{
    const QRect owner = ownerWindow.frameGeometry();
    const QSize size = form.frameGeometry().size();
    // An owner frame centred at (500,400) and a 200 by 100 form give a top-left corner of
    // (400,350).
    form.move(owner.center() - QPoint(size.width() / 2, size.height() / 2));
}

void runModal(Form& form, QWidget& owner, std::optional<QPoint> topLeft)
{
    if (form.isUnloaded())
        return;
    QWidget& ownerWindow = *owner.window();
    attachToOwner(form, ownerWindow);
    if (topLeft)
        form.move(*topLeft);
    else
        centreOn(form, ownerWindow);

    ModalDispatchScope scope;
    // The hook, or closing the form, may destroy it; the guard then becomes null.
    QPointer<Form> shown(&form);
    form.show();
    form.raise();
    form.activateWindow();

    if (const ModalHook hook = installedHook()) {
        hook(form);
        if (shown && !shown->isUnloaded())
            shown->close();
        if (shown && !shown->isUnloaded())
            shown->unload();
        return;
    }

    QEventLoop loop;
    // Either signal ends the wait. The check below keeps the loop from starting when the form has
    // already unloaded during show(), since no signal would then end it.
    QObject::connect(&form, &Form::unloaded, &loop, &QEventLoop::quit);
    QObject::connect(&form, &QObject::destroyed, &loop, &QEventLoop::quit);
    if (!form.isUnloaded())
        loop.exec(QEventLoop::DialogExec);
}

} // namespace

void showModal(Form& form, QWidget& owner)
{
    runModal(form, owner, std::nullopt);
}

void showModalAt(Form& form, QWidget& owner, QPoint topLeft)
{
    runModal(form, owner, topLeft);
}

// The previous hook is moved out before the new one goes in. Destructors restore in reverse order,
// so nested scopes stack.
ScopedModalHook::ScopedModalHook(ModalHook hook) : m_previous(std::move(installedHook()))
{
    installedHook() = std::move(hook);
}

ScopedModalHook::~ScopedModalHook()
{
    installedHook() = std::move(m_previous);
}

} // namespace platform::forms
