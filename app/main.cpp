// The program: the splash window loads the main window hidden (which builds
// the start state of every part) and shows it when the splash closes.

#include "app/editor/SerialTerminalOpener.h"
#include "app/editor/Settings.h"
#include "app/editor/frmMain.h"
#include "app/editor/frmSplash.h"
#include "platform/com/RegistrationStore.h"
#include "platform/core/RuntimeError.h"
#include "platform/gdi/FormFonts.h"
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
    platform::gdi::installFormFonts();

    platform::com::RegistrationStore store(platform::com::RegistrationStore::defaultPath());
    QString error;
    if (!store.load(&error)) {
        platform::messageBox(error, platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return 1;
    }

    // The splash shows itself and then loads the main window hidden; its time
    // runs from its own load, so the load sequence counts towards it.
    std::unique_ptr<ostrel::frmMain> mainWindow;
    std::unique_ptr<ostrel::frmSplash> splash;
    try {
        splash = std::make_unique<ostrel::frmSplash>(
            [&store, &mainWindow] {
                mainWindow = std::make_unique<ostrel::frmMain>(store, ostrel::Settings::loadForUser());
            },
            [&mainWindow] {
                ostrel::frmMain* window = mainWindow.get();
                if (QScreen* screen = QGuiApplication::primaryScreen())
                    window->move(screen->availableGeometry().center() - window->rect().center());
                window->show();
                window->activateWindow();
            });
    } catch (const platform::RuntimeError& e) {
        platform::messageBox(e.description() + QStringLiteral("\n\nThe control library kpControls4 must be "
                                                              "registered first (tools/regsvr)."),
                             platform::MessageButtons::Ok, platform::MessageIcon::Critical);
        return 1;
    }

    ostrel::SerialTerminalOpener serialTerminal(*mainWindow, store);
    return app.exec();
}
