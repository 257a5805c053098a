#include "app/editor/SerialTerminalOpener.h"

#include "app/editor/frmMain.h"
#include "app/loader/frmSerial.h"

namespace ostrel {

SerialTerminalOpener::SerialTerminalOpener(frmMain& mainWindow, const platform::com::RegistrationStore& store)
    : m_main(mainWindow), m_store(store)
{
    m_main.setSerialTerminalOpener([this] { open(); });
}

SerialTerminalOpener::~SerialTerminalOpener()
{
    m_main.setSerialTerminalOpener({});
    // At the end of the process the main window is not brought back.
    if (m_terminal)
        m_terminal->setOnUnload({});
}

void SerialTerminalOpener::open()
{
    // The menu is reachable only once the last terminal has unloaded, so
    // none of its handlers is still running when it goes.
    m_terminal = std::make_unique<frmSerial>(m_store);
    m_terminal->setOnUnload([this] { giveBackMainWindow(); });
    m_terminal->move(m_main.frameGeometry().center() - m_terminal->rect().center());
    m_terminal->show();
}

void SerialTerminalOpener::giveBackMainWindow()
{
    m_main.setVisible(true);
    m_main.setEnabled(true);
}

} // namespace ostrel
