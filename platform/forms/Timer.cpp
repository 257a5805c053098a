/*
 * Drives a timer on the services clock from Interval and Enabled. Each change stops any running
 * timer and starts a new one only while the part is enabled with an interval above 0; each tick
 * runs the Timer handler through the event dispatch, tied to the owner.
 */
#include "platform/forms/Timer.h"

#include "platform/core/RuntimeError.h"
#include "platform/forms/EventDispatch.h"
#include "platform/services/Services.h"

namespace platform::forms {

Timer::Timer(const QString& name, const QObject* owner) : m_name(name), m_owner(owner) {}

Timer::~Timer()
{
    // The callback captures this, so the timer is stopped before the part goes away.
    stop();
}

void Timer::setInterval(int milliseconds)
{
    // The range is checked before anything changes, so an invalid value leaves the running timer
    // untouched.
    if (milliseconds < 0 || milliseconds > 65535)
        throw RuntimeError(RuntimeError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
    m_interval = milliseconds;
    restart();
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    restart();
}

void Timer::restart()
{
    stop();
    if (m_enabled && m_interval > 0)
        m_id = platform::startTimer(m_interval, [this] { tick(); });
}

void Timer::stop()
{
    if (m_id != 0)
        platform::stopTimer(std::exchange(m_id, 0));
}

void Timer::tick()
{
    if (onTimer)
        runEventHandler(m_owner, onTimer);
}

} // namespace platform::forms
