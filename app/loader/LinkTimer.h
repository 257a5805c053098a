#pragma once

#include <functional>

namespace ostrel {

// A periodic timer of the link in the manner of a form's timer: an interval,
// an Enabled switch and a tick that is never re-entered. Starting a running
// timer changes nothing.
class LinkTimer {
public:
    LinkTimer(int intervalMs, std::function<void()> tick);
    ~LinkTimer();
    LinkTimer(const LinkTimer&) = delete;
    LinkTimer& operator=(const LinkTimer&) = delete;

    int interval() const { return m_interval; }
    bool isEnabled() const { return m_id != 0; }
    void start();
    void stop();

private:
    int m_interval;
    std::function<void()> m_tick;
    int m_id = 0;
};

} // namespace ostrel
