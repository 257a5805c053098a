/*
 * Keeps a list of sink connections, each under a cookie taken from a rising counter. Each
 * connection holds either an event handler for the single event interface or a property change
 * handler. A raise copies the matching handlers first, then calls each one only while its cookie
 * is still connected, so handlers may connect or disconnect during a raise.
 */
#include "platform/com/Connections.h"

#include <QVarLengthArray>

#include <algorithm>

namespace platform::com {

Connections::Connections(std::optional<Guid> eventInterface) : m_eventInterface(eventInterface) {}

int Connections::connectEvents(const Guid& eventInterface, EventHandler handler)
{
    // Connects nothing and returns 0 when there is no event interface, the interface differs, or
    // the handler is empty.
    if (!m_eventInterface || *m_eventInterface != eventInterface || !handler)
        return 0;
    const int cookie = m_nextCookie++;
    m_connections.push_back({cookie, std::make_shared<const EventHandler>(std::move(handler)), {}});
    return cookie;
}

int Connections::connectPropertyChanges(PropertyChangeHandler handler)
{
    if (!handler)
        return 0;
    const int cookie = m_nextCookie++;
    m_connections.push_back({cookie, {}, std::make_shared<const PropertyChangeHandler>(std::move(handler))});
    return cookie;
}

void Connections::disconnect(int cookie)
{
    // Removes every connection with this cookie; an unknown cookie changes nothing.
    std::erase_if(m_connections, [cookie](const Connection& c) { return c.cookie == cookie; });
}

bool Connections::connected(int cookie) const
{
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [cookie](const Connection& c) { return c.cookie == cookie; });
}

namespace {

// The handlers connected when a raise starts: a handler may change the
// connections while it runs. Most objects have one or two sinks.
template <typename Handler> using Snapshot = QVarLengthArray<std::pair<int, std::shared_ptr<const Handler>>, 4>;

} // namespace

void Connections::raiseEvent(MemberId number, Arguments& args)
{
    Snapshot<EventHandler> snapshot;
    for (const auto& c : m_connections)
        if (c.event)
            snapshot.append({c.cookie, c.event});
    // A handler disconnected by an earlier one in the same raise is skipped. One connected during
    // the raise waits for the next raise. The shared_ptr copy keeps a handler alive even if it
    // disconnects itself.
    for (const auto& [cookie, handler] : snapshot)
        if (connected(cookie))
            (*handler)(number, args);
}

void Connections::raiseEvent(MemberId number)
{
    Arguments none;
    raiseEvent(number, none);
}

void Connections::propertyChanged(const QString& propertyName)
{
    Snapshot<PropertyChangeHandler> snapshot;
    for (const auto& c : m_connections)
        if (c.change)
            snapshot.append({c.cookie, c.change});
    for (const auto& [cookie, handler] : snapshot)
        if (connected(cookie))
            (*handler)(propertyName);
}

bool Connections::hasEventHandlers() const
{
    return std::any_of(m_connections.begin(), m_connections.end(),
                       [](const Connection& c) { return bool(c.event); });
}

} // namespace platform::com
