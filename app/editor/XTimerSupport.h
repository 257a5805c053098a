#pragma once

#include <QtGlobal>
#include <memory>

namespace ostrel {

class XTimer;

// The system's periodic timers as the timer table uses them. The default
// runs on the platform clock's timers (platform/services), so a faked clock
// drives XTimers in virtual time; a test may install its own to see a
// refused timer.
class SystemTimers {
public:
    virtual ~SystemTimers() = default;
    // Starts a periodic timer that calls XTimerSupport::TimerProc with its id
    // every `intervalMs`; returns 0 when no timer can be had.
    virtual quintptr setTimer(qint32 intervalMs) = 0;
    virtual void killTimer(quintptr id) = 0;
};

// The timer table: slots numbered from 1, each holding a reference to a
// running XTimer, its system timer id (0 = free) and a busy flag. It grows
// by 5 slots at a time and never shrinks.
namespace XTimerSupport {

// Error number and text raised when the system refuses a timer.
constexpr int kNoTimersAvailable = static_cast<int>(0x80047925u);

// Starts a system timer for `timer`, stores it in the first free slot and
// returns the id; raises kNoTimersAvailable when the system refuses.
quintptr StartTimer(const std::shared_ptr<XTimer>& timer, qint32 interval);
// Called by the system for every period of every timer started here. A tick
// still running (inside a wait that dispatches events) is never entered
// again; a tick whose handler fails stops its system timer and frees its slot.
void TimerProc(quintptr id);
// Kills `timer`'s system timer and frees its slot.
void StopTimer(XTimer& timer);

int slotCount();
// Replaces the system timers (null: the platform clock's). The table is emptied.
void setSystemTimers(SystemTimers* timers);
SystemTimers& systemTimers();

} // namespace XTimerSupport

} // namespace ostrel
