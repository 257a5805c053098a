#pragma once

#include "app/loader/BannerLineReader.h"
#include "app/loader/EndOfRun.h"
#include "app/loader/FirmwareUpdateRecord.h"
#include "app/loader/LinkState.h"
#include "app/loader/LinkTimer.h"
#include "app/loader/MainSurface.h"
#include "app/loader/PageTransfer.h"
#include "app/loader/ProgramSource.h"
#include "app/loader/Scrambler.h"

#include <QByteArray>

namespace ostrel {

// The robot link of the main window: finds the robot on a serial port,
// resets it through DTR, answers its handshake, recognises its start-up
// banner and then compiles the project and sends it (the whole run runs
// inside the receive handler, its waits dispatching the robot's later bytes).
class RobotLink {
public:
    static constexpr int kResetTimerMs = 100;
    static constexpr int kPortTimeoutMs = 800;
    static constexpr int kLastPort = 255;

    // The robot's start-up lines: application, and boot loader.
    static const QByteArray robotBanner;
    static const QByteArray bootBanner;

    // The end-of-run timer is held from the Program press until the run has
    // ended, so that a project saved meanwhile leaves the run's texts and
    // the disabled Program button alone; it must outlive the link.
    // The record says whether an earlier start of the program, or another
    // window, left a firmware update unfinished.
    RobotLink(MainSurface& surface, EndOfRun& endOfRun, ProgramSource& program, const KeyTable& keyTable,
              const FirmwareImage& firmwareImage, FirmwareUpdateRecord updateRecord);
    ~RobotLink();

    // The Program command: starts a run unless one is active. The port scan
    // goes on from timers and receive events after this returns. When the run
    // is to finish a firmware update cut off earlier, its warning comes first.
    bool programCommand();

    // From the Program command until the run ends: the scan gave up, the
    // transfer ended (completed, aborted by the robot or failed) or the
    // compile failed.
    bool runActive() const { return m_runActive; }

    // For the window's close, which cuts off a firmware update being
    // written: whether one is, and what the user must be told before the
    // window goes, empty when the update's record stands (written afresh
    // when it was removed since), so that the next start finishes it.
    bool firmwareUpdateInProgress() const;
    QString tellOfTheCutByTheClose();
    // The window is going: a run nested under its close ends without a box
    // of its own, which would stand alone on the desktop and ask for a
    // Program that can no longer be pressed. The close tells what matters.
    void windowGoing() { m_windowGoing = true; }

    // Releases the port (the Serial Terminal item, the window's unload).
    void cmdDisconnect_Click() { m_port.cmdDisconnect_Click(); }

    // The operations of the link, public for the window's other commands and
    // for tests.
    void TryConnect();
    void Tm1_Timer();
    void conTm_Timer();
    void CM1_OnComm();

    LinkState& state() { return m_state; }
    LinkPort& port() { return m_port; }
    Scrambler& scrambler() { return m_scrambler; }
    PageTransfer& transfer() { return m_transfer; }
    LinkTimer& Tm1() { return m_Tm1; }
    LinkTimer& conTm() { return m_conTm; }
    const BannerLineReader& lines() const { return m_lines; }

private:
    void readUpdateRecord();
    QString scanText() const;
    bool bannerIn(const QByteArray& banner) const;
    // From the robot's answer until the run's verdict: the run may still
    // send, and what the robot says (its abort, its banner) still decides it.
    bool runUndecided() const;
    void robotAnswered(bool inAppMode);
    // The robot restarted under the run: the run fails, and says so.
    void tellOfTheRestart();
    void runProgram();
    void handOver();
    void warnOfFirmwareUpdate();
    // A record of this update stands on disk, or an entry that no window
    // removes: false when neither does.
    bool recordTheUpdate();
    void refuseAnUnrecordedUpdate();
    // What the user must be told of a cut-off update, empty when its record
    // stands.
    QString whereTheCutStaysKnown(bool byTheClose);
    void reportUpdateRecord();
    void showAtTheEndOfTheRun(const QString& text);
    void endRun();
    // A compile refusal: `message`, about `block` (-1 for none).
    void compileError(const QString& message, qint16 block);
    void failRun(const LinkFailure& failure);
    // A run that fails: the robot let go, `status` shown, then the box that
    // says `told`, unless the window is going.
    void letTheRobotGoAndTell(const QString& status, const QString& told);
    void portLost();

    MainSurface& m_surface;
    EndOfRun& m_endOfRun;
    ProgramSource& m_program;
    LinkState m_state;
    LinkPort m_port;
    Scrambler m_scrambler;
    PageTransfer m_transfer;
    LinkTimer m_Tm1;
    LinkTimer m_conTm;
    bool m_runActive = false;
    // A firmware update that did not finish leaves a robot whose boot loader
    // may still report a firmware (its first page arrived); the next run
    // writes the firmware again instead of trusting that report. The record
    // carries this over to the next start of the program; this flag holds
    // it for this start even when the record cannot be written.
    FirmwareUpdateRecord m_updateRecord;
    bool m_firmwareUnfinished = false;
    // What an update of this window that ended whole left standing that it
    // should have removed, for the box that tells of it.
    FirmwareUpdateRecord::LeftBehind m_recordLeftBehind;
    bool m_stuckRecordTold = false;
    // This window's record stands for an update of its own that was cut off:
    // it is held until an update ends whole, and left behind when the window
    // goes.
    bool m_holdsACut = false;
    // This run started writing the firmware; its record could not be removed.
    bool m_updateStartedThisRun = false;
    bool m_recordStuckThisRun = false;
    // The firmware warning is up, before its run has started.
    bool m_warningOpen = false;
    // This run has shown the firmware warning already.
    bool m_warnedThisRun = false;
    bool m_windowGoing = false;

    // Receive state: the latest byte, the line being received (CR left out)
    // and the last line completed by LF. They survive port changes and runs.
    quint8 m_receivedChar = 0;
    BannerLineReader m_lines;
};

} // namespace ostrel
