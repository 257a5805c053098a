#include "platform/forms/EventDispatch.h"

#include "platform/core/RuntimeError.h"
#include "platform/services/Services.h"


namespace platform::forms {

namespace {
int g_depth = 0;
std::deque<std::function<void()>> g_pending;
} // namespace

DispatchScope::DispatchScope()
{
    ++g_depth;
}

DispatchScope::~DispatchScope()
{
    if (--g_depth > 0)
        return;
    // The pending work may itself raise events; it runs as a handler so that
    // anything it puts off waits for it in turn.
    while (!g_pending.empty()) {
        auto work = std::move(g_pending.front());
        g_pending.pop_front();
        ++g_depth;
        work();
        --g_depth;
    }
}

bool DispatchScope::insideHandler()
{
    return g_depth > 0;
}

void DispatchScope::whenHandlersReturn(std::function<void()> work)
{
    if (g_depth == 0) {
        work();
        return;
    }
    g_pending.push_back(std::move(work));
}

ModalDispatchScope::ModalDispatchScope() : m_outerDepth(g_depth), m_outerPending(std::move(g_pending))
{
    g_depth = 0;
    g_pending.clear();
}

ModalDispatchScope::~ModalDispatchScope()
{
    // Work put off inside the scope has run by now: at depth 0 nothing waits.
    g_depth = m_outerDepth;
    for (auto& work : g_pending)
        m_outerPending.push_back(std::move(work));
    g_pending = std::move(m_outerPending);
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
