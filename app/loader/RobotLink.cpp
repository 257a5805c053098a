#include "app/loader/RobotLink.h"

#include "app/loader/UpdateRecordTexts.h"
#include "platform/core/RuntimeError.h"
#include "platform/services/Services.h"

namespace ostrel {

const QByteArray RobotLink::robotBanner = QByteArray("\xFF"
                                                     "MR32");
const QByteArray RobotLink::bootBanner = QByteArray("\xFF"
                                                    "B32");

namespace {

// The title of the run's message boxes.
const QString kApplicationTitle = QStringLiteral("Ostrel 4.0");

const char kBootWarning[] =
    "Marlo is in Hex file programming mode. Ostrel will update the firmware now.\r\n\r\n"
    "DO NOT PRESS ANY SWITCHES OR REMOVE USB CABLE DURING UPDATE. "
    "THIS MAY DAMAGE Marlo PERMANENTLY.";

const char kRestartedDuringTheUpdate[] =
    "Marlo restarted while its firmware was being updated (a flat battery, a switch pressed or a loose "
    "USB cable), so it holds only part of the firmware. Check the battery and the cable, do not press "
    "any switch, then press Program again: Ostrel will write the whole firmware again.";

const char kRestartedDuringTheProgram[] =
    "Marlo restarted before it had taken the whole program (a flat battery, a switch pressed or a loose "
    "USB cable). Check the battery and the cable, do not press any switch, then press Program again.";

} // namespace

RobotLink::RobotLink(MainSurface& surface, EndOfRun& endOfRun, ProgramSource& program,
                     const KeyTable& keyTable, const FirmwareImage& firmwareImage,
                     FirmwareUpdateRecord updateRecord)
    : m_surface(surface), m_endOfRun(endOfRun), m_program(program),
      m_transfer(m_port, m_state, surface, endOfRun, m_scrambler, keyTable, firmwareImage, program),
      m_Tm1(kResetTimerMs, [this] { Tm1_Timer(); }), m_conTm(kPortTimeoutMs, [this] { conTm_Timer(); }),
      m_updateRecord(std::move(updateRecord))
{
    m_port.CM1().setOnComm([this] { CM1_OnComm(); });
    m_port.CM1().setOnLost([this] { portLost(); });
    // From the press on: a wait started by a save or by the last run may run
    // out while the warning that comes before the run is up.
    // A compile refusal held back until the user's edit has ended: its
    // status stays until the message has been read.
    m_endOfRun.setHoldWhile([this] { return m_runActive || m_warningOpen || m_surface.refusalWaiting(); });
}

RobotLink::~RobotLink()
{
    if (!m_holdsACut)
        m_updateRecord.withdraw();
    m_endOfRun.setHoldWhile({});
    m_Tm1.stop();
    m_conTm.stop();
    m_port.cmdDisconnect_Click();
}

bool RobotLink::programCommand()
{
    // The toolbar button is disabled during a run, but the menu shortcut
    // still reaches here; a second run inside the first would share its port.
    if (m_runActive || m_warningOpen)
        return false;
    // Once the boot loader holds part of a firmware it starts it after a
    // second of quiet, so a warning read after the robot's banner would let
    // the pages go to that half firmware. The rewrite is known to be due, so
    // the warning comes before the robot is reset; until it is closed no run
    // is active and nothing the robot sends starts or stops one. Program is
    // not offered under the box, where a press would do nothing.
    m_surface.setProgramButtonEnabled(false);
    readUpdateRecord();
    m_warnedThisRun = m_firmwareUnfinished;
    if (m_warnedThisRun) {
        // The rewrite's record stands on disk before the robot is reset, also
        // when only this window still remembered the cut: written here, it
        // adds nothing to the quiet after the robot's banner. A rewrite that
        // cannot be recorded does not touch the robot.
        m_warningOpen = true;
        const bool recorded = recordTheUpdate();
        if (recorded)
            warnOfFirmwareUpdate();
        else
            refuseAnUnrecordedUpdate();
        m_warningOpen = false;
        if (!recorded) {
            m_surface.setProgramButtonEnabled(true);
            return false;
        }
    }
    m_runActive = true;
    m_surface.setStatusText(QStringLiteral("Compiling..."));
    m_program.prepareRun();
    m_state.programRequested = true;
    m_state.robotDetected = false;
    m_state.handshakeDone = false;
    m_state.portNumber = 1;
    TryConnect();
    return true;
}

void RobotLink::readUpdateRecord()
{
    // Read at every Program, not once: another window of the program may
    // have cut an update since this one was opened. An entry that no window
    // can remove counts too: it stands unchanged whatever window cuts an
    // update since, so it cannot carry that news.
    if (m_updateRecord.unfinished())
        m_firmwareUnfinished = true;
}

QString RobotLink::scanText() const
{
    return QStringLiteral("Checking COM") + QString::number(m_state.portNumber) +
           QStringLiteral(" For Marlo...");
}

void RobotLink::TryConnect()
{
    platform::SerialControl& cm1 = m_port.CM1();
    if (cm1.isOpen() && m_state.robotDetected) {
        m_surface.setStatusText(scanText());
        m_Tm1.stop();
        m_conTm.stop();
        return;
    }
    bool failed = false;
    if (!cm1.isOpen() && !m_Tm1.isEnabled()) {
        cm1.setCommPort(m_state.portNumber);
        failed = !cm1.open();
    }
    if (!failed) {
        if (cm1.isOpen() && !m_state.robotDetected) {
            m_surface.setStatusText(scanText());
            m_Tm1.start();
            m_state.resetPending = true;
            m_conTm.start();
        }
        return;
    }
    ++m_state.portNumber;
    m_surface.setStatusText(scanText());
    m_port.cmdDisconnect_Click();
    if (m_state.portNumber > kLastPort) {
        m_surface.setStatusText(QStringLiteral("Marlo Not Detected"));
        endRun();
        return;
    }
    TryConnect();
}

void RobotLink::conTm_Timer()
{
    if (!m_Tm1.isEnabled())
        m_conTm.stop();
    if (m_port.CM1().isOpen() && !m_state.robotDetected) {
        // A pulse timer still running would keep the next port from being
        // opened and nothing would restart this timer: the scan would stall.
        m_Tm1.stop();
        m_state.resetPending = false;
        m_conTm.stop();
        m_port.CM1().close();
        ++m_state.portNumber;
        TryConnect();
    }
}

void RobotLink::Tm1_Timer()
{
    if (m_state.resetPending) {
        m_port.Reset();
        m_state.resetPending = false;
    } else {
        m_Tm1.stop();
    }
}

void RobotLink::portLost()
{
    // While probing, a port that vanishes is passed over like a silent one;
    // during a transfer the next write fails and ends the run.
    if (!m_runActive || m_state.robotDetected)
        return;
    m_Tm1.stop();
    m_conTm.stop();
    m_state.resetPending = false;
    ++m_state.portNumber;
    TryConnect();
}

bool RobotLink::bannerIn(const QByteArray& banner) const
{
    return BannerLineReader::holds(m_lines.lastLine(), banner);
}

void RobotLink::CM1_OnComm()
{
    platform::SerialControl& cm1 = m_port.CM1();
    const auto received = cm1.read();
    if (!received)
        return;
    m_receivedChar = *received;

    if (m_receivedChar == 0xFF && !m_state.handshakeDone) {
        if (!m_scrambler.answerHandshake(cm1) && m_runActive && !m_state.robotDetected) {
            // A port that refuses writes while probing cannot hold the robot.
            portLost();
            return;
        }
    }

    // The run notices the abort at its next step and then ends, which
    // enables Program. Once the run has said how it ended, an abort changes
    // nothing.
    if (m_receivedChar == '@' && runUndecided()) {
        m_state.transferOk = 0;
        m_surface.setStatusText(QStringLiteral("Program Failed"));
        platform::beep();
    }

    m_lines.take(m_receivedChar);

    if (bannerIn(robotBanner))
        robotAnswered(true);
    if (bannerIn(bootBanner))
        robotAnswered(false);
}

bool RobotLink::runUndecided() const
{
    // Every verdict stops the transfer (transferOk 0) or, after "Program
    // Complete.", lets the robot go before the run's closing reset
    // (handshakeDone), whose answer therefore counts for nothing.
    return m_runActive && m_state.robotDetected && m_state.transferOk != 0 && !m_state.handshakeDone;
}

void RobotLink::robotAnswered(bool inAppMode)
{
    m_lines.clearLastLine();
    // A banner of either kind while the run may still send: the robot
    // restarted (a flat battery, a switch pressed) and lost what it was
    // taking, or started a half-written firmware. The run stops before its
    // next frame, under the firmware warning too, and is told of once it
    // has unwound.
    if (runUndecided()) {
        m_state.robotRestarted = true;
        m_state.transferOk = 0;
        return;
    }
    // Only a run that is still looking for the robot starts a transfer: the
    // robot's banner after the run's own final reset, or on a port left open
    // after an abort, must not start a second one.
    if (!m_runActive || m_state.robotDetected)
        return;
    m_state.robotRestarted = false;
    m_state.robotInAppMode = inAppMode;
    m_state.robotDetected = true;
    m_Tm1.stop();
    m_conTm.stop();
    m_state.resetPending = false;
    m_surface.setStatusText(QStringLiteral("Connected to the Marlo on COM") +
                            QString::number(m_port.CM1().commPort()));
    m_surface.setConnectionIconVisible(true);
    m_state.transferOk = 5;
    runProgram();
    endRun();
}

void RobotLink::endRun()
{
    // A record written for a run that wrote no firmware page (the robot
    // failed under the warning, or was not found) records nothing, unless
    // it still stands for an update of this window cut off earlier.
    if (!m_holdsACut)
        m_updateRecord.withdraw();
    // The next update notes afresh which records stand unheld when it begins.
    m_updateRecord.forgetNotedRecords();
    m_runActive = false;
    // Program comes back, and New, Open and the terminal with it, only now
    // that the run has released the robot: a press during the run's last
    // steps (its closing reset, the pause in which a page run notices an
    // abort) would find the run still active and do nothing.
    m_surface.setProgramButtonEnabled(true);
}

void RobotLink::runProgram()
{
    m_updateStartedThisRun = false;
    m_recordStuckThisRun = false;
    try {
        if (!m_program.scanElements()) {
            compileError(m_program.refusalMessage(), m_program.refusedBlock());
            return;
        }
        handOver();
        if (m_state.robotRestarted)
            tellOfTheRestart();
    } catch (const LinkFailure& failure) {
        failRun(failure);
    } catch (const platform::RuntimeError& error) {
        // Reached only through a fault in the size check: a key outside the table.
        failRun(LinkFailure{error.description()});
    }
    // After the run's own message, and before Program comes back.
    reportUpdateRecord();
}

void RobotLink::handOver()
{
    if (!m_port.CM1().isOpen()) {
        m_surface.setStatusText(QStringLiteral("Program Failed, no connection!!!"));
        platform::messageBox(
            QStringLiteral("Marlo not connected,Select valid COM Port and click Connect Button"));
        m_surface.setConnectionIconVisible(false);
        m_state.transferOk = 0;
        return;
    }
    // The key table covers program pages up to 112 only; such a program is
    // refused before the robot is touched.
    if (!PageTransfer::programFits(m_program.codeLength())) {
        compileError(QStringLiteral("The program is too large for Marlo's memory."), -1);
        return;
    }
    m_surface.setStatusText(QStringLiteral("Programming"));
    if (m_state.robotInAppMode && !m_firmwareUnfinished) {
        m_state.firmwareOk = true;
        m_transfer.lineQuietFromNow();
        m_transfer.programPages();
        return;
    }
    // Every firmware write is announced once, also the one that finishes an
    // update cut off earlier: the user must keep the cable in either way. An
    // erased robot's boot loader has nothing to start and waits for the box.
    //
    // A record stands on disk whenever a firmware page is written, and no
    // page is written without one. A rewrite known at the press wrote it
    // then, before the robot was reset: a boot loader that holds part of a
    // firmware starts it after a second of quiet. An erased robot's record is
    // written here, before the warning, so that an update that cannot be
    // recorded is refused before it is announced; and it is written again
    // before the first page when it was removed by hand since.
    if (!m_warnedThisRun) {
        if (!recordTheUpdate()) {
            refuseAnUnrecordedUpdate();
            return;
        }
        warnOfFirmwareUpdate();
        // The robot aborted while the box was up: the receive handler said so.
        if (m_state.transferOk == 0)
            return;
    }
    m_state.firmwareOk = false;
    if (!recordTheUpdate()) {
        refuseAnUnrecordedUpdate();
        return;
    }
    m_firmwareUnfinished = true;
    m_updateStartedThisRun = true;
    m_holdsACut = true;
    m_transfer.lineQuietFromNow();
    m_transfer.updateFirmware();
    m_firmwareUnfinished = !m_state.firmwareOk;
    m_holdsACut = m_firmwareUnfinished;
    // Program pages behind a firmware that did not arrive whole would only
    // be refused by the robot; the update's own status text stands.
    if (m_state.firmwareOk) {
        // Told at the end of the run: the boot loader now holds a whole
        // firmware and starts it after a second of quiet.
        m_recordLeftBehind = m_updateRecord.markFinished();
        m_recordStuckThisRun = m_recordLeftBehind.why != FirmwareUpdateRecord::LeftBehind::Why::Nothing;
        m_transfer.programPages();
    }
}

bool RobotLink::firmwareUpdateInProgress() const
{
    return m_runActive && m_updateStartedThisRun && m_firmwareUnfinished;
}

bool RobotLink::recordTheUpdate()
{
    // An entry that stands where no update removes it (one that no window
    // can remove, or a folder that cannot be looked into) makes every
    // Program write the whole firmware, which records the update as well.
    return m_updateRecord.markStarted() || m_updateRecord.unfinished();
}

void RobotLink::refuseAnUnrecordedUpdate()
{
    // Nothing is written to a robot whose update could be cut off with no
    // record of it: a later start of the program would report success over
    // a half-written firmware.
    letTheRobotGoAndTell(QStringLiteral("Update Failed, try again."),
                         updateRecordTexts::refused(m_updateRecord.folderPath(), m_updateRecord.problem()));
}

QString RobotLink::whereTheCutStaysKnown(bool byTheClose)
{
    if (m_updateRecord.markStarted())
        return {};
    return updateRecordTexts::cutNotRecorded(byTheClose, m_updateRecord.folderPath(), m_updateRecord.problem(),
                                             m_updateRecord.look(), m_updateRecord.filePath());
}

QString RobotLink::tellOfTheCutByTheClose()
{
    if (!firmwareUpdateInProgress())
        return {};
    return whereTheCutStaysKnown(true);
}

void RobotLink::warnOfFirmwareUpdate()
{
    platform::messageBox(QString::fromLatin1(kBootWarning), platform::MessageButtons::Ok,
                         platform::MessageIcon::None, kApplicationTitle);
}

void RobotLink::reportUpdateRecord()
{
    // A cut-off update stays remembered by the record this window wrote;
    // when that was removed since and cannot be written again, by another
    // entry only as long as it stands, and without one only by a Program of
    // this start. The run has ended, so a write now keeps nothing waiting.
    if (m_updateStartedThisRun && m_firmwareUnfinished) {
        const QString told = whereTheCutStaysKnown(false);
        if (!told.isEmpty())
            showAtTheEndOfTheRun(told);
    }
    // A record left behind makes every Program write the whole firmware
    // again; once a start is enough to say so.
    if (m_recordStuckThisRun && !m_stuckRecordTold) {
        m_stuckRecordTold = true;
        showAtTheEndOfTheRun(updateRecordTexts::leftBehind(m_recordLeftBehind));
    }
}

void RobotLink::showAtTheEndOfTheRun(const QString& text)
{
    // The run is still active under the box, so the end-of-run wait that
    // runs out meanwhile changes nothing; it is counted again from the box's
    // close, so that the window still returns to "Ready...".
    if (m_windowGoing)
        return;
    const bool endShowing = m_endOfRun.running();
    platform::messageBox(text, platform::MessageButtons::Ok, platform::MessageIcon::Exclamation,
                         kApplicationTitle);
    if (endShowing && !m_endOfRun.running())
        m_endOfRun.restart();
}

void RobotLink::compileError(const QString& message, qint16 block)
{
    m_surface.setStatusText(QStringLiteral("Programming Failed, Compile Error!!!"));
    m_surface.setConnectionIconVisible(false);
    m_state.handshakeDone = true;
    m_port.Reset();
    m_port.cmdDisconnect_Click();
    m_surface.setProgressValue(m_surface.progressMax());
    m_state.transferOk = 0;
    // The status already says that Program failed, and the robot is let go:
    // a message held back while the user types waits for nothing else.
    m_surface.showRefusal(message, block);
    // "Ready..." follows the message, as long after it as after a run.
    m_endOfRun.restart();
}

void RobotLink::tellOfTheRestart()
{
    // A firmware cut by the restart keeps its record, so the next Program
    // writes it whole; a restart after it had arrived whole costs only the
    // program.
    const bool updateCut = m_updateStartedThisRun && m_firmwareUnfinished;
    letTheRobotGoAndTell(updateCut ? QStringLiteral("Update Failed, Marlo restarted.")
                                   : QStringLiteral("Program Failed, Marlo restarted."),
                         QString::fromLatin1(updateCut ? kRestartedDuringTheUpdate : kRestartedDuringTheProgram));
}

void RobotLink::failRun(const LinkFailure& failure)
{
    letTheRobotGoAndTell(failure.status,
                         QStringLiteral("The connection to Marlo was lost (%1). Check the USB cable and try again.")
                             .arg(failure.message));
}

void RobotLink::letTheRobotGoAndTell(const QString& status, const QString& told)
{
    // The robot is let go before the box is up, so that nothing it sends
    // meanwhile reaches the run. Program comes back when the run has ended
    // (endRun), after the box.
    m_state.transferOk = 0;
    m_state.handshakeDone = true;
    m_port.cmdDisconnect_Click();
    m_surface.setConnectionIconVisible(false);
    m_surface.setStatusText(status);
    if (m_windowGoing)
        return;
    platform::messageBox(told, platform::MessageButtons::Ok, platform::MessageIcon::Critical, kApplicationTitle);
}

} // namespace ostrel
