#pragma once

#include "app/loader/LinkState.h"
#include "app/loader/LinkTimer.h"
#include "app/loader/Scrambler.h"

#include <QByteArray>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;

namespace ostrel {

// The serial terminal: finds the robot as a programming run does (port scan
// at 57600 baud, reset pulse, handshake answers, application banner), then
// reopens the port at the chosen rate, resets the robot once more without
// answering it, shows what the robot sends and sends what the user types.
// It has its own port, timers and link state; of the main window it only
// touches the visibility and enabled state, through onClosed.
class frmSerial : public QWidget {
public:
    static constexpr int kConsoleLimit = 3000;
    static constexpr int kExitDelayMs = 400;
    static const QString outputHint;

    explicit frmSerial(QWidget* parent = nullptr);
    ~frmSerial() override;

    // Runs once when the window unloads (the main window comes back).
    void setOnUnload(std::function<void()> handler) { m_onUnload = std::move(handler); }

    // Handlers, public for the window's own widgets and for tests.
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

    // The window's parts.
    QString consoleText() const;
    QString outputText() const;
    QString statusText() const;
    bool connectEnabled() const;
    bool disconnectEnabled() const;
    void setEcho(bool on);
    // Selects an entry of the rate list by its text; false when it has none.
    bool selectBaud(const QString& rate);
    QString selectedBaud() const;
    QStringList baudEntries() const;
    bool unloaded() const { return m_unloaded; }

    LinkState& state() { return m_state; }
    LinkPort& port() { return m_port; }
    bool terminalMode() const { return m_terminalMode; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ClearSerialBuffer();
    void rateSwitch();
    void appendToConsole(const QString& text);
    void setStatus(const QString& text);
    void unload();

    LinkState m_state;
    LinkPort m_port;
    Scrambler m_scrambler;
    LinkTimer m_Tm1;
    LinkTimer m_conTm;
    LinkTimer m_TmDisconnect;
    bool m_terminalMode = false;
    bool m_outputCleared = false;
    bool m_switching = false;
    bool m_unloadDeferred = false;
    bool m_unloaded = false;
    quint8 m_receivedChar = 0;
    QByteArray m_lineBuffer;
    QByteArray m_lastLine;
    std::function<void()> m_onUnload;

    QLabel* m_status = nullptr;
    QTextEdit* m_console = nullptr;
    QTextEdit* m_output = nullptr;
    QComboBox* m_baud = nullptr;
    QPushButton* m_connect = nullptr;
    QPushButton* m_disconnect = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_exit = nullptr;
    QCheckBox* m_echo = nullptr;
};

} // namespace ostrel
