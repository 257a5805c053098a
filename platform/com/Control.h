#pragma once

#include "platform/com/Dispatch.h"
#include "platform/com/Object.h"
#include "platform/core/RuntimeError.h"

#include <QStringView>

class QWidget;

namespace platform::com {

// What a sited control may ask of its host (the container's site for it).
// The host keeps the site alive for as long as the control is sited on it.
class ClientSite {
public:
    // The host object (the form) the control is sited on, late-bound by name
    // (e.g. `MousePointer`, `MouseIcon`); nullptr when there is none.
    virtual Dispatch* hostObject() = 0;
    // An ambient property of the host by name ("Font", "UserMode", ...);
    // Empty when the host does not offer it.
    virtual Variant ambientProperty(QStringView name) = 0;
    // Unloads the form the control is sited on, once the host's running
    // event handlers have returned. A host that has no form to unload
    // raises error 438.
    virtual void unloadHost() { throw RuntimeError(RuntimeError::MemberNotSupported); }

protected:
    ~ClientSite() = default;
};

// A control: a component object with a window of its own that a host places
// on one of its windows. The object owns its window: the host may reparent
// it into its form, and when the form goes first Qt deletes the window while
// the object may still be referenced, so an implementation keeps the window
// in a QPointer and treats a vanished window as "not sited any more".
// Stored settings (InitProperties, ReadProperties, WriteProperties) are the
// forms runtime's business and live in platform/forms.
class Control : public virtual Object {
public:
    static constexpr Guid kInterfaceId = Guid::literal("{6F1B0005-5C2A-4E0B-9D1E-0A5C0E3B7A01}");

    // The control's window; nullptr once it has been destroyed.
    virtual QWidget* window() = 0;
    // Sites the control (nullptr unsites it).
    virtual void setClientSite(ClientSite* site) = 0;
};

} // namespace platform::com
