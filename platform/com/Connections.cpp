#include "platform/com/Connections.h"

#include <algorithm>

namespace platform::com {

Connections::Connections(std::optional<Guid> eventInterface) : m_eventInterface(eventInterface) {}

int Connections::connectEvents(const Guid& eventInterface, EventHandler handler)
{
    if (!m_eventInterface || *m_eventInterface != eventInterface || !handler)
        return 0;
    const int cookie = m_nextCookie++;
    m_connections.push_back({cookie, std::move(handler), {}});
    return cookie;
}

int Connections::connectPropertyChanges(PropertyChangeHandler handler)
{
    if (!handler)
        return 0;
    const int cookie = m_nextCookie++;
    m_connections.push_back({cookie, {}, std::move(handler)});
    return cookie;
}

void Connections::disconnect(int cookie)
{
    std::erase_if(m_connections, [cookie](const Connection& c) { return c.cookie == cookie; });
}

bool Connections::connected(int cookie) const
{
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [cookie](const Connection& c) { return c.cookie == cookie; });
}

void Connections::raiseEvent(MemberId number, Arguments& args)
{
    // Work on a copy: a handler may change the connections while it runs.
    const auto snapshot = m_connections;
    for (const auto& c : snapshot)
        if (c.event && connected(c.cookie))
            c.event(number, args);
}

void Connections::raiseEvent(MemberId number)
{
    Arguments none;
    raiseEvent(number, none);
}

void Connections::propertyChanged(const QString& propertyName)
{
    const auto snapshot = m_connections;
    for (const auto& c : snapshot)
        if (c.change && connected(c.cookie))
            c.change(propertyName);
}

bool Connections::hasEventHandlers() const
{
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [](const Connection& c) { return bool(c.event); });
}

} // namespace platform::com
