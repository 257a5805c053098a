/*
 * A system timer runs only while the object is both enabled and given a non-zero interval, and the
 * two setters keep it that way. The timer table holds a shared_from_this reference, which is why
 * instances come only from create().
 */
#include "app/editor/XTimer.h"

#include "app/editor/XTimerSupport.h"

namespace ostrel {

std::shared_ptr<XTimer> XTimer::create()
{
    return std::shared_ptr<XTimer>(new XTimer());
}

XTimer::~XTimer()
{
    if (m_timerId != 0) {
        try {
            // A destructor must not throw, so a failure to kill the timer is swallowed.
            XTimerSupport::systemTimers().killTimer(m_timerId);
        } catch (...) {
        }
    }
}

void XTimer::setEnabled(bool NewValue)
{
    if (NewValue == m_enabled)
        return;
    m_enabled = NewValue;
    if (m_interval == 0)
        return;
    if (NewValue) {
        // shared_from_this needs an owning shared_ptr; the private constructor ensures there is
        // one.
        m_timerId = XTimerSupport::StartTimer(shared_from_this(), m_interval);
    } else if (m_timerId != 0) {
        XTimerSupport::StopTimer(*this);
        m_timerId = 0;
    }
}

void XTimer::setInterval(qint32 NewInterval)
{
    if (NewInterval == m_interval)
        return;
    m_interval = NewInterval;
    if (m_timerId != 0) {
        XTimerSupport::StopTimer(*this);
        m_timerId = 0;
    }
    if (NewInterval != 0 && m_enabled)
        m_timerId = XTimerSupport::StartTimer(shared_from_this(), NewInterval);
}

void XTimer::RaiseTick()
{
    if (m_tick)
        m_tick();
}

} // namespace ostrel
