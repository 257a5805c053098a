/*
 * Implements the form that sites controls, and the extender through which each sited control and
 * the host talk. An Extender keeps its position in twips, and its size either in the
 * SitedControl's extent or in its own fields, converting to pixels for the window. The Form owns
 * its extenders in siting order, hands them stored settings keyed by lowercased name and index,
 * and writes the settings back in saveSettings. Unloading is deferred through DispatchScope until
 * handlers return. unloadNow then tears the extenders down in reverse order.
 */
#include "platform/forms/Form.h"

#include "platform/com/Creation.h"
#include "platform/com/MapDispatch.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/Menu.h"
#include "platform/forms/SitedControl.h"

#include <QCloseEvent>
#include <algorithm>

namespace platform::forms {

// The form as its controls see it: late-bound by name, offering the pointer
// properties and the scale mode. Puts after the form is gone do nothing.
class Form::HostObject final : public com::MapDispatch {
public:
    // The QPointer makes gets return 0, an empty image or scale mode 1 once the form is gone.
    explicit HostObject(Form& form) : MapDispatch(QStringLiteral("Form")), m_form(&form)
    {
        m_members.property(
            QStringLiteral("MousePointer"), 1, com::ValueType::Integer,
            [this] { return Variant(qint16(m_form ? m_form->mousePointer() : 0)); },
            [this](const Variant& v) {
                if (m_form)
                    m_form->setMousePointer(toInteger(v));
            });
        m_members.property(
            QStringLiteral("MouseIcon"), 2, com::ValueType::Picture,
            [this] { return Variant(m_form ? m_form->mouseIcon() : QImage()); },
            [this](const Variant& v) {
                if (m_form)
                    m_form->setMouseIcon(toPicture(v));
            });
        // Controls that place other controls of the form convert into it.
        m_members.property(
            QStringLiteral("ScaleMode"), 3, com::ValueType::Integer,
            [this] { return Variant(qint16(m_form ? m_form->scaleMode() : 1)); },
            [this](const Variant& v) {
                if (m_form)
                    m_form->setScaleMode(toInteger(v));
            });
    }

private:
    QPointer<Form> m_form;
};

// ---- Extender ---------------------------------------------------------------

Extender::Extender(Form& form, const QString& name, int index) : m_form(&form), m_name(name), m_index(index) {}

Extender::~Extender() = default;

double Extender::left() const
{
    return m_left;
}

double Extender::top() const
{
    return m_top;
}

// A sited control's size lives in its extent; other controls use the stored twips.
double Extender::width() const
{
    return m_sited ? m_sited->extentWidth() : m_width;
}

double Extender::height() const
{
    return m_sited ? m_sited->extentHeight() : m_height;
}

// Each setter passes the other three current values to move.
void Extender::setLeft(double twips)
{
    move(twips, m_top, width(), height());
}

void Extender::setTop(double twips)
{
    move(m_left, twips, width(), height());
}

void Extender::setWidth(double twips)
{
    move(m_left, m_top, twips, height());
}

void Extender::setHeight(double twips)
{
    move(m_left, m_top, width(), twips);
}

void Extender::move(double left, double top, double width, double height)
{
    // Pixels are checked before anything changes, so a place beyond the
    // pixel range leaves the control where it was.
    const int x = twipsToPixelsX(left);
    const int y = twipsToPixelsY(top);
    m_left = left;
    m_top = top;
    if (m_window)
        m_window->move(x, y);
    if (m_sited) {
        m_sited->setExtent(width, height);
    } else {
        // A negative twips size is stored as given but gives a window 0 pixels wide or high: width
        // -15 is kept as -15 and the window becomes 0 wide.
        const int w = qMax<int>(0, twipsToPixelsX(width));
        const int h = qMax<int>(0, twipsToPixelsY(height));
        m_width = width;
        m_height = height;
        if (m_window)
            m_window->resize(w, h);
    }
}

// Only the position is applied here; a sited control's size follows its extent.
void Extender::placeWindow()
{
    if (m_window)
        m_window->move(twipsToPixelsX(m_left), twipsToPixelsY(m_top));
}

// A visibility change alters the space that aligned controls take, so they are laid out again.
void Extender::setVisible(bool visible)
{
    m_visible = visible;
    if (m_window)
        m_window->setVisible(visible);
    if (m_form)
        m_form->arrangeAligned();
}

void Extender::setToolTipText(const QString& text)
{
    m_toolTipText = text;
    if (m_window)
        m_window->setToolTip(text);
}

void Extender::setAlign(int align)
{
    // The value is checked before it is stored, so an invalid one leaves the alignment unchanged.
    if (align < AlignNone || align > AlignRight)
        throw RuntimeError(RuntimeError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_align = align;
    if (m_form)
        m_form->arrangeAligned();
}

// Returns false without connection points or when the connection yields cookie 0. Cookies are kept
// so unloadNow can disconnect them, and each handler runs inside a DispatchScope.
bool Extender::onEvent(const com::Guid& eventInterface, com::EventHandler handler)
{
    if (!m_connections)
        return false;
    const int cookie =
        m_connections->connectEvents(eventInterface, [handler = std::move(handler)](com::MemberId n, com::Arguments& a) {
            DispatchScope scope;
            handler(n, a);
        });
    if (cookie == 0)
        return false;
    m_cookies.push_back(cookie);
    return true;
}

Variant Extender::get(com::MemberId id)
{
    if (!m_dispatch)
        com::raiseMemberNotFound(id);
    return m_dispatch->get(id);
}

void Extender::put(com::MemberId id, const Variant& value)
{
    if (!m_dispatch)
        com::raiseMemberNotFound(id);
    m_dispatch->put(id, value);
}

void Extender::putRef(com::MemberId id, const Variant& value)
{
    if (!m_dispatch)
        com::raiseMemberNotFound(id);
    m_dispatch->putRef(id, value);
}

// Null once the form is gone.
com::Dispatch* Extender::hostObject()
{
    return m_form ? m_form->hostObject() : nullptr;
}

// Names are compared case-insensitively; DisplayName is formed as the name alone or as
// name(index).
Variant Extender::ambientProperty(QStringView name)
{
    if (!m_form)
        return {};
    if (name.compare(u"Font", Qt::CaseInsensitive) == 0)
        return Variant(m_form->ambientFont());
    if (name.compare(u"UserMode", Qt::CaseInsensitive) == 0)
        return Variant(m_form->userMode());
    if (name.compare(u"DisplayName", Qt::CaseInsensitive) == 0)
        return Variant(m_index < 0 ? m_name : QStringLiteral("%1(%2)").arg(m_name).arg(m_index));
    return {};
}

// Raises 438 once the form is gone; otherwise the unload is deferred like any other.
void Extender::unloadHost()
{
    if (!m_form)
        throw RuntimeError(RuntimeError::MemberNotSupported);
    m_form->unload();
}

// ---- Form -------------------------------------------------------------------

Form::Form(QWidget* parent) : PartSurface(parent), m_ambientFont(font())
{
    m_hostObject = com::adopt<com::Dispatch>(new HostObject(*this));
}

// Runs the teardown directly, not deferred; it does nothing if the form has already been unloaded.
Form::~Form()
{
    unloadNow();
}

void Form::setMousePointer(int pointer)
{
    surfacePointer().setKind(pointer);
    applyPointer();
}

void Form::setMouseIcon(const QImage& icon)
{
    surfacePointer().setIcon(icon);
    applyPointer();
}

void Form::applyPointer()
{
    showPointerOf(nullptr);
}

// "Text1" with index 3 gives "text1(3)"; index -1 gives "text1", matching the case-insensitive
// control lookup.
QString Form::settingsKey(const QString& name, int index)
{
    return index < 0 ? name.toLower() : QStringLiteral("%1(%2)").arg(name.toLower()).arg(index);
}

void Form::setStoredSettings(const QString& name, int index, const PropertyBag& bag)
{
    m_storedSettings.insert(settingsKey(name, index), bag);
}

const PropertyBag* Form::storedSettings(const QString& name, int index) const
{
    const auto it = m_storedSettings.constFind(settingsKey(name, index));
    // The pointer into the hash stays valid only until m_storedSettings changes.
    return it == m_storedSettings.constEnd() ? nullptr : &it.value();
}

// Only sited controls are saved; the extent goes in first, and each bag replaces any earlier one
// under the same key.
void Form::saveSettings()
{
    for (Extender* ext : m_extenders) {
        if (!ext->m_sited)
            continue;
        PropertyBag bag;
        bag.setExtent(ext->width(), ext->height());
        ext->m_sited->runWriteProperties(bag);
        m_storedSettings.insert(settingsKey(ext->m_name, ext->m_index), bag);
    }
}

Extender* Form::createControl(const com::RegistrationStore& store, const com::Guid& classId, const QString& name,
                              int index, Extender* container)
{
    return siteControl(com::createInstance(store, classId), name, index, container);
}

Extender* Form::createControl(const com::RegistrationStore& store, const QString& programmaticId,
                              const QString& name, int index, Extender* container)
{
    return siteControl(com::createInstance(store, programmaticId), name, index, container);
}

Extender* Form::addExtender(const QString& name, int index)
{
    // A name and index already in use raise 380. Extenders are plain pointers the form deletes in
    // unloadNow.
    if (control(name, index))
        throw RuntimeError(RuntimeError::InvalidPropertyValue,
                           QStringLiteral("A control named %1 is already on the form").arg(name));
    auto* ext = new Extender(*this, name, index);
    m_extenders.push_back(ext);
    return ext;
}

Extender* Form::siteControl(const com::Ref<com::Object>& object, const QString& name, int index,
                            Extender* container)
{
    // The check comes before addExtender, so a non-control adds no extender.
    const auto control = object.query<com::Control>();
    if (!control || !control->window())
        throw RuntimeError(RuntimeError::TypeMismatch, QStringLiteral("The object is not a control"));
    Extender* ext = addExtender(name, index);
    ext->m_object = object;
    ext->m_dispatch = object.query<com::Dispatch>();
    ext->m_connections = object.query<com::ConnectionPoints>();
    ext->m_sited = static_cast<SitedControl*>(object->queryInterface(SitedControl::kInterfaceId));
    ext->m_window = control->window();
    ext->m_container = container;

    QWidget* parentWindow = this;
    // A container with a window of its own becomes the parent and is told of the contained
    // control; otherwise the form is the parent.
    if (container && container->m_sited && container->m_sited->containerWindow()) {
        parentWindow = container->m_sited->containerWindow();
        container->m_sited->addContained(ext);
    }
    ext->m_window->setParent(parentWindow);
    // The mark makes a container control's termination stop at this window.
    markHostSited(*ext->m_window);
    control->setClientSite(ext);
    if (ext->m_connections) {
        // Names of changed properties are collected in m_changedProperties, and the cookie is kept
        // for disconnection.
        ext->m_cookies.push_back(ext->m_connections->connectPropertyChanges(
            [this](const QString& property) { m_changedProperties << property; }));
    }

    if (ext->m_sited) {
        const PropertyBag* bag = storedSettings(name, index);
        if (bag) {
            ext->m_sited->runReadProperties(*bag);
            if (const auto extent = bag->extent())
                ext->m_sited->setExtent(extent->width(), extent->height());
        } else {
            ext->m_sited->runInitProperties();
        }
    }
    // Settings are read before the window is placed and shown, so the control can size itself
    // first.
    ext->placeWindow();
    ext->m_window->setVisible(ext->m_visible);
    return ext;
}

Extender* Form::siteWidget(QWidget* widget, const QString& name, int index, Extender* container)
{
    Extender* ext = addExtender(name, index);
    ext->m_window = widget;
    ext->m_container = container;
    QWidget* parentWindow = this;
    if (container && container->m_sited && container->m_sited->containerWindow()) {
        parentWindow = container->m_sited->containerWindow();
        container->m_sited->addContained(ext);
    }
    widget->setParent(parentWindow);
    markHostSited(*widget);
    // A plain widget's current place and size are read back, in pixels, into twips; it is shown at
    // once.
    ext->m_width = pixelsToTwipsX(widget->width());
    ext->m_height = pixelsToTwipsY(widget->height());
    ext->m_left = pixelsToTwipsX(widget->x());
    ext->m_top = pixelsToTwipsY(widget->y());
    widget->setVisible(true);
    return ext;
}

Menu* Form::addMenu(const QString& name, const QString& caption)
{
    m_menus.push_back(com::adopt(new Menu(name, caption)));
    return m_menus.back().get();
}

// A linear search that matches the name case-insensitively and the index exactly.
Extender* Form::control(const QString& name, int index) const
{
    for (Extender* ext : m_extenders)
        if (ext->m_index == index && ext->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return ext;
    return nullptr;
}

std::vector<Extender*> Form::controls() const
{
    return m_extenders;
}

com::Dispatch* Form::hostObject()
{
    return m_hostObject.get();
}

// Walks the controls in siting order and shrinks a free rectangle, skipping unaligned, hidden,
// windowless and contained ones. On a 400x300 form, a top bar 30 high goes to 0,0 with width 400
// and top becomes 30; a left control 80 wide then goes to 0,30 with height 270 and left becomes
// 80.
void Form::arrangeAligned()
{
    int left = 0;
    int top = 0;
    int right = width();
    int bottom = height();
    for (Extender* ext : m_extenders) {
        if (ext->m_align == Extender::AlignNone || !ext->m_visible || !ext->m_window || ext->m_container)
            continue;
        // The window size is read before the move; it supplies the height of a top or bottom
        // control and the width of a left or right one.
        const int w = ext->m_window->width();
        const int h = ext->m_window->height();
        switch (ext->m_align) {
        case Extender::AlignTop:
            ext->move(pixelsToTwipsX(left), pixelsToTwipsY(top), pixelsToTwipsX(right - left), ext->height());
            top += h;
            break;
        case Extender::AlignBottom:
            // Bottom and right controls take their space first and are placed at the new edge.
            bottom -= h;
            ext->move(pixelsToTwipsX(left), pixelsToTwipsY(bottom), pixelsToTwipsX(right - left), ext->height());
            break;
        case Extender::AlignLeft:
            ext->move(pixelsToTwipsX(left), pixelsToTwipsY(top), ext->width(), pixelsToTwipsY(bottom - top));
            left += w;
            break;
        case Extender::AlignRight:
            right -= w;
            ext->move(pixelsToTwipsX(right), pixelsToTwipsY(top), ext->width(), pixelsToTwipsY(bottom - top));
            break;
        default: break;
        }
    }
}

void Form::resizeEvent(QResizeEvent* event)
{
    PartSurface::resizeEvent(event);
    arrangeAligned();
}

void Form::closeEvent(QCloseEvent* event)
{
    // The close is accepted and the teardown is deferred through unload.
    event->accept();
    unload();
}

void Form::unload()
{
    // Repeated calls, and calls after the teardown, do nothing.
    if (m_unloaded || m_unloadPending)
        return;
    m_unloadPending = true;
    hide();
    // The QPointer skips the teardown for a form deleted in the meantime.
    DispatchScope::whenHandlersReturn([form = QPointer<Form>(this)] {
        if (form)
            form->unloadNow();
    });
}

void Form::unloadNow()
{
    if (m_unloaded)
        return;
    // The flag is set first, so a nested call made from onUnload returns early.
    m_unloaded = true;
    m_unloadPending = false;
    // onUnload runs while the controls still exist.
    if (onUnload)
        onUnload();
    for (const auto& menu : m_menus)
        menu->end();
    // Later controls may sit inside earlier ones; they go first.
    while (!m_extenders.empty()) {
        // For each extender: its events are disconnected, it leaves its container, the control
        // terminates, its site is cleared and the extender is deleted.
        Extender* ext = m_extenders.back();
        m_extenders.pop_back();
        if (ext->m_connections)
            for (int cookie : ext->m_cookies)
                ext->m_connections->disconnect(cookie);
        if (ext->m_container && ext->m_container->m_sited)
            ext->m_container->m_sited->removeContained(ext);
        if (ext->m_sited)
            ext->m_sited->runTerminate();
        if (auto control = ext->m_object.query<com::Control>())
            control->setClientSite(nullptr);
        delete ext;
    }
    hide();
    // The signal is emitted only after every control has gone.
    emit unloaded();
}

} // namespace platform::forms
