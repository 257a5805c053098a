#pragma once

#include "platform/services/Services.h"

#include <QString>

#include <functional>

namespace ostrel {

class Settings;

// Help > Check for Updates: asks the maker's web site for its version file
// and tells the user whether a newer version exists. The request does not
// block the window: the check sends it and returns; the window, told that
// the check waits, takes no input meanwhile but paints and runs its timers.
// A server that has not answered within the time limit counts as a transfer
// error.
class UpdateCheck {
public:
    static constexpr int kTimeLimitMs = 15000;
    static const QString kTimeOutDescription;

    enum class Verdict { UpToDate, NoReply, NewVersion, Ignored };

    // `setWaiting(true)` when the request goes out, `setWaiting(false)` when
    // it has ended, before any message shows.
    UpdateCheck(const Settings& settings, std::function<void(bool waiting)> setWaiting);
    // A check still waiting ends silently.
    ~UpdateCheck();
    UpdateCheck(const UpdateCheck&) = delete;
    UpdateCheck& operator=(const UpdateCheck&) = delete;

    void start();
    // Ends a waiting check without a message (the window closes).
    void cancel();
    bool isWaiting() const { return m_request != 0; }

    // What a reply of the version file means, compared with this program's
    // version as numbers once blanks, line ends and a byte-order mark are
    // trimmed.
    static Verdict judge(const QString& reply);

private:
    void replied(const platform::HttpResult& result);
    void timedOut();
    void stopWaiting();
    static void tell(const QString& text);

    const Settings& m_settings;
    std::function<void(bool)> m_setWaiting;
    platform::Http::RequestId m_request = 0;
    platform::Clock::TimerId m_timeLimit = 0;
};

} // namespace ostrel
