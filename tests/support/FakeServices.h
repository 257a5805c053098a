#pragma once

#include "platform/services/Services.h"

#include <QHash>
#include <QStringList>

#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace testsupport {

// Every platform service at once, faked: virtual time and timers, a scripted
// cursor, scripted message boxes and file dialogs, recorded beeps, openers and
// HTTP requests. Creating one installs it; destroying it puts back whatever was
// installed before, so fakes nest.
//
// Time only moves when a test says so (advance), when code spins (busySpin
// moves time without firing timers, as nothing is dispatched during a spin) or
// when code dispatches events: every doEvents moves virtual time by
// doEventsStep (1 ms unless set), so waits that dispatch events until a timer
// fires end after their virtual time.
class FakeServices : public platform::Clock,
                     public platform::EventLoop,
                     public platform::Screen,
                     public platform::Dialogs,
                     public platform::Desktop,
                     public platform::Http,
                     public platform::Popups {
public:
    FakeServices();
    ~FakeServices() override;
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    // ---- Time ---------------------------------------------------------
    // The local date and time: the one set (15 June 2024, 12:00 unless set),
    // moved on by the virtual time that passed since.
    platform::Date now() override;
    void setNow(platform::Date now);
    quint32 tickCount() override { return static_cast<quint32>(m_time); }
    // Sets the counter (e.g. near its wrap-around); timers keep their
    // remaining time.
    void setTickCount(quint32 now);
    // Moves virtual time by ms, firing every timer that falls due on the way
    // in the order of its due time (timers due at the same time in the order
    // they were started). A periodic timer that fell behind fires once.
    void advance(quint32 ms);
    TimerId startTimer(int intervalMs, std::function<void()> onTick, bool singleShot = false) override;
    void stopTimer(TimerId id) override;
    void busySpin(quint32 ms) override;
    int activeTimerCount() const { return int(m_timers.size()); }
    // The durations of all spins so far.
    const std::vector<quint32>& spins() const { return m_spins; }

    // ---- Event dispatch -------------------------------------------------
    void doEvents() override;
    int doEventsCount() const { return m_doEventsCount; }
    void setDoEventsStep(quint32 ms) { m_doEventsStep = ms; }
    // Whether doEvents also lets Qt handle its pending events (true unless set).
    void setProcessQtEvents(bool process) { m_processQtEvents = process; }
    // Runs on every doEvents before time moves: a test's way to have
    // something arrive while code waits.
    std::function<void()> onDoEvents;

    // ---- Screen -------------------------------------------------------
    QPoint cursorPos() override
    {
        ++m_cursorReads;
        return m_cursor;
    }
    void setCursorPos(QPoint pos) { m_cursor = pos; }
    // How often the cursor was read: on a display server, each read is a
    // round trip.
    int cursorReadCount() const { return m_cursorReads; }
    // Widgets without a set rectangle report their Qt geometry.
    platform::WindowRect windowRect(const QWidget& widget) override;
    void setWindowRect(const QWidget* widget, platform::WindowRect rect) { m_windowRects[widget] = rect; }
    // Every widget's screen, once set; until then Qt's screen of the widget.
    platform::WindowRect screenRect(const QWidget& widget) override;
    void setScreenRect(platform::WindowRect rect) { m_screenRect = rect; }
    QSize dragThreshold() override { return m_dragThreshold; }
    void setDragThreshold(QSize threshold) { m_dragThreshold = threshold; }

    // ---- Dialogs -------------------------------------------------------
    struct ShownMessageBox {
        platform::MessageBoxRequest request;
        QString title; // as shown: the request's, or the application title
        platform::MessageResult result;
    };
    struct ShownFileDialog {
        bool save;
        platform::FileDialogRequest request;
        std::optional<QString> result;
    };
    platform::MessageResult messageBox(const platform::MessageBoxRequest& request) override;
    std::optional<QString> openFileDialog(const platform::FileDialogRequest& request) override;
    std::optional<QString> saveFileDialog(const platform::FileDialogRequest& request) override;
    // Scripted answers, used in order. An unscripted box answers with its
    // first button (OK, Abort, Yes or Retry); an unscripted file dialog is
    // cancelled.
    void answerNextMessageBox(platform::MessageResult result) { m_messageAnswers.push_back(result); }
    void answerNextFileDialog(std::optional<QString> path) { m_fileAnswers.push_back(std::move(path)); }
    // When set, answers every message box that has no scripted answer; it
    // may also act (advance time, feed input) while the box is "open".
    std::function<platform::MessageResult(const platform::MessageBoxRequest&)> onMessageBox;
    const std::vector<ShownMessageBox>& messageBoxes() const { return m_messageBoxes; }
    void clearMessageBoxes() { m_messageBoxes.clear(); }
    const std::vector<ShownFileDialog>& fileDialogs() const { return m_fileDialogs; }

    // ---- Desktop and network ------------------------------------------
    void beep() override { ++m_beeps; }
    int beepCount() const { return m_beeps; }
    bool openUrl(const QString& url) override;
    bool openHelp(const QString& helpFile) override;
    const QStringList& openedUrls() const { return m_openedUrls; }
    const QStringList& openedHelpFiles() const { return m_openedHelpFiles; }
    // Fail from now on, as a desktop without a handler or a missing file;
    // the address or file is recorded all the same.
    void setUrlOpens(bool opens) { m_urlOpens = opens; }
    void setHelpOpens(bool opens) { m_helpOpens = opens; }

    // A request stays pending until the test completes it (as the reply
    // arriving) or the code cancels it.
    RequestId startGet(const QString& url, Completion onDone) override;
    void cancelGet(RequestId id) override;
    // Completes the oldest pending request; false when none is pending.
    bool completeHttp(const platform::HttpResult& result);
    bool replyHttp(const QString& text) { return completeHttp({true, text, {}}); }
    bool failHttp(const QString& description) { return completeHttp({false, {}, description}); }
    int pendingHttpCount() const { return int(m_pendingHttp.size()); }
    int cancelledHttpCount() const { return m_cancelledHttp; }
    // Every address requested, in order.
    const QStringList& httpRequests() const { return m_httpRequests; }

    // ---- Popup menus ----------------------------------------------------
    struct ShownPopup {
        const QWidget* owner;
        QPoint at;
        std::vector<platform::MenuEntry> entries;
    };
    std::vector<int> popupMenu(QWidget& owner, QPoint at, const std::vector<platform::MenuEntry>& entries) override;
    // Scripted choices (indexes from the top level down; empty: none), used
    // in order. An unscripted popup closes without a choice.
    void chooseInNextPopup(std::vector<int> path) { m_popupAnswers.push_back(std::move(path)); }
    // Runs while a popup is "open", before it answers.
    std::function<void(const ShownPopup&)> onPopup;
    const std::vector<ShownPopup>& popups() const { return m_popups; }

private:
    struct Timer {
        quint64 due;
        quint32 interval;
        bool singleShot;
        bool running = false;
        bool stopped = false;
        std::function<void()> onTick;
    };

    platform::Services m_previous;
    // Virtual time that does not wrap, so that due times order correctly;
    // the tick count is its low 32 bits.
    quint64 m_time = 0;
    std::map<TimerId, Timer> m_timers;
    TimerId m_lastTimerId = 0;
    std::vector<quint32> m_spins;
    double m_nowAtSet;
    quint64 m_timeAtSetNow = 0;

    int m_doEventsCount = 0;
    int m_cursorReads = 0;
    quint32 m_doEventsStep = 1;
    bool m_processQtEvents = true;

    QPoint m_cursor;
    QHash<const QWidget*, platform::WindowRect> m_windowRects;
    std::optional<platform::WindowRect> m_screenRect;
    QSize m_dragThreshold{4, 4};

    std::deque<platform::MessageResult> m_messageAnswers;
    std::deque<std::optional<QString>> m_fileAnswers;
    std::vector<ShownMessageBox> m_messageBoxes;
    std::vector<ShownFileDialog> m_fileDialogs;

    int m_beeps = 0;
    QStringList m_openedUrls;
    QStringList m_openedHelpFiles;
    bool m_urlOpens = true;
    bool m_helpOpens = true;
    struct PendingHttp {
        RequestId id;
        Completion onDone;
    };
    std::deque<PendingHttp> m_pendingHttp;
    RequestId m_lastHttpId = 0;
    int m_cancelledHttp = 0;
    QStringList m_httpRequests;

    std::deque<std::vector<int>> m_popupAnswers;
    std::vector<ShownPopup> m_popups;
};

} // namespace testsupport
