#pragma once

#include "app/editor/XTimerSupport.h"

#include <map>

namespace ostrel::testing {

// System timers in virtual time: `advance` moves the clock and fires every
// period that falls due, in time order, through XTimerSupport::TimerProc.
// Installs itself for its lifetime; `refuse` makes the next timers fail.
class FakeSystemTimers : public SystemTimers {
public:
    FakeSystemTimers() { XTimerSupport::setSystemTimers(this); }
    ~FakeSystemTimers() override { XTimerSupport::setSystemTimers(nullptr); }

    quintptr setTimer(qint32 intervalMs) override
    {
        if (refuse)
            return 0;
        const quintptr id = ++m_lastId;
        const qint32 period = intervalMs > 0 ? intervalMs : 1;
        m_timers[id] = {period, m_now + period};
        return id;
    }
    void killTimer(quintptr id) override
    {
        m_timers.erase(id);
        ++kills;
    }

    void advance(qint64 ms)
    {
        const qint64 end = m_now + ms;
        for (;;) {
            quintptr dueId = 0;
            qint64 due = end + 1;
            for (const auto& [id, t] : m_timers) {
                if (t.due < due) {
                    due = t.due;
                    dueId = id;
                }
            }
            if (dueId == 0)
                break;
            m_now = due;
            m_timers[dueId].due += m_timers[dueId].interval;
            XTimerSupport::TimerProc(dueId);
        }
        m_now = end;
    }

    // Fires one period of the timer `id` at once, as a nested dispatch would.
    void fire(quintptr id) { XTimerSupport::TimerProc(id); }

    int running() const { return static_cast<int>(m_timers.size()); }
    qint64 now() const { return m_now; }

    bool refuse = false;
    int kills = 0;

private:
    struct Timer {
        qint32 interval;
        qint64 due;
    };
    std::map<quintptr, Timer> m_timers;
    quintptr m_lastId = 0;
    qint64 m_now = 0;
};

} // namespace ostrel::testing
