#pragma once

#include "platform/com/Connections.h"
#include "platform/com/Control.h"
#include "platform/com/Dispatch.h"
#include "platform/forms/PropertyBag.h"

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace platform::forms {

class SitedControl;
class UserControl;

// How a user control makes one of the controls it sites inside its window:
// a library resolves the class it names (by programmatic identifier, say)
// to its creation and the identifier of its event interface.
struct ConstituentClass {
    std::function<com::Ref<com::Object>()> create;
    std::optional<com::Guid> eventInterface;
};

// The runtime's errors of control arrays.
namespace ControlArrayError {
constexpr int ElementMissing = 340;
constexpr int AlreadyLoaded = 360;
constexpr int DesignedElement = 362;
} // namespace ControlArrayError

// A control sited inside a user control's window (a constituent), alone or
// as an element of a control array. It is placed in the outer control's
// pixels, and its site gives it the outer control's ambient font and user
// mode, and as its host object the outer control's surface pointer
// (MousePointer, MouseIcon).
class Constituent final : public com::ClientSite {
public:
    // Events of the control: its number and arguments; the element's index
    // is handed by the array.
    using EventHandler = std::function<void(com::MemberId eventNumber, com::Arguments& args)>;

    // Sites a new control in the outer control's window, hidden until told:
    // it reads `settings` when given, else initialises itself.
    Constituent(UserControl& outer, const ConstituentClass& cls, const QString& name, int index,
                const PropertyBag* settings, EventHandler onEvent);
    ~Constituent();

    Constituent(const Constituent&) = delete;
    Constituent& operator=(const Constituent&) = delete;

    const QString& name() const { return m_name; }
    // The index within its array; -1 for a control outside one.
    int index() const { return m_index; }

    const com::Ref<com::Object>& object() const { return m_object; }
    QWidget* window() const { return m_window; }
    SitedControl* sited() const { return m_sited; }

    // Late-bound access; RuntimeError 438 for a control without a dispatch
    // interface.
    Variant get(com::MemberId id);
    void put(com::MemberId id, const Variant& value);
    void putRef(com::MemberId id, const Variant& value);
    Variant call(com::MemberId id, com::Arguments& args);

    // Place and size in the outer control's pixels; what is not given
    // stays. A value beyond the 16-bit range raises RuntimeError 6, a
    // negative width or height 380; the control stays where it was then.
    void move(double left, double top);
    void move(double left, double top, double width);
    void move(double left, double top, double width, double height);
    QRect geometry() const { return m_geometry; }

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);

    // Its stored settings as it would write them now.
    PropertyBag settings() const;

    // Whether one of its event handlers is running.
    bool isDispatching() const { return m_dispatching > 0; }

    // com::ClientSite
    com::Dispatch* hostObject() override;
    Variant ambientProperty(QStringView name) override;

private:
    void placeWindow();

    UserControl* m_outer;
    QString m_name;
    int m_index;
    com::Ref<com::Object> m_object;
    com::Ref<com::Dispatch> m_dispatch;
    com::Ref<com::ConnectionPoints> m_connections;
    com::Ref<com::Dispatch> m_hostObject;
    SitedControl* m_sited = nullptr;
    QPointer<QWidget> m_window;
    QRect m_geometry;
    bool m_visible = false;
    int m_eventCookie = 0;
    int m_dispatching = 0;
    EventHandler m_onEvent;
};

// A control array of constituents: the elements the design holds and those
// loaded at run time, by index. A loaded element starts as a copy of the
// lowest element's current settings, place and size, hidden.
class ConstituentArray {
public:
    using EventHandler = std::function<void(int index, com::MemberId eventNumber, com::Arguments& args)>;

    ConstituentArray(UserControl& outer, const QString& name, ConstituentClass cls);
    ~ConstituentArray();

    ConstituentArray(const ConstituentArray&) = delete;
    ConstituentArray& operator=(const ConstituentArray&) = delete;

    const QString& name() const { return m_name; }

    // An element of the design, with its stored settings (null: it
    // initialises itself) and its place and size in pixels.
    Constituent& design(int index, const PropertyBag* settings, const QRect& geometry, bool visible = true);

    // RuntimeError 360 for an index already loaded, 340 for a negative one.
    Constituent& load(int index);
    // The element leaves the array at once; one whose event handler is
    // running is destroyed after the outermost handler has returned.
    // RuntimeError 340 for an index not loaded, 362 for a designed element.
    void unload(int index);

    bool isLoaded(int index) const { return m_elements.count(index) != 0; }
    // RuntimeError 340 for an index not loaded.
    Constituent& operator[](int index) const;
    // The lowest and highest loaded index; -1 when none is.
    int lowerBound() const;
    int upperBound() const;
    int count() const { return static_cast<int>(m_elements.size()); }

    // Receives the events of every element with its index.
    EventHandler onEvent;

private:
    std::unique_ptr<Constituent> create(int index, const PropertyBag* settings);

    UserControl* m_outer;
    QString m_name;
    ConstituentClass m_class;
    std::map<int, std::unique_ptr<Constituent>> m_elements;
    std::map<int, bool> m_designed;
};

} // namespace platform::forms
