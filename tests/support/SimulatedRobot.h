#pragma once

#include "tests/support/BootLoaderModel.h"
#include "tests/support/simulator/RobotSimulator.h"

#include <memory>

namespace ostrel::test {

// The whole robot on a virtual serial port: the boot-loader model in front
// of the real firmware running in the simulator. When the boot loader starts
// the application, the flash it holds is copied into a fresh simulated chip
// that starts at address 0; a DTR reset drops that chip and restarts the boot
// loader. The chip's serial line is joined to the port at the rate the
// firmware sets.
//
// The chip runs in step with the platform clock (virtual time in tests), for
// at most runLimitMs after each start, so that a test that leaves a robot
// looping does not spend real time on it.
class SimulatedRobot : public BootLoaderModel {
public:
    static constexpr int kStepMs = 2;
    static constexpr int kDefaultRunLimitMs = 3000;

    explicit SimulatedRobot(KeyLookup keys);
    ~SimulatedRobot() override;

    void setRunLimitMs(int ms) { m_runLimitMs = ms; }

    // The chip of the current application run; nullptr while the boot loader
    // holds the robot.
    RobotSimulator* chip() const { return m_chip.get(); }
    // Every byte the firmware sent on its serial line, over all runs.
    const QByteArray& applicationOutput() const { return m_output; }
    // The line rate the firmware set last (0 before it set one).
    int applicationBaud() const { return m_appBaud; }

    // The standard rate nearest to what the chip's rate registers give.
    static int baudOf(std::uint16_t ubrr, bool doubleSpeed);

protected:
    void hostDtrChanged(bool on) override;
    void applicationStarted() override;
    void applicationByte(quint8 byte) override;

private:
    void stepChip();
    void stopChip();

    std::unique_ptr<RobotSimulator> m_chip;
    int m_stepTimer = 0;
    quint32 m_startedAt = 0;
    int m_runLimitMs = kDefaultRunLimitMs;
    std::size_t m_forwarded = 0;
    int m_appBaud = 0;
    QByteArray m_output;
};

} // namespace ostrel::test
