#include "platform/forms/EventDispatch.h"

#include "platform/core/RuntimeError.h"
#include "platform/services/Services.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

namespace platform::forms {

namespace {

// The control library links a copy of this layer of its own, so handler
// depth lives once per process, reached through the application object:
// a host handler running inside a library control's mouse handler is not
// the outermost one, and a form it unloads (with that control on it) must
// wait until the control's handler has returned.
struct DispatchState {
    int depth = 0;
    std::deque<std::function<void()>> pending;
};

DispatchState& state()
{
    static DispatchState local;
    static DispatchState* shared = nullptr;
    if (shared)
        return *shared;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return local;
    const char* key = "platform.forms.dispatchState";
    if (auto* found = static_cast<DispatchState*>(app->property(key).value<void*>())) {
        shared = found;
    } else {
        shared = new DispatchState(std::move(local)); // lives as long as the process
        app->setProperty(key, QVariant::fromValue<void*>(shared));
    }
    return *shared;
}

} // namespace

DispatchScope::DispatchScope()
{
    ++state().depth;
}

DispatchScope::~DispatchScope()
{
    DispatchState& s = state();
    if (--s.depth > 0)
        return;
    // The pending work may itself raise events; it runs as a handler so that
    // anything it puts off waits for it in turn.
    while (!s.pending.empty()) {
        auto work = std::move(s.pending.front());
        s.pending.pop_front();
        ++s.depth;
        work();
        --s.depth;
    }
}

bool DispatchScope::insideHandler()
{
    return state().depth > 0;
}

void DispatchScope::whenHandlersReturn(std::function<void()> work)
{
    DispatchState& s = state();
    if (s.depth == 0) {
        work();
        return;
    }
    s.pending.push_back(std::move(work));
}

ModalDispatchScope::ModalDispatchScope() : m_outerDepth(state().depth), m_outerPending(std::move(state().pending))
{
    state().depth = 0;
    state().pending.clear();
}

ModalDispatchScope::~ModalDispatchScope()
{
    // Work put off inside the scope has run by now: at depth 0 nothing waits.
    DispatchState& s = state();
    s.depth = m_outerDepth;
    for (auto& work : s.pending)
        m_outerPending.push_back(std::move(work));
    s.pending = std::move(m_outerPending);
}

namespace {
// Dynamic properties rather than types: the library's copy of this layer
// must recognise a window its own copy marked and the host's copy likewise.
const char* const kTerminating = "platform.forms.terminating";
const char* const kHostSited = "platform.forms.hostSited";
} // namespace

void beginTermination(QWidget& controlWindow)
{
    controlWindow.setProperty(kTerminating, true);
}

void markHostSited(QWidget& window)
{
    window.setProperty(kHostSited, true);
}

bool terminationBegun(const QObject* source)
{
    for (const QObject* o = source; o; o = o->parent()) {
        if (o->property(kTerminating).toBool())
            return true;
        if (o->property(kHostSited).toBool())
            return false;
    }
    return false;
}

void runEventHandler(const QObject* source, const std::function<void()>& handler)
{
    if (terminationBegun(source))
        return;
    runEventHandler(handler);
}

void runEventHandler(const std::function<void()>& handler)
{
    DispatchScope scope;
    try {
        handler();
    } catch (const RuntimeError& error) {
        platform::messageBox(QStringLiteral("Run-time error '%1':\n\n%2").arg(error.number()).arg(error.description()),
                             MessageButtons::Ok, MessageIcon::Critical);
    }
}

} // namespace platform::forms
