/*
 * Connects a user control to its own window. ControlWindow passes paint, show, key and focus
 * events to the control's virtual hooks, and UserControl answers the component layer's interfaces,
 * sizes its window in pixels from an extent in twips and runs most host-driven steps inside a
 * DispatchScope. The window keeps a plain back-pointer to the control, and the control keeps
 * guarded pointers to the window and its optional frame. Termination is marked by both
 * runTerminate and the destructor; from then on, events reach the host only while terminate()
 * itself runs.
 */
#include "platform/forms/UserControl.h"

#include "platform/core/RuntimeError.h"
#include "platform/core/Units.h"
#include "platform/core/VariantConvert.h"
#include "platform/core/Windows1252.h"
#include "platform/forms/EventDispatch.h"
#include "platform/forms/Form.h"
#include "platform/forms/HostMenu.h"
#include "platform/forms/InnerPart.h"
#include "platform/forms/KeyCodes.h"
#include "platform/forms/WindowFrame.h"
#include "platform/services/Services.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <algorithm>

namespace platform::forms {

ControlWindow::ControlWindow(UserControl& control) : m_control(&control) {}

void ControlWindow::paintSurface(gdi::DeviceContext& dc)
{
    // The destructor clears m_control, so a window that outlives its control draws nothing of the
    // control's own.
    if (m_control)
        m_control->paint(dc);
}

void ControlWindow::showEvent(QShowEvent* event)
{
    PartSurface::showEvent(event);
    // Show is not raised once termination has begun, even when the host still shows the window.
    if (m_control && !m_control->m_terminated) {
        DispatchScope scope;
        m_control->show();
    }
}

void ControlWindow::keyPressEvent(QKeyEvent* event)
{
    // A control that cannot take the focus leaves the key to the surface's own handling.
    if (!m_control || !m_control->m_canGetFocus)
        return PartSurface::keyPressEvent(event);
    event->accept();
    // Not const because keyDown takes it by reference; a handler may change it.
    qint16 keyCode = static_cast<qint16>(keyCodeOf(event->key()));
    const auto shift = static_cast<qint16>(shiftOf(event->modifiers()));
    // A handler may release the control, which deletes this window later or clears m_control, so
    // both are checked after every handler before members are touched again.
    QPointer<ControlWindow> self(this);
    runEventHandler(this, [&] { m_control->keyDown(keyCode, shift); });
    if (!self || !m_control)
        return;
    // One KeyPress per character the key produced, in the runtime's 8-bit
    // code; keys that produce none (arrows, F-keys) raise only KeyDown.
    const QByteArray characters = windows1252::encode(event->text());
    // For example, a key that produces é gives the single byte 0xE9 and so one KeyPress with
    // keyAscii 233.
    for (char c : characters) {
        qint16 keyAscii = static_cast<quint8>(c);
        runEventHandler(this, [&] { m_control->keyPress(keyAscii); });
        if (!self || !m_control)
            return;
    }
}

void ControlWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_control || !m_control->m_canGetFocus)
        return PartSurface::keyReleaseEvent(event);
    event->accept();
    qint16 keyCode = static_cast<qint16>(keyCodeOf(event->key()));
    const auto shift = static_cast<qint16>(shiftOf(event->modifiers()));
    runEventHandler(this, [&] { m_control->keyUp(keyCode, shift); });
}

namespace {
// A popup menu or another window taking over is no move of the focus
// within the form.
bool movesFocus(const QFocusEvent& event)
{
    return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}
} // namespace

void ControlWindow::focusInEvent(QFocusEvent* event)
{
    PartSurface::focusInEvent(event);
    // GotFocus and LostFocus fire only for a control that can take the focus, and only when the
    // focus moves within the form.
    if (m_control && m_control->m_canGetFocus && movesFocus(*event))
        runEventHandler(this, [this] { m_control->gotFocus(); });
}

void ControlWindow::focusOutEvent(QFocusEvent* event)
{
    PartSurface::focusOutEvent(event);
    if (m_control && m_control->m_canGetFocus && movesFocus(*event))
        runEventHandler(this, [this] { m_control->lostFocus(); });
}

UserControl::UserControl(const std::optional<com::Guid>& eventInterface, WindowKind kind)
    : com::Connections(eventInterface), m_window(new ControlWindow(*this))
{
    // The frame makes the surface its child, so the frame is what the host places.
    if (kind == WindowKind::Framed)
        m_frame = new WindowFrame(m_window);
}

UserControl::~UserControl()
{
    // A control released without Terminate ends here all the same. The
    // window may already be gone with the form that held it. Otherwise it
    // may be in the middle of delivering the event whose handler released
    // the control, so it is cut loose now and deleted by the event loop;
    // hiding it moves the focus, and what its parts would run on that
    // finds the control ending.
    m_terminated = true;
    if (m_window) {
        beginTermination(*m_window);
        // With the back-pointer cleared, each ControlWindow override either falls back to the base
        // handling or does nothing.
        m_window->m_control = nullptr;
        m_window->surfaceHandlers() = MouseHandlers{};
        m_window->setInputEnabled(false);
        m_window->hide();
        if (m_frame) {
            m_frame->hide();
            // Deleting the frame also deletes the surface, because the frame's constructor made
            // the surface its child.
            m_frame->deleteLater();
        } else {
            m_window->deleteLater();
        }
    }
}

QWidget* UserControl::window()
{
    if (m_frame)
        return m_frame;
    return m_window;
}

WindowFrame* UserControl::frame() const
{
    return m_frame;
}

int UserControl::borderStyle() const
{
    return m_frame ? m_frame->borderStyle() : 0;
}

void UserControl::setBorderStyle(int style)
{
    if (m_frame)
        m_frame->setBorderStyle(style);
}

void* UserControl::queryInterface(const com::Guid& iid) noexcept
{
    // Each interface is tried in turn; any other identifier goes to the base object's lookup.
    if (auto* p = com::interfaceCast<com::Control>(this, iid))
        return p;
    if (auto* p = com::interfaceCast<com::Dispatch>(this, iid))
        return p;
    if (auto* p = com::interfaceCast<com::ConnectionPoints>(this, iid))
        return p;
    if (auto* p = com::interfaceCast<SitedControl>(this, iid))
        return p;
    return com::Object::queryInterface(iid);
}

Variant UserControl::invoke(com::MemberId id, com::InvokeKind kind, com::Arguments& args)
{
    return m_members.invoke(id, kind, args);
}

std::optional<com::MemberId> UserControl::memberId(QStringView name) const
{
    return m_members.memberId(name);
}

const com::InterfaceInfo* UserControl::typeInfo() const
{
    return &m_members.info();
}

void UserControl::runInitProperties()
{
    DispatchScope scope;
    initProperties();
}

void UserControl::runReadProperties(const PropertyBag& bag)
{
    DispatchScope scope;
    readProperties(bag);
}

void UserControl::runWriteProperties(PropertyBag& bag)
{
    // No DispatchScope here, unlike the init and read steps.
    writeProperties(bag);
}

void UserControl::runTerminate()
{
    // Repeated calls do nothing, and so does a call after the destructor has begun.
    if (m_terminated)
        return;
    m_terminated = true;
    if (m_window)
        beginTermination(*m_window);
    DispatchScope scope;
    // m_inTerminate lets raiseEvent pass the events Terminate raises; the rollback clears it again
    // even when terminate() throws.
    const QScopedValueRollback<bool> inTerminate(m_inTerminate, true);
    terminate();
}

void UserControl::setExtent(double widthTwips, double heightTwips)
{
    // Exact comparison: setting the same pair of twips again resizes nothing and runs no Resize.
    if (widthTwips == m_widthTwips && heightTwips == m_heightTwips)
        return;
    // Converted first, so that a size beyond the pixel range leaves the
    // control as it was.
    const int width = qMax<int>(0, twipsToPixelsX(widthTwips));
    // A negative conversion result becomes 0 pixels.
    const int height = qMax<int>(0, twipsToPixelsY(heightTwips));
    m_widthTwips = widthTwips;
    m_heightTwips = heightTwips;
    if (m_frame) {
        m_frame->resize(width, height);
        // The frame is arranged directly, so the surface already has its new client rectangle when
        // resize() reads scaleWidth.
        m_frame->arrange();
    }
    else if (m_window)
        m_window->resize(width, height);
    // A terminated control still follows its extent but runs no Resize.
    if (m_terminated)
        return;
    // Synchronous: a size set from inside resize() runs a nested resize()
    // before the outer one goes on.
    DispatchScope scope;
    resize();
}

QWidget* UserControl::containerWindow()
{
    // Only a container exposes a window for contained controls, and it is the surface, not the
    // frame.
    return m_container ? m_window.data() : nullptr;
}

void UserControl::addContained(Extender* extender)
{
    // Duplicates are ignored, so each extender is listed once.
    if (std::find(m_contained.begin(), m_contained.end(), extender) == m_contained.end())
        m_contained.push_back(extender);
}

void UserControl::removeContained(Extender* extender)
{
    // Removes every occurrence; an extender that is not listed changes nothing.
    m_contained.erase(std::remove(m_contained.begin(), m_contained.end(), extender), m_contained.end());
}

int UserControl::scaleWidth() const
{
    // Measured on the surface, so for a framed control the border and any shown bars are left out.
    return m_window ? m_window->width() : 0;
}

int UserControl::scaleHeight() const
{
    return m_window ? m_window->height() : 0;
}

void UserControl::setBackColor(OleColor color)
{
    if (m_window)
        m_window->setBackColor(color);
}

void UserControl::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!m_window)
        return;
    m_window->setInputEnabled(enabled);
    // The child windows keep their look but take no mouse or keyboard input.
    for (QWidget* child : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setAttribute(Qt::WA_TransparentForMouseEvents, !enabled);
    // Every descendant, not only direct children, loses keyboard focus while the control is
    // disabled.
    for (QWidget* child : m_window->findChildren<QWidget*>()) {
        // Each descendant's focus policy is saved once in a dynamic property when the control is
        // disabled; a second disable keeps the first saved policy. Enabling restores the policy
        // and removes the property.
        static const char* const kSavedPolicy = "ostrelFocusPolicy";
        if (!enabled && !child->property(kSavedPolicy).isValid()) {
            child->setProperty(kSavedPolicy, int(child->focusPolicy()));
            child->setFocusPolicy(Qt::NoFocus);
            if (child->hasFocus())
                child->clearFocus();
        } else if (enabled && child->property(kSavedPolicy).isValid()) {
            child->setFocusPolicy(Qt::FocusPolicy(child->property(kSavedPolicy).toInt()));
            child->setProperty(kSavedPolicy, QVariant());
        }
    }
}

QFont UserControl::ambientFont() const
{
    if (m_site) {
        // A site that returns an invalid variant gets the same default as no site at all.
        const Variant font = m_site->ambientProperty(u"Font");
        if (font.isValid())
            return toFont(font);
    }
    return QApplication::font();
}

bool UserControl::ambientUserMode() const
{
    if (m_site) {
        const Variant mode = m_site->ambientProperty(u"UserMode");
        if (mode.isValid())
            return toBoolean(mode);
    }
    return true;
}

com::Dispatch* UserControl::hostObject() const
{
    return m_site ? m_site->hostObject() : nullptr;
}

void UserControl::setCanGetFocus(bool canGetFocus)
{
    m_canGetFocus = canGetFocus;
    if (m_window)
        m_window->setFocusPolicy(canGetFocus ? Qt::StrongFocus : Qt::NoFocus);
}

bool UserControl::hasFocus() const
{
    return m_window && m_window->hasFocus();
}

void UserControl::setFocus()
{
    if (m_window && m_canGetFocus)
        m_window->setFocus(Qt::OtherFocusReason);
}

int UserControl::mousePointer() const
{
    return m_window ? m_window->surfacePointer().kind() : 0;
}

void UserControl::setMousePointer(int kind)
{
    if (!m_window)
        return;
    m_window->surfacePointer().setKind(kind);
    m_window->showPointerOf(nullptr);
}

QImage UserControl::mouseIcon() const
{
    return m_window ? m_window->surfacePointer().icon() : QImage();
}

void UserControl::setMouseIcon(const QImage& icon)
{
    if (!m_window)
        return;
    m_window->surfacePointer().setIcon(icon);
    m_window->showPointerOf(nullptr);
}

void UserControl::unloadHostForm()
{
    // Put off until every handler has returned, the control's own included:
    // the control's handler runs to its end before its form goes.
    DispatchScope::whenHandlersReturn([this, alive = std::weak_ptr<int>(m_lifetime)] {
        if (alive.expired() || !m_site)
            return;
        try {
            m_site->unloadHost();
        } catch (const std::exception&) {
            // A host that cannot unload keeps its form; nothing is reported.
        }
    });
}

void UserControl::popupMenu(const com::ObjectRef& menu, int x, int y)
{
    const auto hostMenu = menu.query<HostMenu>();
    // The type is checked first, so an object that is no menu raises 13 even when the window is
    // gone.
    if (!hostMenu)
        throw RuntimeError(RuntimeError::TypeMismatch);
    if (!hostMenu->isAlive() || !m_window)
        return;
    const std::vector<int> chosen = platform::popupMenu(*m_window, QPoint(x, y), hostMenu->entries());
    // An empty result means nothing was chosen, and no Click runs.
    if (!chosen.empty())
        hostMenu->clickEntry(chosen);
}

void UserControl::raiseEvent(com::MemberId number, com::Arguments& args)
{
    if (m_terminated && !m_inTerminate)
        return;
    com::Connections::raiseEvent(number, args);
}

void UserControl::raiseEvent(com::MemberId number)
{
    com::Arguments none;
    // Events without arguments take the same termination check.
    raiseEvent(number, none);
}

void UserControl::addPart(InnerPart* part)
{
    if (m_window)
        m_window->addPart(part);
}

void UserControl::refresh()
{
    if (m_window)
        m_window->refresh();
}

MouseHandlers& UserControl::surfaceHandlers()
{
    // Without a window, callers get one static set of handlers shared by all such controls and
    // read by no surface.
    static MouseHandlers detached;
    return m_window ? m_window->surfaceHandlers() : detached;
}

} // namespace platform::forms
