#pragma once

#include "app/loader/EndOfRun.h"

#include <functional>
#include <memory>

namespace ostrel {

class MainSurface;
class XTimer;

// `TMPrg`, the main window's end-of-run timer: 2000 ms, disabled until a
// caller enables it. Saving a project and the end of a programming run
// enable it; when it fires it puts the window back to "Ready..." once.
class EndOfRunTimer : public EndOfRun {
public:
    static constexpr int kInterval = 2000;

    explicit EndOfRunTimer(MainSurface& surface);
    ~EndOfRunTimer() override;

    XTimer& TMPrg() { return *m_timer; }
    // Starts (or, when already running, keeps) the 2000 ms wait.
    void start() override;
    // Starts the 2000 ms wait afresh.
    void restart() override;
    bool running() const override;

    // The tick: progress bar to 0, the timer stops (so it fires once per
    // enabling), "Ready..." in the status line, the Program button enabled.
    void TMPrg_Timer();

    // While hold() is true the tick only stops the timer: a project saved
    // during a programming run must not put the run's status line, progress
    // bar and disabled Program button back to "Ready...".
    void setHoldWhile(std::function<bool()> hold) override { m_hold = std::move(hold); }

private:
    MainSurface& m_surface;
    std::function<bool()> m_hold;
    std::shared_ptr<XTimer> m_timer;
};

} // namespace ostrel
