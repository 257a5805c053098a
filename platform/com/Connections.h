#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/Object.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::com {

// A host's handler of a control's events: the event number (its member
// identifier in the event interface, 1, 2, 3 ... in declaration order) and
// the event's arguments. An argument the event declares by reference may be
// changed by the handler; the control sees the change when the raise returns.
using EventHandler = std::function<void(MemberId eventNumber, Arguments& args)>;

// A host's property-change sink: told the property's name (as the type
// library spells it) after every put that the property's class notifies.
using PropertyChangeHandler = std::function<void(const QString& propertyName)>;

// The connection points of an object: its event interface and its
// property-change notifications.
class ConnectionPoints : public virtual Object {
public:
    static constexpr Guid kInterfaceId = Guid::literal("{6F1B0003-5C2A-4E0B-9D1E-0A5C0E3B7A01}");

    // Connects a handler to the event interface `eventInterface` (the
    // class's `__C`); returns a cookie for disconnect(), or 0 when the object
    // has no event interface of that identifier.
    virtual int connectEvents(const Guid& eventInterface, EventHandler handler) = 0;
    virtual int connectPropertyChanges(PropertyChangeHandler handler) = 0;
    virtual void disconnect(int cookie) = 0;
};

// The usual implementation, for an object to derive from:
//
//   class MyControl : public Dispatch, public Connections { ... };
//   MyControl() : Connections(kEventInterfaceId) {}
//   ...raiseEvent(1);  propertyChanged(u"Caption"_s);
//
// Handlers run in the order they were connected. A handler may connect or
// disconnect handlers while an event is being raised; one disconnected
// during a raise is not called any more.
class Connections : public ConnectionPoints {
public:
    // `eventInterface` is the identifier of the class's event interface, or
    // nothing for a class without events.
    explicit Connections(std::optional<Guid> eventInterface = std::nullopt);

    int connectEvents(const Guid& eventInterface, EventHandler handler) override;
    int connectPropertyChanges(PropertyChangeHandler handler) override;
    void disconnect(int cookie) override;

    // Raises event `number` with `args`; by-reference arguments come back
    // changed as the handlers left them.
    void raiseEvent(MemberId number, Arguments& args);
    void raiseEvent(MemberId number);
    // Notifies every property-change sink.
    void propertyChanged(const QString& propertyName);

    bool hasEventHandlers() const;

private:
    // Shared, so that a raise keeps the handlers it calls alive while one of
    // them disconnects, without copying them on every raise.
    struct Connection {
        int cookie = 0;
        std::shared_ptr<const EventHandler> event;
        std::shared_ptr<const PropertyChangeHandler> change;
    };
    std::optional<Guid> m_eventInterface;
    std::vector<Connection> m_connections;
    int m_nextCookie = 1;

    bool connected(int cookie) const;
};

} // namespace platform::com
