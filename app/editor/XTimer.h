#pragma once

#include <QtGlobal>
#include <functional>
#include <memory>

namespace ostrel {

// A periodic timer with an event (`Tick`), run on system timers by the
// timer table of XTimerSupport. Create it with XTimer::create(): while it
// runs, the timer table holds a reference to it, so a running timer stays
// alive even when its owner has let go of it.
class XTimer : public std::enable_shared_from_this<XTimer> {
public:
    static std::shared_ptr<XTimer> create();
    ~XTimer();

    XTimer(const XTimer&) = delete;
    XTimer& operator=(const XTimer&) = delete;

    bool Enabled() const { return m_enabled; }
    // Setting the same value changes nothing (a running timer keeps its
    // phase). With a non-zero Interval, true starts a system timer and false
    // stops it. Raises "No timers available" when the system refuses one.
    void setEnabled(bool NewValue);

    qint32 Interval() const { return m_interval; }
    // Restarts a running system timer with the new period; 0 stops it while
    // Enabled stays as it is.
    void setInterval(qint32 NewInterval);

    // The handler of the Tick event. A handler that throws stops the timer.
    void setTickHandler(std::function<void()> handler) { m_tick = std::move(handler); }
    // Raises Tick; called by the timer table for each period.
    void RaiseTick();

    // Id of the system timer running for this object, 0 when none.
    quintptr TimerID() const { return m_timerId; }

private:
    XTimer() = default;

    bool m_enabled = false;
    qint32 m_interval = 0;
    quintptr m_timerId = 0;
    std::function<void()> m_tick;
};

} // namespace ostrel
