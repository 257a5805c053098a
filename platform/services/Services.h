#pragma once

#include "platform/core/DateValue.h"

#include <QPoint>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

// Process-wide services: time and timers, event dispatch, cursor and window
// geometry, message boxes and file dialogs, beep, drag thresholds, web and help
// openers and HTTP. The program and the controls reach them only through the
// free functions at the end of this header, so that a test can put fakes in
// their place (tests/support/FakeServices.h installs all of them at once).
//
// Every service is a small interface; `services()` holds the ones in use,
// which are the Qt implementations until something else is installed:
//
//     platform::services().clock = &myClock;   // install
//     platform::resetServices();               // back to the Qt implementations
//
// Installed objects are not owned; they must outlive their installation.
namespace platform {

// ---- Time ----------------------------------------------------------------

// The system's millisecond tick counter, its timers and the local date and
// time.
class Clock {
public:
    using TimerId = int;

    virtual ~Clock() = default;

    // The local date and time: what "today", "this month" and "this year"
    // mean to every caller.
    virtual Date now() = 0;

    // Milliseconds on a free-running counter; wraps around at 2^32, so compare
    // two readings by their unsigned difference.
    virtual quint32 tickCount() = 0;

    // Starts a timer that calls onTick every intervalMs milliseconds (once
    // when singleShot) from the event dispatch of the GUI thread, until it is
    // stopped. A timer is not called again while its own call is running.
    // Returns an id above 0.
    virtual TimerId startTimer(int intervalMs, std::function<void()> onTick, bool singleShot = false) = 0;

    // Stops a timer; stopping an unknown or stopped timer does nothing. A
    // timer may stop itself from its own call.
    virtual void stopTimer(TimerId id) = 0;

    // Spins without dispatching anything until ms milliseconds have elapsed
    // on the tick counter.
    virtual void busySpin(quint32 ms);
};

// Dispatch of the pending events of the GUI thread.
class EventLoop {
public:
    virtual ~EventLoop() = default;
    // Handles the events that are pending now, then returns.
    virtual void doEvents() = 0;
    // Handles the events that are pending now; when there are none, sleeps
    // until the next one arrives (a due timer counts as one), then handles
    // it. A wait that loops on this uses no processor time between events.
    virtual void waitForEvents() { doEvents(); }
};

// ---- Cursor and windows --------------------------------------------------

// A window's rectangle in screen pixels. Right and bottom are exclusive: a
// window 10 pixels wide at left 100 has right 110.
struct WindowRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }

    // The hover test of the controls: all four edges count as inside, so the
    // column x = right and the row y = bottom (one pixel beyond the window)
    // still do.
    bool containsWithEdges(QPoint p) const
    {
        return left <= p.x() && p.x() <= right && top <= p.y() && p.y() <= bottom;
    }

    friend bool operator==(const WindowRect&, const WindowRect&) = default;
};

class Screen {
public:
    virtual ~Screen() = default;
    // The cursor position in screen pixels.
    virtual QPoint cursorPos() = 0;
    // The widget's rectangle in screen pixels.
    virtual WindowRect windowRect(const QWidget& widget) = 0;
    // The rectangle, in screen pixels, of the screen that holds the widget
    // (the primary screen for a widget on none): where a window that opens
    // beside it must stay.
    virtual WindowRect screenRect(const QWidget& widget) = 0;
    // How far the pointer must move, in pixels, before a press becomes a drag.
    virtual QSize dragThreshold() = 0;
};

// ---- Message boxes and file dialogs --------------------------------------

enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MessageIcon { None, Critical, Question, Exclamation, Information };
enum class MessageResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    // Empty: the application title (QGuiApplication's display name).
    QString title;
};

// The title a box shows: its own, or the application title when it has none.
QString effectiveTitle(const MessageBoxRequest& request);

struct FileDialogRequest {
    QString title;
    // Pairs of description and pattern separated by "|", the patterns of one
    // pair separated by ";": "Ostrel Files (*.orx)|*.orx".
    QString filter;
    QString initialFileName;
};

// A filter in the "|" form as Qt's file dialogs take it:
// "Ostrel Files (*.orx)|*.orx" becomes "Ostrel Files (*.orx)".
QString qtFileFilter(const QString& filter);

// A saved file's path as desktop save dialogs complete it: a file name without
// an extension gets the one of the filter's first pattern ("test" becomes
// "test.orx" for "Ostrel Files (*.orx)|*.orx"); a name with an extension of
// its own keeps it. A dot that starts or ends the name starts no extension
// ("test." becomes "test.orx"), and dots in folder names do not count. A
// filter whose first pattern is not "*.ext" adds nothing.
QString withDefaultSuffix(const QString& path, const QString& filter);

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows a modal message box and returns the button the user chose.
    virtual MessageResult messageBox(const MessageBoxRequest& request) = 0;
    // The path chosen in a modal open or save dialog; nothing when cancelled.
    // The save dialog does not ask about replacing an existing file; callers
    // that want that ask themselves.
    virtual std::optional<QString> openFileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFileDialog(const FileDialogRequest& request) = 0;
};

// ---- Desktop and network -------------------------------------------------

class Desktop {
public:
    virtual ~Desktop() = default;
    virtual void beep() = 0;
    // Hands a web address to the system's default handler; false when that failed.
    virtual bool openUrl(const QString& url) = 0;
    // Opens a help file at its start page; a relative name is looked up next
    // to the program. False when that failed.
    virtual bool openHelp(const QString& helpFile) = 0;
};

struct HttpResult {
    bool ok = false;
    // The reply's body as text (Windows-1252), also for an error page of the server.
    QString text;
    // Why no reply came (no connection, refused address, cancelled), when !ok.
    QString errorDescription;
};

class Http {
public:
    using RequestId = int;
    using Completion = std::function<void(const HttpResult&)>;

    virtual ~Http() = default;
    // Sends one GET of an http or https address and returns at once. `onDone`
    // runs exactly once, later, from the event dispatch of the GUI thread,
    // unless the request is cancelled first; never from within this call.
    // Returns an id above 0.
    virtual RequestId startGet(const QString& url, Completion onDone) = 0;
    // Drops a request: its completion never runs. Cancelling an unknown or
    // completed request does nothing; a completion may cancel its own id.
    virtual void cancelGet(RequestId id) = 0;
};

// ---- Popup menus ----------------------------------------------------------

// One item of a popup menu; a caption of "-" is a separator line, and an
// item with children opens a submenu.
struct MenuEntry {
    QString caption;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
    std::vector<MenuEntry> children;
};

class Popups {
public:
    virtual ~Popups() = default;
    // Shows a popup menu with its top-left corner at `at` in the owner's
    // pixels and returns once it has closed: the indexes of the chosen item
    // from the top level down, or nothing when the user chose none.
    virtual std::vector<int> popupMenu(QWidget& owner, QPoint at, const std::vector<MenuEntry>& entries) = 0;
};

// ---- The installed services ----------------------------------------------

struct Services {
    Clock* clock = nullptr;
    EventLoop* eventLoop = nullptr;
    Screen* screen = nullptr;
    Dialogs* dialogs = nullptr;
    Desktop* desktop = nullptr;
    Http* http = nullptr;
    Popups* popups = nullptr;
};

// The services in use; assign a member to install a replacement.
Services& services();

// Puts the Qt implementations back in every slot.
void resetServices();

// The Qt implementations, for a replacement that delegates some calls.
Services qtServices();

// ---- Calls for the program and the controls -----------------------------

quint32 tickCount();
Date now();
Clock::TimerId startTimer(int intervalMs, std::function<void()> onTick, bool singleShot = false);
void stopTimer(Clock::TimerId id);
void busySpin(quint32 ms);
void doEvents();
void waitForEvents();

QPoint cursorPos();
WindowRect windowRect(const QWidget& widget);
WindowRect screenRect(const QWidget& widget);
QSize dragThreshold();

MessageResult messageBox(const QString& text, MessageButtons buttons = MessageButtons::Ok,
                         MessageIcon icon = MessageIcon::None, const QString& title = {});
std::optional<QString> openFileDialog(const QString& title, const QString& filter,
                                      const QString& initialFileName = {});
// The chosen path with the filter's default extension added when the name has
// none (see withDefaultSuffix), whichever dialog is installed, so that a
// project saved under a bare name is listed again by an open dialog with the
// same filter.
std::optional<QString> saveFileDialog(const QString& title, const QString& filter,
                                      const QString& initialFileName = {});

void beep();
bool openUrl(const QString& url);
bool openHelp(const QString& helpFile);
// The full path that openHelp tries for a help file, so that a failure can
// name it: a relative name lies next to the program.
QString helpFilePath(const QString& helpFile);
// See Http::startGet and Http::cancelGet.
Http::RequestId startHttpGet(const QString& url, Http::Completion onDone);
void cancelHttpGet(Http::RequestId id);

std::vector<int> popupMenu(QWidget& owner, QPoint at, const std::vector<MenuEntry>& entries);

} // namespace platform
