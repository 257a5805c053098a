/*
 * Keeps the table of slots that ties system timer ids to XTimers. StartTimer obtains an id from
 * the current SystemTimers and stores it in a free slot. TimerProc finds the slot by id, blocks
 * re-entry with the busy flag and raises the tick. StopTimer kills the system timer and frees the
 * slot. The default SystemTimers, built on the platform clock, is created on first use.
 */
#include "app/editor/XTimerSupport.h"

#include "app/editor/XTimer.h"
#include "platform/core/RuntimeError.h"

#include "platform/services/Services.h"

#include <vector>

namespace ostrel::XTimerSupport {

namespace {

struct Slot {
    std::shared_ptr<XTimer> timer;
    quintptr id = 0;
    bool busy = false;
};

// The platform's timers, which tests drive in virtual time.
class ClockSystemTimers : public SystemTimers {
public:
    quintptr setTimer(qint32 intervalMs) override
    {
        // The callback learns its own id only after the timer exists.
        auto id = std::make_shared<quintptr>(0);
        const int started = platform::startTimer(intervalMs, [id] { TimerProc(*id); });
        *id = started > 0 ? static_cast<quintptr>(started) : 0;
        return *id;
    }
    void killTimer(quintptr id) override { platform::stopTimer(static_cast<platform::Clock::TimerId>(id)); }
};

std::vector<Slot>& timerSlots()
{
    static std::vector<Slot> table;
    return table;
}

SystemTimers* g_timers = nullptr;

Slot* slotWithId(quintptr id)
{
    for (Slot& slot : timerSlots()) {
        if (slot.id == id)
            return &slot;
    }
    return nullptr;
}

} // namespace

SystemTimers& systemTimers()
{
    if (!g_timers) {
        static ClockSystemTimers clockTimers;
        g_timers = &clockTimers;
    }
    return *g_timers;
}

void setSystemTimers(SystemTimers* timers)
{
    // Slots holding ids from the replaced system are dropped so they cannot match the new one's
    // ids.
    timerSlots().clear();
    g_timers = timers;
}

int slotCount()
{
    return static_cast<int>(timerSlots().size());
}

quintptr StartTimer(const std::shared_ptr<XTimer>& timer, qint32 interval)
{
    const quintptr id = systemTimers().setTimer(interval);
    if (id == 0)
        throw platform::RuntimeError(kNoTimersAvailable, QStringLiteral("No timers available"));
    // A free slot has id 0. With five slots all in use, the table grows to ten and index 5 is
    // used.
    Slot* slot = slotWithId(0);
    if (!slot) {
        std::vector<Slot>& table = timerSlots();
        const size_t first = table.size();
        table.resize(first + 5);
        slot = &table[first];
    }
    slot->timer = timer;
    slot->id = id;
    slot->busy = false;
    return id;
}

void TimerProc(quintptr id)
{
    Slot* slot = slotWithId(id);
    // A tick for an unknown id kills that system timer, so it does not keep firing.
    if (!slot || id == 0) {
        systemTimers().killTimer(id);
        return;
    }
    if (slot->busy)
        return;
    slot->busy = true;
    // Keep the object alive through its own tick, which may stop it.
    const std::shared_ptr<XTimer> timer = slot->timer;
    // An index is kept because a tick that starts another timer can resize the table and move the
    // slots.
    const size_t index = static_cast<size_t>(slot - timerSlots().data());
    try {
        timer->RaiseTick();
    } catch (...) {
        systemTimers().killTimer(id);
        Slot& failed = timerSlots()[index];
        // The slot is cleared only if it still holds this id; the handler may already have stopped
        // the timer and the slot been reused.
        if (failed.id == id) {
            failed.id = 0;
            failed.timer.reset();
        }
    }
    timerSlots()[index].busy = false;
}

void StopTimer(XTimer& timer)
{
    const quintptr id = timer.TimerID();
    if (id == 0)
        return;
    if (Slot* slot = slotWithId(id)) {
        systemTimers().killTimer(id);
        slot->timer.reset();
        slot->id = 0;
    }
}

} // namespace ostrel::XTimerSupport
