/*
 * Implements the faked services: construction installs this object in every service slot and
 * destruction restores the previous set, so the fake must outlive all code that calls the
 * services. Virtual time is a 64-bit millisecond count. Timers sit in a map keyed by increasing
 * id, and advance repeatedly picks the earliest due timer, runs it with its running flag set, then
 * reschedules or erases it. Dialogs, popups and HTTP requests take answers from queues the test
 * filled, fall back to defaults, and record every call for later checks.
 */
#include "tests/support/FakeServices.h"

#include <QCoreApplication>

namespace testsupport {

using platform::MessageButtons;
using platform::MessageResult;

FakeServices::FakeServices()
    : m_previous(platform::services()),
      m_nowAtSet(platform::continuousDays(platform::combine(platform::dateSerial(2024, 6, 15), 0.5)))
{
    // Each of the seven slots points at this object, which implements every service interface;
    // m_previous was captured before this assignment, so an enclosing fake comes back on
    // destruction.
    platform::services() = platform::Services{this, this, this, this, this, this, this};
}

FakeServices::~FakeServices()
{
    platform::services() = m_previous;
}

platform::Date FakeServices::now()
{
    // The date last set plus the virtual milliseconds since, in days: 43200000 ms of advance adds
    // 0.5 days, twelve hours.
    return platform::dateFromContinuousDays(m_nowAtSet + double(m_time - m_timeAtSetNow) / 86400000.0);
}

void FakeServices::setNow(platform::Date now)
{
    m_nowAtSet = platform::continuousDays(now);
    // Remembering the virtual time at the set makes later calls to now count only the time that
    // passes after it.
    m_timeAtSetNow = m_time;
}

void FakeServices::setTickCount(quint32 now)
{
    // Only the low 32 bits change, so the wrap count above them stays: with m_time 0x100000005 and
    // now 10, time becomes 0x10000000A.
    const quint64 time = (m_time & ~quint64(0xFFFFFFFFu)) | now;
    // Each due time shifts by the same step: a timer due at 100 with m_time 40 keeps its 60 ms
    // left after the jump.
    for (auto& [id, timer] : m_timers)
        timer.due = timer.due - m_time + time;
    m_time = time;
}

void FakeServices::advance(quint32 ms)
{
    const quint64 target = m_time + ms;
    for (;;) {
        // The earliest timer due by the target that is not already running;
        // the map's order breaks ties by start order.
        auto next = m_timers.end();
        for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
            if (!it->second.running && !it->second.stopped && it->second.due <= target &&
                (next == m_timers.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == m_timers.end())
            break;
        const TimerId id = next->first;
        // The max keeps time from going back when a timer fell due earlier, as after a busySpin,
        // which moves time without firing.
        m_time = std::max(m_time, next->second.due);
        // While set, the scan skips this timer, so an advance nested in its callback cannot run it
        // again, and stopTimer only marks it.
        next->second.running = true;
        // The copy keeps the callback alive for the whole call, whatever the callback does to its
        // timer's entry.
        const auto onTick = next->second.onTick;
        onTick(); // may start, stop or nest: look the timer up again
        const auto after = m_timers.find(id);
        if (after == m_timers.end())
            continue;
        Timer& timer = after->second;
        timer.running = false;
        // A timer stopped during its own callback is erased only here, after the callback has
        // returned.
        if (timer.stopped || timer.singleShot) {
            m_timers.erase(after);
            continue;
        }
        timer.due += timer.interval;
        // With interval 10 and due 100, a callback that spins until 135 leaves due 110, so the
        // next tick comes at 145, not at 110, 120 and 130.
        if (timer.due <= m_time)
            timer.due = m_time + timer.interval; // the ticks it missed came as this one
    }
    // Time still reaches the target when the last timer fired earlier, and stays later if a
    // callback spun past it.
    m_time = std::max(m_time, target);
}

FakeServices::TimerId FakeServices::startTimer(int intervalMs, std::function<void()> onTick, bool singleShot)
{
    // A zero interval would fire without end within one advance; one
    // millisecond is the finest step of the counter anyway.
    const quint32 interval = static_cast<quint32>(std::max(1, intervalMs));
    // Ids only grow, so the map's order is start order, which advance uses to break ties.
    const TimerId id = ++m_lastTimerId;
    m_timers.emplace(id, Timer{m_time + interval, interval, singleShot, false, false, std::move(onTick)});
    return id;
}

void FakeServices::stopTimer(TimerId id)
{
    const auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    if (found->second.running)
        found->second.stopped = true;
    else
        m_timers.erase(found);
}

void FakeServices::busySpin(quint32 ms)
{
    // Timers that fall due during a spin fire on the next advance.
    m_spins.push_back(ms);
    m_time += ms;
}

void FakeServices::doEvents()
{
    ++m_doEventsCount;
    if (onDoEvents)
        onDoEvents();
    if (m_processQtEvents)
        QCoreApplication::processEvents();
    // Timers due within the step fire here, so a loop that dispatches events until a timer fires
    // ends after that timer's virtual time.
    advance(m_doEventsStep);
}

platform::WindowRect FakeServices::windowRect(const QWidget& widget)
{
    // A rectangle set by the test wins; any other widget asks the real Qt services.
    const auto found = m_windowRects.constFind(&widget);
    if (found != m_windowRects.constEnd())
        return *found;
    return platform::qtServices().screen->windowRect(widget);
}

platform::WindowRect FakeServices::screenRect(const QWidget& widget)
{
    if (m_screenRect)
        return *m_screenRect;
    return platform::qtServices().screen->screenRect(widget);
}

namespace {

MessageResult firstButton(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return MessageResult::Ok;
    case MessageButtons::AbortRetryIgnore:
        return MessageResult::Abort;
    case MessageButtons::YesNoCancel:
    case MessageButtons::YesNo:
        return MessageResult::Yes;
    case MessageButtons::RetryCancel:
        return MessageResult::Retry;
    }
    // Reached only for a value outside the listed button sets.
    return MessageResult::Ok;
}

} // namespace

MessageResult FakeServices::messageBox(const platform::MessageBoxRequest& request)
{
    MessageResult result;
    // A queued answer comes first, then the callback, then the first button.
    if (!m_messageAnswers.empty()) {
        result = m_messageAnswers.front();
        m_messageAnswers.pop_front();
    } else if (onMessageBox) {
        result = onMessageBox(request);
    } else {
        result = firstButton(request.buttons);
    }
    m_messageBoxes.push_back(ShownMessageBox{request, platform::effectiveTitle(request), result});
    return result;
}

std::optional<QString> FakeServices::openFileDialog(const platform::FileDialogRequest& request)
{
    std::optional<QString> result;
    // Open and save dialogs share one answer queue; an empty queue answers with no path, as a
    // cancel.
    if (!m_fileAnswers.empty()) {
        result = m_fileAnswers.front();
        m_fileAnswers.pop_front();
    }
    m_fileDialogs.push_back(ShownFileDialog{false, request, result});
    return result;
}

std::optional<QString> FakeServices::saveFileDialog(const platform::FileDialogRequest& request)
{
    std::optional<QString> result;
    if (!m_fileAnswers.empty()) {
        result = m_fileAnswers.front();
        m_fileAnswers.pop_front();
    }
    m_fileDialogs.push_back(ShownFileDialog{true, request, result});
    return result;
}

bool FakeServices::openUrl(const QString& url)
{
    m_openedUrls.append(url);
    return m_urlOpens;
}

bool FakeServices::openHelp(const QString& helpFile)
{
    m_openedHelpFiles.append(helpFile);
    return m_helpOpens;
}

FakeServices::RequestId FakeServices::startGet(const QString& url, Completion onDone)
{
    m_httpRequests.append(url);
    // Counting up from zero, the first request's id is 1.
    const RequestId id = ++m_lastHttpId;
    m_pendingHttp.push_back(PendingHttp{id, std::move(onDone)});
    return id;
}

void FakeServices::cancelGet(RequestId id)
{
    // An id that is unknown or already completed is ignored and not counted.
    for (auto it = m_pendingHttp.begin(); it != m_pendingHttp.end(); ++it) {
        if (it->id == id) {
            m_pendingHttp.erase(it);
            ++m_cancelledHttp;
            return;
        }
    }
}

bool FakeServices::completeHttp(const platform::HttpResult& result)
{
    if (m_pendingHttp.empty())
        return false;
    // Gone before its completion runs, which may start another request.
    const Completion onDone = std::move(m_pendingHttp.front().onDone);
    m_pendingHttp.pop_front();
    // A request without a completion is still consumed.
    if (onDone)
        onDone(result);
    return true;
}

std::vector<int> FakeServices::popupMenu(QWidget& owner, QPoint at, const std::vector<platform::MenuEntry>& entries)
{
    m_popups.push_back({&owner, at, entries});
    if (onPopup) {
        // The copy gives onPopup an entry that stays valid even if its code opens another popup
        // and m_popups grows.
        const ShownPopup shown = m_popups.back();
        onPopup(shown);
    }
    if (m_popupAnswers.empty())
        return {};
    std::vector<int> path = std::move(m_popupAnswers.front());
    m_popupAnswers.pop_front();
    return path;
}

} // namespace testsupport
