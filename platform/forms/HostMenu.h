#pragma once

#include "platform/com/Object.h"
#include "platform/services/Services.h"

#include <vector>

namespace platform::forms {

// A menu of a host form as a control sees it once the host has handed it
// over as an object: the items a popup shows, and the Click of the item the
// user chose, which the host handles. Controls find it with queryInterface,
// since the host and the control may live in different binaries.
class HostMenu : public virtual com::Object {
public:
    static constexpr com::Guid kInterfaceId = com::Guid::literal("{6F1B0102-5C2A-4E0B-9D1E-0A5C0E3B7A01}");

    // False once the form that made the menu has been unloaded.
    virtual bool isAlive() const = 0;
    // The menu's items (its submenus), in order.
    virtual std::vector<MenuEntry> entries() const = 0;
    // Raises the Click of the item reached by the indexes, as an event
    // handler of the host's form.
    virtual void clickEntry(const std::vector<int>& path) = 0;

protected:
    ~HostMenu() override = default;
};

} // namespace platform::forms
