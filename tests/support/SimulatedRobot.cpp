#include "tests/support/SimulatedRobot.h"

#include "platform/services/Services.h"
#include "tests/support/simulator/LcdModel.h"

#include <cmath>

namespace ostrel::test {

namespace {

constexpr int kBootLoaderBaud = 57600;

// The firmware's program starts behind its own image; everything below the
// boot section is application flash.
constexpr int kApplicationBytes = BootLoaderModel::kBootSectionPage * BootLoaderModel::kPageSize;

} // namespace

SimulatedRobot::SimulatedRobot(KeyLookup keys) : BootLoaderModel(std::move(keys)) {}

SimulatedRobot::~SimulatedRobot()
{
    stopChip();
}

int SimulatedRobot::baudOf(std::uint16_t ubrr, bool doubleSpeed)
{
    static const int rates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    const double actual = double(RobotSimulator::kClockHz) / ((doubleSpeed ? 8.0 : 16.0) * (ubrr + 1));
    int best = rates[0];
    for (int rate : rates) {
        if (std::abs(actual - rate) < std::abs(actual - best))
            best = rate;
    }
    return best;
}

void SimulatedRobot::hostDtrChanged(bool on)
{
    if (on) {
        // The boot loader comes up at its own rate whatever the firmware set.
        stopChip();
        platform::SerialSettings settings = peerSettings();
        settings.baud = kBootLoaderBaud;
        setPeerSettings(settings);
    }
    BootLoaderModel::hostDtrChanged(on);
}

void SimulatedRobot::applicationStarted()
{
    stopChip();
    const std::vector<quint8>& image = flash();
    m_chip = std::make_unique<RobotSimulator>(
        std::vector<std::uint8_t>(image.begin(), image.begin() + RobotSimulator::kProgramAddress));
    m_chip->writeFlash(RobotSimulator::kProgramAddress,
                       std::vector<std::uint8_t>(image.begin() + RobotSimulator::kProgramAddress,
                                                 image.begin() + kApplicationBytes));
    m_chip->lcd(); // the robot carries its display
    m_forwarded = 0;
    m_startedAt = platform::tickCount();
    m_stepTimer = platform::startTimer(kStepMs, [this] { stepChip(); }, false);
}

void SimulatedRobot::applicationByte(quint8 byte)
{
    if (m_chip)
        m_chip->sendSerial({byte});
}

void SimulatedRobot::stepChip()
{
    if (!m_chip)
        return;
    const quint32 elapsed = qMin<quint32>(platform::tickCount() - m_startedAt, quint32(m_runLimitMs));
    const std::uint64_t target = RobotSimulator::cyclesOf(elapsed);
    if (m_chip->cycle() < target)
        m_chip->run(target - m_chip->cycle());

    // The firmware's rate counts once it has switched its receiver or
    // transmitter on (UCSRB RXEN, TXEN); before that the rate registers hold
    // reset values. The robot's rates all fit UBRRL.
    constexpr std::uint16_t kUcsrb = 0x2A;
    if (m_chip->dataByte(kUcsrb) & 0x18) {
        const int baud = baudOf(m_chip->baudRateRegisterLow(), m_chip->doubleSpeed());
        if (baud != peerSettings().baud) {
            platform::SerialSettings settings = peerSettings();
            settings.baud = baud;
            setPeerSettings(settings);
        }
        m_appBaud = baud;
    }
    const auto& out = m_chip->serialOutput();
    if (out.size() > m_forwarded) {
        const QByteArray bytes(reinterpret_cast<const char*>(out.data() + m_forwarded),
                               qsizetype(out.size() - m_forwarded));
        m_forwarded = out.size();
        m_output.append(bytes);
        send(bytes);
    }
    if (elapsed >= quint32(m_runLimitMs)) {
        platform::stopTimer(m_stepTimer);
        m_stepTimer = 0;
    }
}

void SimulatedRobot::stopChip()
{
    if (m_stepTimer != 0) {
        platform::stopTimer(m_stepTimer);
        m_stepTimer = 0;
    }
    m_chip.reset();
}

} // namespace ostrel::test
