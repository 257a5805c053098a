// Until the main window exists, the program hosts the control library's
// tool buttons on a form: created through the component layer by their
// programmatic identifier from the user's registration store, given stored
// settings, sized in twips, driven by member identifier and listened to by
// event number.

#include "platform/com/Creation.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/services/Services.h"

#include <QApplication>
#include <QPainter>

namespace com = platform::com;

namespace {

// What the program records of the class it sites.
const QString kToolButton = QStringLiteral("kpControls4.kpToolButton");
constexpr com::Guid kToolButtonEvents = com::Guid::literal("{A7A20567-06F6-4891-B4B2-2146B3D7FCCC}");
constexpr com::MemberId kEnabledId = 0x68030008;
constexpr com::MemberId kClickEvent = 1;

// A plain 32 x 32 icon with the caption's initial, and its greyed twin.
QImage toolbarIcon(const QString& caption, const QColor& colour)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(18);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, caption.left(1));
    return icon;
}

platform::PropertyBag toolbarSettings(const QString& caption)
{
    platform::PropertyBag bag;
    bag.writeProperty(QStringLiteral("picture"), toolbarIcon(caption, QColor(70, 110, 190)));
    bag.writeProperty(QStringLiteral("disabledpicture"), toolbarIcon(caption, QColor(200, 200, 200)));
    bag.writeProperty(QStringLiteral("caption"), caption);
    bag.writeProperty(QStringLiteral("backcolor"), QVariant::fromValue(platform::OleColor(0xF5F5F5)));
    bag.writeProperty(QStringLiteral("forecolor"), QVariant::fromValue(platform::OleColor(0x404040)));
    bag.setExtent(1335, 615);
    return bag;
}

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

    platform::forms::Form form;
    form.setWindowTitle(QStringLiteral("Ostrel 4"));
    form.setBackColor(platform::OleColor(0xFFFFFF));
    form.resize(420, 140);

    platform::forms::Label status(QStringLiteral("lblStatus"));
    status.setAutoSize(true);
    status.setBackStyle(platform::forms::Label::Transparent);
    status.move(10, 70);
    status.setCaption(QStringLiteral("Tool buttons created through the component layer."));
    form.addPart(&status);

    const QStringList captions = {QStringLiteral("New"), QStringLiteral("Save"), QStringLiteral("Program"),
                                  QStringLiteral("Open")};
    std::vector<platform::forms::Extender*> buttons;
    try {
        for (int i = 0; i < captions.size(); ++i) {
            form.setStoredSettings(QStringLiteral("cmdTool"), i, toolbarSettings(captions[i]));
            platform::forms::Extender* button = form.createControl(store, kToolButton, QStringLiteral("cmdTool"), i);
            button->setLeft(150 + i * 1395);
            button->setTop(150);
            buttons.push_back(button);
        }
    } catch (const platform::RuntimeError& e) {
        platform::messageBox(e.description() + QStringLiteral("\n\nThe control library kpControls4 must be "
                                                              "registered first (tools/regsvr)."),
                             platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return 1;
    }

    // "New" switches "Program" off and on by member identifier, as the main
    // window does while a program is sent.
    bool programEnabled = true;
    for (int i = 0; i < int(buttons.size()); ++i) {
        buttons[i]->onEvent(kToolButtonEvents, [&, i](com::MemberId number, com::Arguments&) {
            if (number != kClickEvent)
                return;
            if (i == 0) {
                programEnabled = !programEnabled;
                buttons[2]->put(kEnabledId, programEnabled);
            }
            status.setCaption(QStringLiteral("Event %1 (Click) from cmdTool(%2) \"%3\".")
                                  .arg(number)
                                  .arg(i)
                                  .arg(captions[i]));
        });
    }

    form.show();
    return app.exec();
}
