#pragma once

#include "platform/com/Connections.h"
#include "platform/com/Control.h"
#include "platform/com/Dispatch.h"
#include "platform/com/DispatchMap.h"
#include "platform/com/Guid.h"
#include "platform/forms/PartSurface.h"
#include "platform/forms/PropertyBag.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

namespace platform::com {
class RegistrationStore;
}

namespace platform::forms {

class Form;
class Menu;
class SitedControl;

// The host's own properties of a sited control (position and size in twips,
// visibility, tool-tip text, index within a control array, docking) and the
// control's site on the form. The control never implements these; it sees
// only its size and its resize notifications.
class Extender final : public com::ClientSite {
public:
    enum Align { AlignNone = 0, AlignTop = 1, AlignBottom = 2, AlignLeft = 3, AlignRight = 4 };

    const QString& name() const { return m_name; }
    // The index within a control array, or -1 for a control outside one.
    int index() const { return m_index; }

    double left() const;
    double top() const;
    double width() const;
    double height() const;
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    void move(double left, double top, double width, double height);

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    QString toolTipText() const { return m_toolTipText; }
    void setToolTipText(const QString& text);
    int align() const { return m_align; }
    void setAlign(int align);

    // The control as the component layer hands it out; empty for a plain
    // widget of the host.
    const com::Ref<com::Dispatch>& object() const { return m_dispatch; }
    QWidget* window() const { return m_window; }
    SitedControl* sited() const { return m_sited; }
    // The container this control was placed in, or null for the form itself.
    Extender* container() const { return m_container; }

    // Receives the control's events by number from its event interface;
    // each handler runs as an event handler of the form (an unload it asks
    // for waits until it returns). False when the control has no such
    // event interface.
    bool onEvent(const com::Guid& eventInterface, com::EventHandler handler);
    // Late-bound access by member identifier.
    Variant get(com::MemberId id);
    void put(com::MemberId id, const Variant& value);
    void putRef(com::MemberId id, const Variant& value);

    // com::ClientSite
    com::Dispatch* hostObject() override;
    Variant ambientProperty(QStringView name) override;
    void unloadHost() override;

private:
    friend class Form;

    Extender(Form& form, const QString& name, int index);
    ~Extender();
    void placeWindow();

    Form* m_form;
    QString m_name;
    int m_index;
    QPointer<QWidget> m_window;
    com::Ref<com::Object> m_object;
    com::Ref<com::Dispatch> m_dispatch;
    com::Ref<com::ConnectionPoints> m_connections;
    SitedControl* m_sited = nullptr;
    Extender* m_container = nullptr;
    std::vector<int> m_cookies;
    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    bool m_visible = true;
    QString m_toolTipText;
    int m_align = AlignNone;
};

// A host window: sites controls of component libraries and plain widgets,
// keeps the stored settings of each sited control, offers its pointer
// (MousePointer, MouseIcon) and ambient properties (font, user mode) to
// them, docks aligned controls, and unloads itself only once every running
// event handler has returned.
class Form : public PartSurface {
    Q_OBJECT
public:
    enum MousePointer { Default = 0, Arrow = 1, Cross = 2, IBeam = 3, Hourglass = 11, Custom = 99 };

    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // The pointer shown over the form and every control on it that has none
    // of its own; 99 shows MouseIcon. An unknown kind raises error 380.
    int mousePointer() const { return surfacePointer().kind(); }
    void setMousePointer(int pointer);
    QImage mouseIcon() const { return surfacePointer().icon(); }
    void setMouseIcon(const QImage& icon);

    // Ambient properties handed to sited controls.
    QFont ambientFont() const { return m_ambientFont; }
    void setAmbientFont(const QFont& font) { m_ambientFont = font; }
    bool userMode() const { return m_userMode; }
    void setUserMode(bool userMode) { m_userMode = userMode; }

    // The unit of the form's own coordinates, by the runtime's scale-mode
    // numbers (1 twips, the default; 3 pixels; 2 points, 5 inches, 6
    // millimetres, 7 centimetres, 4 characters, 0 user). Objects that take
    // positions on the form (an image list drawing a picture) read it.
    int scaleMode() const { return m_scaleMode; }
    void setScaleMode(int mode) { m_scaleMode = mode; }

    // The stored settings of a control instance, by name and index; the
    // form reads them when it sites that instance.
    void setStoredSettings(const QString& name, int index, const PropertyBag& bag);
    const PropertyBag* storedSettings(const QString& name, int index = -1) const;
    // Writes every sited control's settings into the stored sets (as a
    // design environment saves the form).
    void saveSettings();

    // Sites a control of a registered library: creates it by class
    // identifier or programmatic identifier through the store, gives it its
    // stored settings (or lets it initialise itself when it has none), sizes
    // it, and places it on the form or inside a container control.
    Extender* createControl(const com::RegistrationStore& store, const com::Guid& classId, const QString& name,
                            int index = -1, Extender* container = nullptr);
    Extender* createControl(const com::RegistrationStore& store, const QString& programmaticId,
                            const QString& name, int index = -1, Extender* container = nullptr);
    // Sites an object already created.
    Extender* siteControl(const com::Ref<com::Object>& object, const QString& name, int index = -1,
                          Extender* container = nullptr);
    // Places a plain widget of the host under an extender of its own.
    Extender* siteWidget(QWidget* widget, const QString& name, int index = -1, Extender* container = nullptr);

    // Makes a top-level menu of the form (hidden from its menu bar, as a
    // host keeps menus for popups); the form ends it when it unloads.
    Menu* addMenu(const QString& name, const QString& caption);

    Extender* control(const QString& name, int index = -1) const;
    std::vector<Extender*> controls() const;

    // Hides the form, terminates and releases its controls; when called
    // from an event handler this happens once the outermost handler has
    // returned.
    void unload();
    bool isUnloaded() const { return m_unloaded; }
    std::function<void()> onUnload;

    // Names of properties the sited controls reported as changed, in order
    // (the form's property-change sink).
    const QStringList& changedProperties() const { return m_changedProperties; }

    com::Dispatch* hostObject();

signals:
    // The form has unloaded (after onUnload and the release of its controls).
    void unloaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class Extender;
    class HostObject;

    Extender* addExtender(const QString& name, int index);
    void arrangeAligned();
    void applyPointer();
    void unloadNow();
    static QString settingsKey(const QString& name, int index);

    std::vector<Extender*> m_extenders;
    std::vector<com::Ref<Menu>> m_menus;
    QHash<QString, PropertyBag> m_storedSettings;
    QStringList m_changedProperties;
    QFont m_ambientFont;
    bool m_userMode = true;
    int m_scaleMode = 1;
    bool m_unloaded = false;
    bool m_unloadPending = false;
    com::Ref<com::Dispatch> m_hostObject;
};

} // namespace platform::forms
