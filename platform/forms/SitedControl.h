#pragma once

#include "platform/com/Object.h"

class QWidget;

namespace platform {
class PropertyBag;
}

namespace platform::forms {

class Extender;

// What a host form drives on a control beyond the component layer's
// Control: its stored settings, its extent in twips, its end, and, for a
// container, the host controls placed inside it.
class SitedControl : public virtual com::Object {
public:
    static constexpr com::Guid kInterfaceId = com::Guid::literal("{6F1B0101-5C2A-4E0B-9D1E-0A5C0E3B7A01}");

    // A new instance: the control sets its initial values.
    virtual void runInitProperties() = 0;
    // An instance with stored settings: the control reads them.
    virtual void runReadProperties(const PropertyBag& bag) = 0;
    // The host saves the instance: the control writes what differs from the
    // defaults.
    virtual void runWriteProperties(PropertyBag& bag) = 0;
    // The host is done with the control; runs once.
    virtual void runTerminate() = 0;

    // The size the host gives the control, in twips. A size equal to the
    // current one changes nothing; any other runs the control's Resize at
    // once, also from inside a Resize.
    virtual void setExtent(double widthTwips, double heightTwips) = 0;
    virtual double extentWidth() const = 0;
    virtual double extentHeight() const = 0;

    // The window the host places contained controls in; null when the
    // control is no container.
    virtual QWidget* containerWindow() = 0;
    virtual void addContained(Extender* extender) = 0;
    virtual void removeContained(Extender* extender) = 0;

protected:
    ~SitedControl() override = default;
};

} // namespace platform::forms
