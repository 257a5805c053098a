#pragma once

#include <functional>

namespace ostrel {

// What the robot link needs of the main window's end-of-run timer: a wait
// that, once over, puts the window back to "Ready...", and a hold that keeps
// it from doing so while a programming run is under way.
class EndOfRun {
public:
    virtual ~EndOfRun() = default;
    // Starts (or, when already running, keeps) the wait.
    virtual void start() = 0;
    // Starts the wait afresh: the end of a run counts its wait from there,
    // whatever an earlier run or a save left running.
    virtual void restart() = 0;
    virtual bool running() const = 0;
    // While hold() is true the end of the wait changes nothing on the window.
    virtual void setHoldWhile(std::function<bool()> hold) = 0;
};

} // namespace ostrel
