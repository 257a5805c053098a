#pragma once

#include "app/data/FormPictures.h"
#include "app/loader/BannerLineReader.h"
#include "app/loader/LinkState.h"
#include "app/loader/LinkTimer.h"
#include "app/loader/Scrambler.h"
#include "platform/forms/Form.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/Shape.h"

#include <functional>
#include <memory>

namespace platform {
class CheckBox;
class ComboBox;
class RichTextBox;
} // namespace platform

namespace platform::com {
class RegistrationStore;
}

namespace platform::forms {
class KeyPreview;
}

namespace ostrel {

// The serial terminal: finds the robot as a programming run does (port scan
// at 57600 baud, reset pulse, handshake answers, application banner), then
// reopens the port at the chosen rate, resets the robot once more without
// answering it, shows what the robot sends and sends what the user types.
// It has its own port, timers and link state; of the main window it only
// touches the visibility and enabled state, through the unload handler.
class frmSerial : public platform::forms::Form {
public:
    static constexpr int kConsoleLimit = 3000;
    static constexpr int kExitDelayMs = 400;
    // How long shown text may wait to enter the console.
    static constexpr int kConsoleUpdateMs = 20;
    static const QString outputHint;

    // Sites the window's tool buttons from the control library registered
    // in `store`; a library that cannot be created raises its RuntimeError.
    explicit frmSerial(const platform::com::RegistrationStore& store, QWidget* parent = nullptr);
    ~frmSerial() override;

    // Runs once when the window unloads or is destroyed unloaded (the main
    // window comes back).
    void setOnUnload(std::function<void()> handler) { m_onUnload = std::move(handler); }

    // Handlers, public for the window's own controls and for tests.
    void cmdSerialConnect_Click();
    void cmdSerialDis_Click();
    void cmdClear_Click();
    void cmdExitSerial_Click();
    void txtRTFOutput_Click();
    void txtRTFOutput_KeyPress(quint8 character);
    void CM2_OnComm();
    void TryConnect();
    void Tm1_Timer();
    void conTm_Timer();
    void TmDisconnect_Timer();

    // The window's parts. The console's text includes what waits to enter it.
    QString consoleText();
    QString outputText() const;
    QString statusText() const { return m_Label1.caption(); }
    bool connectEnabled() const;
    bool disconnectEnabled() const;
    void setEcho(bool on);
    // Selects an entry of the rate list by its text; false when it has none.
    bool selectBaud(const QString& rate);
    QString selectedBaud() const;
    QStringList baudEntries() const;
    bool unloaded() const { return isUnloaded(); }
    const platform::forms::Label& statusLabel() const { return m_Label1; }
    const platform::forms::Label& consoleTitle() const { return m_Label6; }
    platform::RichTextBox* console() const { return m_console; }
    platform::RichTextBox* outputBox() const { return m_output; }
    platform::CheckBox* echoBox() const { return m_echo; }

    LinkState& state() { return m_state; }
    LinkPort& port() { return m_port; }
    bool terminalMode() const { return m_terminalMode; }
    // The line still being received; Disconnect empties it.
    const QByteArray& lineBuffer() const { return m_lines.line(); }

private:
    void siteControls(const platform::com::RegistrationStore& store);
    void placeWidget(QWidget* widget, const QString& name, double left, double top, double width,
                     double height);
    platform::forms::Extender* siteToolButton(const platform::com::RegistrationStore& store,
                                              const QString& name, const QString& caption,
                                              FormPictures::ToolIcon icon, double left, double width,
                                              std::function<void()> click);
    void Form_Load();
    void Form_Unload();
    void portLost();
    void ClearSerialBuffer();
    void rateSwitch();
    void appendToConsole(const QString& text);
    int consoleLength() const;
    void clearConsole();
    void updateConsole();
    void setStatus(const QString& text) { m_Label1.setCaption(text); }
    void setButtonEnabled(platform::forms::Extender* button, bool enabled);
    bool buttonEnabled(platform::forms::Extender* button) const;
    void pressAccessKey(qint16& keyCode, qint16 shift);

    LinkState m_state;
    LinkPort m_port;
    Scrambler m_scrambler;
    LinkTimer m_Tm1;
    LinkTimer m_conTm;
    LinkTimer m_TmDisconnect;
    // Text for the console gathers here and enters it at most every
    // kConsoleUpdateMs: the console lays itself out and paints for every
    // change, far slower than the line brings bytes one by one.
    QString m_consoleWaiting;
    int m_consoleWaitingLength = 0;
    LinkTimer m_consoleUpdate;
    bool m_terminalMode = false;
    bool m_outputCleared = false;
    bool m_switching = false;
    bool m_unloadDeferred = false;
    bool m_unloadHandled = false;
    quint8 m_receivedChar = 0;
    BannerLineReader m_lines;
    std::function<void()> m_onUnload;

    platform::forms::Shape m_Label1Border{QStringLiteral("Label1Border")};
    platform::forms::Label m_Label1{QStringLiteral("Label1")};
    platform::forms::Label m_Label6{QStringLiteral("Label6")};
    platform::forms::Label m_Label7{QStringLiteral("Label7")};
    platform::forms::Image m_background{QStringLiteral("Picture")};
    platform::RichTextBox* m_console = nullptr;
    platform::RichTextBox* m_output = nullptr;
    platform::ComboBox* m_baud = nullptr;
    platform::CheckBox* m_echo = nullptr;
    platform::forms::Extender* m_connect = nullptr;
    platform::forms::Extender* m_disconnect = nullptr;
    platform::forms::Extender* m_clear = nullptr;
    platform::forms::Extender* m_exit = nullptr;
    std::unique_ptr<platform::forms::KeyPreview> m_keys;
};

} // namespace ostrel
