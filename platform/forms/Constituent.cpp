/*
 * Sites controls inside a user control's window and groups them into control arrays. A Constituent
 * creates its object through the class and requires a control with a window. It reparents that
 * window, hidden, onto the outer control's surface and makes itself the client site. It then hooks
 * the control's events and either reads stored settings or lets the control initialise itself.
 * Late-bound calls pass straight to the control's dispatch interface. ConstituentArray keeps its
 * elements in a map ordered by index and builds each one through create, so the element's events
 * reach onEvent together with its index. The array also remembers which indices the design
 * created, so that unload can refuse them.
 */
#include "platform/forms/Constituent.h"

#include "platform/com/MapDispatch.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/SitedControl.h"
#include "platform/forms/UserControl.h"

namespace platform::forms {

namespace {

// Counts a running handler for as long as it runs, also when it raises.
class DispatchCount {
public:
    // The count goes up here and down in the destructor, so m_dispatching is balanced even when
    // the handler throws; isDispatching and unload rely on this. Copying is deleted so that one
    // construction matches exactly one destruction.
    explicit DispatchCount(int& count) : m_count(count) { ++m_count; }
    ~DispatchCount() { --m_count; }
    DispatchCount(const DispatchCount&) = delete;
    DispatchCount& operator=(const DispatchCount&) = delete;

private:
    // Refers to the element's own counter, so an instance may live only inside the event callback
    // of that element.
    int& m_count;
};

// Because it is noreturn, callers can use it in an if without an else. For index -1 the message
// reads "Control array element '-1' doesn't exist".
[[noreturn]] void raiseElementMissing(int index)
{
    throw RuntimeError(ControlArrayError::ElementMissing,
                       QStringLiteral("Control array element '%1' doesn't exist").arg(index));
}

// The outer control as its constituents reach it late-bound: the pointer of
// its surface, which a hovered constituent sets as it would a form's.
class OuterControlObject final : public com::MapDispatch {
public:
    // Member ids 1 and 2 are forwarded to the outer control through a plain pointer to it.
    explicit OuterControlObject(UserControl& outer) : MapDispatch(QStringLiteral("UserControl")), m_outer(&outer)
    {
        // The getter narrows to 16 bits to match the declared Integer type, and the setter
        // converts through toInteger.
        m_members.property(
            QStringLiteral("MousePointer"), 1, com::ValueType::Integer,
            [this] { return Variant(qint16(m_outer->mousePointer())); },
            [this](const Variant& v) { m_outer->setMousePointer(toInteger(v)); });
        m_members.property(
            QStringLiteral("MouseIcon"), 2, com::ValueType::Picture, [this] { return Variant(m_outer->mouseIcon()); },
            [this](const Variant& v) { m_outer->setMouseIcon(toPicture(v)); });
    }

private:
    UserControl* m_outer;
};

} // namespace

// ---- Constituent --------------------------------------------------------------

Constituent::Constituent(UserControl& outer, const ConstituentClass& cls, const QString& name, int index,
                         const PropertyBag* settings, EventHandler onEvent)
    : m_outer(&outer), m_name(name), m_index(index), m_onEvent(std::move(onEvent))
{
    // A class without a create function yields an empty reference, which fails the control check
    // on the next line and raises TypeMismatch.
    m_object = cls.create ? cls.create() : com::Ref<com::Object>();
    const auto control = m_object.query<com::Control>();
    // The throw comes before anything is reparented, hooked or sited, so a failed construction
    // leaves nothing to undo.
    if (!control || !control->window())
        throw RuntimeError(RuntimeError::TypeMismatch, QStringLiteral("The object is not a control"));
    m_dispatch = m_object.query<com::Dispatch>();
    m_connections = m_object.query<com::ConnectionPoints>();
    // This is null for a control that does not offer the interface; such a control gets no
    // property persistence, and its size is taken from its window.
    m_sited = static_cast<SitedControl*>(m_object->queryInterface(SitedControl::kInterfaceId));
    m_window = control->window();
    m_window->hide();
    m_window->setParent(outer.surface());
    // The site is set before the settings are read or initialised, so the control can already ask
    // for ambient properties and the host object while it does so.
    control->setClientSite(this);

    if (m_connections && cls.eventInterface) {
        // The cookie is kept so that the destructor can disconnect. No hook is made without
        // connection points or without an event interface in the class.
        m_eventCookie = m_connections->connectEvents(*cls.eventInterface, [this](com::MemberId n, com::Arguments& a) {
            // The outer control's handler: not once the outer control's
            // termination has begun.
            if (terminationBegun(m_window))
                return;
            // The termination check comes first; after it the running count and a DispatchScope
            // cover the handler, so work deferred inside it waits until it returns.
            DispatchCount running(m_dispatching);
            DispatchScope scope;
            if (m_onEvent)
                m_onEvent(n, a);
        });
    }

    // With settings the control reads its properties, then the stored extent is applied. Without
    // settings it runs its InitProperties instead.
    if (m_sited) {
        if (settings) {
            m_sited->runReadProperties(*settings);
            if (const auto extent = settings->extent())
                m_sited->setExtent(extent->width(), extent->height());
        } else {
            m_sited->runInitProperties();
        }
    }
    // The origin is reset to 0,0; placeWindow then takes the size from the extent or from the
    // window.
    m_geometry = QRect(0, 0, 0, 0);
    placeWindow();
}

// Teardown runs in this order: events are disconnected first, so no handler runs during Terminate;
// then the control terminates, then its site is cleared, then its window is hidden.
Constituent::~Constituent()
{
    if (m_connections && m_eventCookie)
        m_connections->disconnect(m_eventCookie);
    if (m_sited)
        m_sited->runTerminate();
    if (const auto control = m_object.query<com::Control>())
        control->setClientSite(nullptr);
    if (m_window)
        m_window->hide();
}

// This and the three calls below forward to the control's dispatch interface. Without one, they
// raise member-not-found for the id.
Variant Constituent::get(com::MemberId id)
{
    if (!m_dispatch)
        com::raiseMemberNotFound(id);
    return m_dispatch->get(id);
}

void Constituent::put(com::MemberId id, const Variant& value)
{
    if (!m_dispatch)
        com::raiseMemberNotFound(id);
    m_dispatch->put(id, value);
}

void Constituent::putRef(com::MemberId id, const Variant& value)
{
    if (!m_dispatch)
        com::raiseMemberNotFound(id);
    m_dispatch->putRef(id, value);
}

Variant Constituent::call(com::MemberId id, com::Arguments& args)
{
    if (!m_dispatch)
        com::raiseMemberNotFound(id);
    return m_dispatch->call(id, args);
}

// The current size is kept: with geometry 10,20 and size 100x30, move(50,60) becomes
// move(50,60,100,30).
void Constituent::move(double left, double top)
{
    const QRect now = geometry();
    move(left, top, now.width(), now.height());
}

void Constituent::move(double left, double top, double width)
{
    move(left, top, width, geometry().height());
}

// toInt16 raises for out-of-range values, and the negative check follows. Both happen before any
// state changes, so a failed move leaves the place and size as they were.
void Constituent::move(double left, double top, double width, double height)
{
    // Everything is checked before anything changes.
    const qint16 x = toInt16(left);
    const qint16 y = toInt16(top);
    const qint16 w = toInt16(width);
    const qint16 h = toInt16(height);
    if (w < 0 || h < 0)
        throw RuntimeError(RuntimeError::InvalidPropertyValue);
    // The window is placed both before and after the resize. The second placeWindow rereads the
    // size the control kept: a fixed-height control asked for h=50 may keep 21, and 21 is what
    // ends up in geometry.
    m_geometry.moveTo(x, y);
    placeWindow();
    if (m_sited)
        m_sited->setExtent(pixelsToTwipsX(w), pixelsToTwipsY(h));
    else if (m_window)
        m_window->resize(w, h);
    placeWindow();
}

// The size comes from the twips extent converted to pixels, or from the window itself; the
// position always comes from m_geometry.
void Constituent::placeWindow()
{
    // The control may have sized itself in its Resize (a fixed height).
    if (m_sited)
        m_geometry.setSize(QSize(twipsToPixelsX(m_sited->extentWidth()), twipsToPixelsY(m_sited->extentHeight())));
    else if (m_window)
        m_geometry.setSize(m_window->size());
    if (m_window)
        m_window->move(m_geometry.topLeft());
}

// The flag is stored even without a window, so isVisible reports the last request.
void Constituent::setVisible(bool visible)
{
    m_visible = visible;
    if (m_window)
        m_window->setVisible(visible);
}

// The extent goes in first and WriteProperties adds to the same bag. A control that is not sited
// gives an empty bag; load copies this bag into a new element.
PropertyBag Constituent::settings() const
{
    PropertyBag bag;
    if (m_sited) {
        bag.setExtent(m_sited->extentWidth(), m_sited->extentHeight());
        m_sited->runWriteProperties(bag);
    }
    return bag;
}

// The object is created on first use and cached; the returned raw pointer is owned by
// m_hostObject.
com::Dispatch* Constituent::hostObject()
{
    if (!m_hostObject)
        m_hostObject = com::adopt<com::Dispatch>(new OuterControlObject(*m_outer));
    return m_hostObject.get();
}

// Names are compared case-insensitively. DisplayName gives "Text1" for index -1 and "Text1(2)" for
// index 2; any other name yields an empty Variant.
Variant Constituent::ambientProperty(QStringView name)
{
    if (name.compare(u"Font", Qt::CaseInsensitive) == 0)
        return Variant(m_outer->ambientFont());
    if (name.compare(u"UserMode", Qt::CaseInsensitive) == 0)
        return Variant(m_outer->ambientUserMode());
    if (name.compare(u"DisplayName", Qt::CaseInsensitive) == 0)
        return Variant(m_index < 0 ? m_name : QStringLiteral("%1(%2)").arg(m_name).arg(m_index));
    return {};
}

// ---- ConstituentArray -----------------------------------------------------------

ConstituentArray::ConstituentArray(UserControl& outer, const QString& name, ConstituentClass cls)
    : m_outer(&outer), m_name(name), m_class(std::move(cls))
{
}

ConstituentArray::~ConstituentArray() = default;

// onEvent is tested when each event fires, so it may be assigned after elements exist.
std::unique_ptr<Constituent> ConstituentArray::create(int index, const PropertyBag* settings)
{
    return std::make_unique<Constituent>(*m_outer, m_class, m_name, index, settings,
                                         [this, index](com::MemberId n, com::Arguments& args) {
                                             if (onEvent)
                                                 onEvent(index, n, args);
                                         });
}

// The element is created and moved before m_designed is set. If either step throws, the unique_ptr
// destroys the element and neither map records the index.
Constituent& ConstituentArray::design(int index, const PropertyBag* settings, const QRect& geometry, bool visible)
{
    if (index < 0)
        raiseElementMissing(index);
    if (isLoaded(index))
        throw RuntimeError(ControlArrayError::AlreadyLoaded, QStringLiteral("Object already loaded"));
    auto element = create(index, settings);
    element->move(geometry.left(), geometry.top(), geometry.width(), geometry.height());
    element->setVisible(visible);
    m_designed[index] = true;
    return *m_elements.emplace(index, std::move(element)).first->second;
}

// An element loaded into an empty array initialises itself. Otherwise it copies the lowest index's
// current settings, place and size. It stays hidden either way, since the constructor hides it and
// nothing shows it here.
Constituent& ConstituentArray::load(int index)
{
    if (index < 0)
        raiseElementMissing(index);
    if (isLoaded(index))
        throw RuntimeError(ControlArrayError::AlreadyLoaded, QStringLiteral("Object already loaded"));
    std::unique_ptr<Constituent> element;
    if (m_elements.empty()) {
        element = create(index, nullptr);
    } else {
        // A new element is a copy of the first one as it is now.
        const Constituent& first = *m_elements.begin()->second;
        const PropertyBag settings = first.settings();
        element = create(index, &settings);
        const QRect place = first.geometry();
        element->move(place.left(), place.top(), place.width(), place.height());
    }
    return *m_elements.emplace(index, std::move(element)).first->second;
}

void ConstituentArray::unload(int index)
{
    const auto it = m_elements.find(index);
    if (it == m_elements.end())
        raiseElementMissing(index);
    if (m_designed.count(index))
        throw RuntimeError(ControlArrayError::DesignedElement,
                           QStringLiteral("Can't unload controls created at design time"));
    // The element is moved into a shared_ptr and erased from the map, so the index is free at once
    // and may be loaded again. If no handler is running, the element is destroyed when this
    // function returns; otherwise the captured copy keeps it alive until the deferred work has
    // run.
    std::shared_ptr<Constituent> element(std::move(it->second));
    m_elements.erase(it);
    element->setVisible(false);
    if (element->isDispatching())
        DispatchScope::whenHandlersReturn([element] {});
}

// A const method returns a mutable element because the map holds owning pointers.
Constituent& ConstituentArray::operator[](int index) const
{
    const auto it = m_elements.find(index);
    if (it == m_elements.end())
        raiseElementMissing(index);
    return *it->second;
}

// The map is ordered, so begin and rbegin give the bounds: loaded indices 0, 3 and 7 give 0 and 7
// with a count of 3.
int ConstituentArray::lowerBound() const
{
    return m_elements.empty() ? -1 : m_elements.begin()->first;
}

int ConstituentArray::upperBound() const
{
    return m_elements.empty() ? -1 : m_elements.rbegin()->first;
}

} // namespace platform::forms
