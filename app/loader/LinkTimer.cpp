/*
 * Wraps a platform timer id, where zero means stopped. The destructor stops the timer, so the
 * callback, which captures this, is unregistered before the object goes.
 */
#include "app/loader/LinkTimer.h"

#include "platform/services/Services.h"

namespace ostrel {

LinkTimer::LinkTimer(int intervalMs, std::function<void()> tick)
    : m_interval(intervalMs), m_tick(std::move(tick))
{
}

LinkTimer::~LinkTimer()
{
    stop();
}

void LinkTimer::start()
{
    if (m_id == 0)
        m_id = platform::startTimer(m_interval, [this] { m_tick(); });
}

void LinkTimer::stop()
{
    if (m_id != 0) {
        platform::stopTimer(m_id);
        m_id = 0;
    }
}

} // namespace ostrel
