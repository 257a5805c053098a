#pragma once

#include "platform/controls/SerialControl.h"

#include <QObject>
#include <QString>

namespace ostrel {

// The state of a programming run that the robot link, the compiler's
// hand-over and the page runs share.
struct LinkState {
    // The port being probed.
    int portNumber = 1;
    // A banner has arrived on the open port during this run.
    bool robotDetected = false;
    // A reset pulse is due at the next tick of the scan's pulse timer.
    bool resetPending = false;
    // The robot's 0xFF bytes are no longer answered.
    bool handshakeDone = false;
    // The last banner said the robot runs its application (else its boot loader).
    bool robotInAppMode = false;
    // The robot's firmware is usable, so program pages may follow.
    bool firmwareOk = false;
    // Non-zero while a transfer may go on: 5 after a banner, 1 during a page
    // run, 0 when it must stop.
    int transferOk = 0;
    // The run was asked for by the Program command; the page runs show their
    // progress texts only then.
    bool programRequested = false;
    // The robot announced itself again while the run was sending: it
    // restarted and lost what it was taking. The page runs send no further
    // frame and leave the run's end to the link.
    bool robotRestarted = false;
};

// A run cannot go on: the port failed under it (a write refused, the device
// gone). Raised inside the compile-and-transfer chain and caught where the
// receive handler started it, which reports it and releases the port.
struct LinkFailure {
    QString message;
    // What the status line says of the run it ended.
    QString status = QStringLiteral("Program Failed, no connection!!!");
};

// The robot's serial port with the waits and the reset pulse that work on it.
class LinkPort {
public:
    static constexpr int kResetHoldMs = 5;
    static constexpr int kResetRecoveryMs = 300;

    LinkPort();

    platform::SerialControl& CM1() { return m_port; }

    // Waits while dispatching pending events, so receive events and timer
    // ticks run nested inside the wait. Each wait keeps its own deadline: a
    // wait that starts inside another one never ends the outer one early.
    void Delay(int milliseconds);

    // One reset pulse on DTR: on, 5 ms, off, 300 ms. False when the line could
    // not be switched (the port is closed or gone); the waits still run.
    bool Reset();

    // Releases the port; nothing else.
    void cmdDisconnect_Click();

private:
    platform::SerialControl m_port;
};

} // namespace ostrel
