// Until the main window exists, the program hosts one class of the control
// library: created through the component layer by its programmatic
// identifier from the user's registration store, sited in a window, driven
// by member identifier and listened to by event number.

#include "platform/com/Connections.h"
#include "platform/com/Control.h"
#include "platform/com/Creation.h"
#include "platform/com/Dispatch.h"
#include "platform/core/RuntimeError.h"
#include "platform/services/Services.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace com = platform::com;

namespace {

// What the program records of the class it sites (the library's stand-in
// control until the tool button lands).
const QString kProgrammaticId = QStringLiteral("kpControls4.DemoButton");
constexpr com::Guid kEventInterface = com::Guid::literal("{6F1B0F03-5C2A-4E0B-9D1E-0A5C0E3B7A01}");
constexpr com::MemberId kCaptionId = 0x68030001;
constexpr com::MemberId kClickEvent = 1;

class Site final : public com::ClientSite {
public:
    com::Dispatch* hostObject() override { return nullptr; }
    platform::Variant ambientProperty(QStringView name) override
    {
        if (name.compare(u"UserMode", Qt::CaseInsensitive) == 0)
            return true;
        if (name.compare(u"Font", Qt::CaseInsensitive) == 0)
            return QApplication::font();
        return {};
    }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Ostrel 4"));

    com::RegistrationStore store(com::RegistrationStore::defaultPath());
    QString error;
    if (!store.load(&error)) {
        platform::messageBox(error, platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return 1;
    }

    com::Ref<com::Object> object;
    try {
        object = com::createInstance(store, kProgrammaticId);
    } catch (const platform::RuntimeError& e) {
        platform::messageBox(e.description() + QStringLiteral("\n\nThe control library kpControls4 must be "
                                                              "registered first (tools/regsvr)."),
                             platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return 1;
    }
    auto control = object.query<com::Control>();
    auto dispatch = object.query<com::Dispatch>();
    auto events = object.query<com::ConnectionPoints>();
    if (!control || !dispatch || !events || !control->window()) {
        platform::messageBox(QStringLiteral("%1 is not a control this program can site.").arg(kProgrammaticId),
                             platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return 1;
    }

    Site site;
    QWidget form;
    form.setWindowTitle(QStringLiteral("Ostrel 4"));
    auto* layout = new QVBoxLayout(&form);
    auto* status = new QLabel(QStringLiteral("Created %1 through the component layer.").arg(kProgrammaticId));
    control->setClientSite(&site);
    QWidget* window = control->window();
    window->setMinimumSize(window->size());
    layout->addWidget(window, 0, Qt::AlignCenter);
    layout->addWidget(status);

    int clicks = 0;
    events->connectEvents(kEventInterface, [&](com::MemberId number, com::Arguments&) {
        if (number != kClickEvent)
            return;
        ++clicks;
        dispatch->put(kCaptionId, QStringLiteral("Clicked %1").arg(clicks));
        status->setText(QStringLiteral("Event %1 (Click) received %2 time(s).").arg(number).arg(clicks));
    });

    form.resize(360, 160);
    form.show();
    const int result = app.exec();
    control->setClientSite(nullptr);
    return result;
}
