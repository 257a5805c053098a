#pragma once

#include <memory>

namespace platform::com {
class RegistrationStore;
}

namespace ostrel {

class frmMain;
class frmSerial;

// Tools > Serial Terminal of the main window: installed into the window, it
// enables the item; the item (after the window has released the robot's
// port, disabled and hidden itself) loads a new terminal centred over the
// main window and shows it without waiting. When the terminal unloads, the
// main window is visible and enabled again.
class SerialTerminalOpener {
public:
    SerialTerminalOpener(frmMain& mainWindow, const platform::com::RegistrationStore& store);
    ~SerialTerminalOpener();
    SerialTerminalOpener(const SerialTerminalOpener&) = delete;
    SerialTerminalOpener& operator=(const SerialTerminalOpener&) = delete;

    // The terminal last opened, unloaded or not; null before the first.
    frmSerial* terminal() const { return m_terminal.get(); }

private:
    void open();
    void giveBackMainWindow();

    frmMain& m_main;
    const platform::com::RegistrationStore& m_store;
    std::unique_ptr<frmSerial> m_terminal;
};

} // namespace ostrel
