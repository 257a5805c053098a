/*
 * Builds the late-bound object that a host's code receives for a sited control.
 * ControlExtenderObject registers named members with ids in its MapDispatch table and forwards
 * them to the Extender and its window. It tracks the window through a QPointer and reaches the
 * extender only after checking that the window still exists. Container yields the containing
 * control's extender object or, for a control sited on the form itself, a FormWindowObject that
 * offers only the top-level window's hwnd.
 */
#include "platform/forms/ExtenderObject.h"

#include "platform/com/MapDispatch.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/VariantConvert.h"
#include "platform/forms/Form.h"
#include "platform/forms/WindowHandles.h"

#include <QPointer>
#include <QWidget>

namespace platform::forms {

namespace {

using com::ValueType;

// Gives every extender object the type name "Extender".
class MemberObject : public com::MapDispatch {
protected:
    MemberObject() : MapDispatch(QStringLiteral("Extender")) {}
};

// The form as a container: its window is all a contained control asks of it.
class FormWindowObject final : public MemberObject {
public:
    explicit FormWindowObject(QWidget* form) : m_form(form)
    {
        m_members.readOnly(QStringLiteral("hwnd"), 1, ValueType::Long,
                           [this] { return Variant(qint32(handleOf(m_form.data()))); });
    }

private:
    QPointer<QWidget> m_form;
};

class ControlExtenderObject final : public MemberObject {
public:
    // The window is captured once, at creation; its later disappearance is what marks the control
    // as gone.
    explicit ControlExtenderObject(Extender& site) : m_window(site.window()), m_extender(&site)
    {
        m_members.readOnly(QStringLiteral("hwnd"), 1, ValueType::Long,
                           [this] { return Variant(qint32(handleOf(window()))); });
        // Each read builds a new container object.
        m_members.readOnly(QStringLiteral("Container"), 2, ValueType::Object, [this] { return container(); });
        // Ids 3 to 6 are Single properties in twips, registered through the twips helper below.
        twips(QStringLiteral("Left"), 3, &Extender::left, &Extender::setLeft);
        twips(QStringLiteral("Top"), 4, &Extender::top, &Extender::setTop);
        twips(QStringLiteral("Width"), 5, &Extender::width, &Extender::setWidth);
        twips(QStringLiteral("Height"), 6, &Extender::height, &Extender::setHeight);
        // Enabled acts on the window directly. Visible goes through the extender, so its flag and
        // the form's alignment are updated as well.
        m_members.property(
            QStringLiteral("Enabled"), 7, ValueType::Boolean, [this] { return Variant(window()->isEnabled()); },
            [this](const Variant& v) { window()->setEnabled(toBoolean(v)); });
        m_members.property(
            QStringLiteral("Visible"), 8, ValueType::Boolean, [this] { return Variant(extender().isVisible()); },
            [this](const Variant& v) { extender().setVisible(toBoolean(v)); });
        // Both methods ignore their arguments and return an empty Variant.
        m_members.method(QStringLiteral("ZOrder"), 9, ValueType::Void, {}, [this](com::Arguments&) {
            window()->raise();
            return Variant();
        });
        m_members.method(QStringLiteral("SetFocus"), 10, ValueType::Void, {}, [this](com::Arguments&) {
            window()->setFocus(Qt::OtherFocusReason);
            return Variant();
        });
    }

private:
    // The extender lives as long as its window: a window that is gone means
    // the control was unloaded.
    QWidget* window() const
    {
        // Every member passes through this check, which guards the plain m_extender pointer used
        // after it.
        if (!m_window)
            throw RuntimeError(RuntimeError::MemberNotSupported);
        return m_window.data();
    }
    Extender& extender() const
    {
        // Called only for its check.
        window();
        return *m_extender;
    }
    Variant container() const
    {
        Extender& self = extender();
        com::Ref<com::Dispatch> object =
            self.container() ? extenderObject(*self.container())
                             : com::adopt<com::Dispatch>(new FormWindowObject(window()->window()));
        return Variant::fromValue(com::ObjectRef(object));
    }
    // Takes the Extender's getter and setter as member pointers; values cross as float.
    void twips(const QString& name, com::MemberId id, double (Extender::*get)() const,
               void (Extender::*set)(double))
    {
        m_members.property(
            name, id, ValueType::Single, [this, get] { return Variant(float((extender().*get)())); },
            [this, set](const Variant& v) { (extender().*set)(toSingle(v)); });
    }

    QPointer<QWidget> m_window;
    Extender* m_extender;
};

} // namespace

// Each call builds a new object and adopts its reference.
com::Ref<com::Dispatch> extenderObject(Extender& extender)
{
    return com::adopt<com::Dispatch>(new ControlExtenderObject(extender));
}

} // namespace platform::forms
