/*
 * Implements a minimal button control on the platform's component interfaces. A member table
 * exposes Caption and Enabled by id and name, and the connection-point base delivers the button's
 * events. A Surface widget, made on first request, paints the button and turns mouse releases into
 * click events. Property writes from the host and from code both go through setCaption and
 * setEnabled, so each change repaints the window if one exists and reports propertyChanged.
 */
#include "controls/library/demo/DemoButton.h"

#include <QMouseEvent>
#include <QPainter>

namespace kpcontrols {

namespace com = platform::com;
using platform::Variant;

// The button's window: draws a flat button and reports releases.
class DemoButton::Surface final : public QWidget {
public:
    explicit Surface(DemoButton* owner) : m_owner(owner)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(89, 41);
    }

protected:
    // Reads the caption and enabled state from the owner on each paint. The border rectangle is
    // shrunk by one pixel on the right and bottom so it stays inside the widget.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0xF5, 0xF5, 0xF5));
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        painter.setPen(m_owner->isEnabled() ? QColor(0x80, 0x80, 0x80) : QColor(187, 202, 205));
        painter.drawText(rect(), Qt::AlignCenter, m_owner->caption());
    }

    // The click fires only when the release lands inside the button, so pressing and then dragging
    // off raises nothing.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (rect().contains(event->position().toPoint()))
            m_owner->raiseEvent(kClickEvent);
    }

private:
    DemoButton* m_owner;
};

const com::ClassInfo& DemoButton::classInfo()
{
    // Built once, on first call; the flags not set here keep ClassInfo's defaults.
    static const com::ClassInfo info = [] {
        com::ClassInfo c;
        c.name = QStringLiteral("DemoButton");
        c.classId = com::Guid::literal("{6F1B0F01-5C2A-4E0B-9D1E-0A5C0E3B7A01}");
        c.defaultInterface = com::Guid::literal("{6F1B0F02-5C2A-4E0B-9D1E-0A5C0E3B7A01}");
        c.eventInterface = com::Guid::literal("{6F1B0F03-5C2A-4E0B-9D1E-0A5C0E3B7A01}");
        c.miscStatus = 0x20191;
        c.control = true;
        return c;
    }();
    return info;
}

com::Ref<com::Object> DemoButton::create()
{
    return com::adopt<com::Object>(new DemoButton);
}

// The property lambdas capture this, so the member table lives and dies with the object.
DemoButton::DemoButton()
    : Connections(classInfo().eventInterface),
      m_members(QStringLiteral("_DemoButton"), classInfo().defaultInterface)
{
    m_members
        .property(
            QStringLiteral("Caption"), kCaptionId, com::ValueType::String,
            [this] { return Variant(m_caption); }, [this](const Variant& v) { setCaption(v.toString()); })
        .property(
            QStringLiteral("Enabled"), kEnabledId, com::ValueType::Boolean,
            [this] { return Variant(m_enabled); }, [this](const Variant& v) { setEnabled(v.toBool()); });
}

DemoButton::~DemoButton()
{
    // data() may be null when no window was made, and deleting null does nothing.
    delete m_window.data();
}

void DemoButton::setCaption(const QString& caption)
{
    // CaptionChanging handlers get the new caption as a mutable argument. Whatever args[0] holds
    // afterwards is stored, so a handler can rewrite the caption.
    com::Arguments args{Variant(caption)};
    raiseEvent(kCaptionChangingEvent, args);
    m_caption = args[0].toString();
    if (m_window)
        m_window->update();
    propertyChanged(QStringLiteral("Caption"));
}

void DemoButton::setEnabled(bool enabled)
{
    // Unlike setCaption, this raises no changing event before storing the value.
    m_enabled = enabled;
    if (m_window) {
        m_window->setEnabled(enabled);
        m_window->update();
    }
    propertyChanged(QStringLiteral("Enabled"));
}

Variant DemoButton::invoke(com::MemberId id, com::InvokeKind kind, com::Arguments& args)
{
    return m_members.invoke(id, kind, args);
}

std::optional<com::MemberId> DemoButton::memberId(QStringView name) const
{
    return m_members.memberId(name);
}

QWidget* DemoButton::window()
{
    // Made on first request, so that an object created for its interface
    // alone needs no window.
    if (!m_window && !m_windowMade) {
        // Once set, the flag stops a window that was made and later destroyed from being made
        // again; window() then returns null.
        m_windowMade = true;
        m_window = new Surface(this);
        m_window->setEnabled(m_enabled);
    }
    return m_window;
}

void* DemoButton::queryInterface(const com::Guid& iid) noexcept
{
    // The default interface id is answered with the Dispatch pointer, since the member table
    // serves that interface.
    if (iid == classInfo().defaultInterface)
        return static_cast<com::Dispatch*>(this);
    if (auto* p = com::interfaceCast<com::Dispatch>(this, iid))
        return p;
    if (auto* p = com::interfaceCast<com::ConnectionPoints>(this, iid))
        return p;
    if (auto* p = com::interfaceCast<com::Control>(this, iid))
        return p;
    return Object::queryInterface(iid);
}

} // namespace kpcontrols
