// The program: the splash window loads the main window hidden (which builds
// the start state of every part) and shows it when the splash closes.

#include "app/editor/FormPictures.h"
#include "app/editor/SerialTerminalOpener.h"
#include "app/editor/Settings.h"
#include "app/editor/frmMain.h"
#include "app/editor/frmSplash.h"
#include "platform/com/RegistrationStore.h"
#include "platform/core/RuntimeError.h"
#include "platform/services/Services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <memory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Message boxes without a title of their own carry the application's
    // name; a display name would also be appended to every window caption.
    QApplication::setApplicationName(QStringLiteral("Ostrel 4.0"));
    ostrel::substituteFormFonts();

    platform::com::RegistrationStore store(platform::com::RegistrationStore::defaultPath());
    QString error;
    if (!store.load(&error)) {
        platform::messageBox(error, platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return 1;
    }

    std::unique_ptr<ostrel::frmMain> mainWindow;
    try {
        mainWindow = std::make_unique<ostrel::frmMain>(store, ostrel::Settings::loadForUser());
    } catch (const platform::RuntimeError& e) {
        platform::messageBox(e.description() + QStringLiteral("\n\nThe control library kpControls4 must be "
                                                              "registered first (tools/regsvr)."),
                             platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return 1;
    }

    ostrel::frmMain* window = mainWindow.get();
    ostrel::SerialTerminalOpener serialTerminal(*window, store);
    ostrel::frmSplash splash([window] {
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->move(screen->availableGeometry().center() - window->rect().center());
        window->show();
        window->activateWindow();
    });
    splash.show();
    return app.exec();
}
