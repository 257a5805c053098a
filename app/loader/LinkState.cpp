/*
 * Drives the robot's serial port with line settings 57600,n,8,1. A wait pumps events until a
 * one-shot timer marks its own flag. A reset switches DTR on and off around two such waits.
 */
#include "app/loader/LinkState.h"

#include "platform/services/Services.h"

#include <memory>

namespace ostrel {

LinkPort::LinkPort()
{
    m_port.setSettings(QStringLiteral("57600,n,8,1"));
}

void LinkPort::Delay(int milliseconds)
{
    // The timer's callback shares ownership of the flag, so a tick never writes to a flag that has
    // already gone.
    auto done = std::make_shared<bool>(false);
    const auto timer = platform::startTimer(
        milliseconds, [done] { *done = true; }, true);
    // Sleeps between events: the deadline's own timer wakes the last turn.
    while (!*done)
        platform::waitForEvents();
    platform::stopTimer(timer);
}

bool LinkPort::Reset()
{
    const bool on = m_port.setDtrEnable(true);
    Delay(kResetHoldMs);
    const bool off = m_port.setDtrEnable(false);
    Delay(kResetRecoveryMs);
    return on && off;
}

void LinkPort::cmdDisconnect_Click()
{
    if (m_port.isOpen())
        m_port.close();
}

} // namespace ostrel
