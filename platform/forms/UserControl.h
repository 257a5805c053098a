#pragma once

#include "platform/com/Connections.h"
#include "platform/com/Control.h"
#include "platform/com/Dispatch.h"
#include "platform/com/DispatchMap.h"
#include "platform/forms/PartSurface.h"
#include "platform/forms/SitedControl.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <memory>
#include <vector>

namespace platform::forms {

class Extender;
class UserControl;
class WindowFrame;

// The window of a user control: its parts are drawn and hit on it.
class ControlWindow : public PartSurface {
    Q_OBJECT
public:
    explicit ControlWindow(UserControl& control);

protected:
    void paintSurface(gdi::DeviceContext& dc) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class UserControl;
    UserControl* m_control;
};

// The base of every control a host sites through the component layer: a
// window of its own with windowless parts, an extent in twips, the stored
// settings of the forms runtime, late-bound members (the concrete class
// declares them in members()), numbered events and property-change
// notifications.
//
// The concrete class's constructor is the control's Initialize; the host
// then runs InitProperties or ReadProperties, sets the extent (Resize), shows
// the window (Show) and, when it is done with the control, Terminate.
class UserControl : public com::Control,
                    public com::Dispatch,
                    public com::Connections,
                    public SitedControl {
public:
    // A framed control's window has a border and window scroll bars around
    // the client area its parts are drawn on.
    enum class WindowKind { Plain, Framed };

    explicit UserControl(const std::optional<com::Guid>& eventInterface = std::nullopt,
                         WindowKind kind = WindowKind::Plain);
    ~UserControl() override;

    void* queryInterface(const com::Guid& iid) noexcept override;

    // com::Control
    // The control's window as its host places it: the frame of a framed
    // control, else the surface.
    QWidget* window() override;
    void setClientSite(com::ClientSite* site) override { m_site = site; }
    com::ClientSite* clientSite() const { return m_site; }

    // com::Dispatch, served by the member table.
    Variant invoke(com::MemberId id, com::InvokeKind kind, com::Arguments& args) override;
    std::optional<com::MemberId> memberId(QStringView name) const override;
    const com::InterfaceInfo* typeInfo() const override;

    // SitedControl
    void runInitProperties() override;
    void runReadProperties(const PropertyBag& bag) override;
    void runWriteProperties(PropertyBag& bag) override;
    void runTerminate() override;
    void setExtent(double widthTwips, double heightTwips) override;
    double extentWidth() const override { return m_widthTwips; }
    double extentHeight() const override { return m_heightTwips; }
    QWidget* containerWindow() override;
    void addContained(Extender* extender) override;
    void removeContained(Extender* extender) override;

    // The client area's size in pixels.
    int scaleWidth() const;
    int scaleHeight() const;

    OleColor backColor() const { return m_window ? m_window->backColor() : OleColor{}; }
    void setBackColor(OleColor color);
    // Switches mouse input only; the look is the control's business.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // 0 none, 1 fixed single; a plain control has no border to show.
    int borderStyle() const;
    void setBorderStyle(int style);
    // The frame of a framed control, else null.
    WindowFrame* frame() const;

    // A container holds controls of its host; contained() lists them.
    bool isContainer() const { return m_container; }
    const std::vector<Extender*>& contained() const { return m_contained; }

    // Ambient properties of the host: its font, and whether it runs (true)
    // or is being designed (false). Without a host: the application font
    // and true.
    QFont ambientFont() const;
    bool ambientUserMode() const;
    // The host object the control is sited on, late-bound; may be null.
    com::Dispatch* hostObject() const;

    // Keyboard focus. A control that can take it gets it by a click on its
    // surface or by Tab and then receives KeyDown, KeyPress and KeyUp; off
    // by default, so that controls without keys stay out of the tab order.
    bool canGetFocus() const { return m_canGetFocus; }
    void setCanGetFocus(bool canGetFocus);
    bool hasFocus() const;
    void setFocus();

    // The pointer over the control's bare surface (and over inner parts
    // without one of their own): 0 to 15 or 99 with MouseIcon, else 380.
    int mousePointer() const;
    void setMousePointer(int kind);
    QImage mouseIcon() const;
    void setMouseIcon(const QImage& icon);

    // Asks the host to unload the form the control is sited on, once the
    // control's own running handler has returned; a host that cannot is left
    // as it is and nothing is reported.
    void unloadHostForm();

    // Pops up a menu object of the host with its top-left corner at (x, y)
    // in the control's pixels and returns after it has closed; the chosen
    // item's Click runs as the host's handler before that. A menu whose form
    // is gone shows nothing. RuntimeError 13 when the object is no menu.
    void popupMenu(const com::ObjectRef& menu, int x, int y);

    // Raises an event to the host. Once the control's termination has begun
    // the host hears nothing more from it, except what Terminate itself
    // raises.
    void raiseEvent(com::MemberId number, com::Arguments& args);
    void raiseEvent(com::MemberId number);

    void addPart(InnerPart* part);
    // Repaints at once.
    void refresh();
    PartSurface* surface() const { return m_window; }
    MouseHandlers& surfaceHandlers();

protected:
    void setContainer(bool container) { m_container = container; }
    com::DispatchMap& members() { return m_members; }

    virtual void initProperties() {}
    virtual void readProperties(const PropertyBag&) {}
    virtual void writeProperties(PropertyBag&) {}
    virtual void resize() {}
    virtual void show() {}
    virtual void terminate() {}
    // Drawing of the control's own, under its parts.
    virtual void paint(gdi::DeviceContext&) {}
    // Keys while the control has the focus; the arguments are the runtime's
    // (key codes, shift bits, characters as 8-bit codes).
    virtual void keyDown(qint16& /*keyCode*/, qint16 /*shift*/) {}
    virtual void keyPress(qint16& /*keyAscii*/) {}
    virtual void keyUp(qint16& /*keyCode*/, qint16 /*shift*/) {}
    virtual void gotFocus() {}
    virtual void lostFocus() {}

private:
    friend class ControlWindow;

    QPointer<ControlWindow> m_window;
    QPointer<WindowFrame> m_frame;
    com::ClientSite* m_site = nullptr;
    com::DispatchMap m_members;
    double m_widthTwips = 0;
    double m_heightTwips = 0;
    bool m_enabled = true;
    bool m_container = false;
    // Set as termination begins, for good; Terminate itself runs while
    // m_inTerminate is set.
    bool m_terminated = false;
    bool m_inTerminate = false;
    bool m_canGetFocus = false;
    std::vector<Extender*> m_contained;
    // Expires with the control, so that work put off until its handler has
    // returned can tell whether it is still there.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);
};

} // namespace platform::forms
