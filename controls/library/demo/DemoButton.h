#pragma once

#include "platform/com/Connections.h"
#include "platform/com/Control.h"
#include "platform/com/DispatchMap.h"
#include "platform/com/TypeInfo.h"

#include <QPointer>
#include <QWidget>

namespace kpcontrols {

// A small stand-in control that the demo program and the component-layer
// tests create through the library until the tool button lands. It is not
// one of the library's classes: it is registered as "kpControls4.DemoButton"
// with identifiers of its own and is removed again with its line in
// ImplementedClasses.cpp and Server.cpp.
//
// Default interface:  Caption  0x68030001  String   get, put
//                     Enabled  0x68030000  Boolean  get, put (mouse input on/off)
// Event interface:    1 Click()                      a release of any mouse button inside
//                     2 CaptionChanging(sNewCaption) raised by a Caption put before the
//                       caption changes; sNewCaption is passed by reference and the
//                       caption takes what the handler leaves in it
// Every put notifies the host's property-change sink with the property name.
class DemoButton final : public platform::com::Dispatch,
                         public platform::com::Connections,
                         public platform::com::Control {
public:
    static constexpr platform::com::MemberId kCaptionId = 0x68030001;
    static constexpr platform::com::MemberId kEnabledId = 0x68030000;
    static constexpr platform::com::MemberId kClickEvent = 1;
    static constexpr platform::com::MemberId kCaptionChangingEvent = 2;

    static const platform::com::ClassInfo& classInfo();
    static platform::com::Ref<platform::com::Object> create();

    QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // Dispatch
    platform::Variant invoke(platform::com::MemberId id, platform::com::InvokeKind kind,
                             platform::com::Arguments& args) override;
    std::optional<platform::com::MemberId> memberId(QStringView name) const override;
    const platform::com::InterfaceInfo* typeInfo() const override { return &m_members.info(); }

    // Control
    QWidget* window() override;
    void setClientSite(platform::com::ClientSite* site) override { m_site = site; }

    void* queryInterface(const platform::com::Guid& iid) noexcept override;

private:
    class Surface;

    DemoButton();
    ~DemoButton() override;

    QString m_caption = QStringLiteral("DemoButton");
    bool m_enabled = true;
    platform::com::ClientSite* m_site = nullptr;
    QPointer<QWidget> m_window;
    bool m_windowMade = false; // a window the host destroyed is not made again
    platform::com::DispatchMap m_members;
};

} // namespace kpcontrols
