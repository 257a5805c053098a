/*
 * Holds the Qt-backed clock, event loop, screen, dialogs, desktop, HTTP and popup-menu services in
 * one static instance. services() keeps the table of installed pointers, which starts out pointing
 * at them. Each free call at the end goes through its installed pointer, or through the Qt
 * implementation when that slot is null. Timers and HTTP requests sit in maps under ids counted up
 * from 1. Qt objects are deleted later because the signal being handled may come from them. The
 * filter helpers turn "description|patterns" strings into Qt's filter form and complete a saved
 * name's extension.
 */
#include "platform/services/Services.h"

#include "platform/core/Windows1252.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <array>
#include <map>
#include <memory>

namespace platform {

void Clock::busySpin(quint32 ms)
{
    const quint32 start = tickCount();
    // Unsigned subtraction keeps working when the tick count wraps. For example, start 0xFFFFFFF0
    // and now 0x10 differ by 32.
    while (tickCount() - start < ms) {
    }
}

namespace {

// ---- Qt implementations ----------------------------------------------------

class QtClock final : public Clock {
public:
    Date now() override { return fromQDateTime(QDateTime::currentDateTime()); }

    quint32 tickCount() override
    {
        QElapsedTimer timer;
        timer.start();
        // Milliseconds since the monotonic clock's reference, cut to 32 bits, so the value wraps
        // about every 49.7 days.
        return static_cast<quint32>(timer.msecsSinceReference());
    }

    TimerId startTimer(int intervalMs, std::function<void()> onTick, bool singleShot) override
    {
        // Ids start at 1 and are not reused by this clock.
        const TimerId id = ++m_lastId;
        auto entry = std::make_unique<Entry>();
        entry->timer = new QTimer;
        entry->timer->setTimerType(Qt::PreciseTimer);
        // A negative interval is clamped to 0.
        entry->timer->setInterval(std::max(0, intervalMs));
        entry->timer->setSingleShot(singleShot);
        entry->onTick = std::move(onTick);
        // The lambda captures the id, not the entry, so a timeout that arrives after the entry is
        // gone finds nothing in fire.
        QObject::connect(entry->timer, &QTimer::timeout, [this, id] { fire(id); });
        entry->timer->start();
        m_timers.emplace(id, std::move(entry));
        return id;
    }

    void stopTimer(TimerId id) override
    {
        const auto found = m_timers.find(id);
        if (found == m_timers.end())
            return;
        // Stopped first so that no further timeouts are queued.
        found->second->timer->stop();
        // A timer may stop itself from its own call; its entry goes once that
        // call has returned.
        if (found->second->running)
            found->second->stopped = true;
        else
            m_timers.erase(found);
    }

private:
    struct Entry {
        // Deleted later: the timer may be the sender of the signal being handled.
        QTimer* timer = nullptr;
        std::function<void()> onTick;
        bool running = false;
        bool stopped = false;

        ~Entry()
        {
            // Disconnecting keeps an already queued timeout from reaching fire.
            timer->disconnect();
            timer->deleteLater();
        }
    };

    void fire(TimerId id)
    {
        const auto found = m_timers.find(id);
        // A timeout that arrives while the callback runs, for example from an event loop it spins,
        // is ignored rather than nested.
        if (found == m_timers.end() || found->second->running)
            return;
        Entry& entry = *found->second;
        entry.running = true;
        const auto onTick = entry.onTick;
        onTick();
        entry.running = false;
        // The entry was not erased during the call, since stopTimer only marks it while running,
        // so entry is still valid here.
        if (entry.stopped || entry.timer->isSingleShot())
            m_timers.erase(id);
    }

    std::map<TimerId, std::unique_ptr<Entry>> m_timers;
    TimerId m_lastId = 0;
};

class QtEventLoop final : public EventLoop {
public:
    void doEvents() override { QCoreApplication::processEvents(QEventLoop::AllEvents); }
    void waitForEvents() override
    {
        // Blocks until at least one event arrives, then processes what is pending.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
};

class QtScreen final : public Screen {
public:
    QPoint cursorPos() override { return QCursor::pos(); }

    WindowRect windowRect(const QWidget& widget) override
    {
        // Client area in global coordinates, with right and bottom one past the last pixel.
        const QPoint topLeft = widget.mapToGlobal(QPoint(0, 0));
        return WindowRect{topLeft.x(), topLeft.y(), topLeft.x() + widget.width(),
                          topLeft.y() + widget.height()};
    }

    WindowRect screenRect(const QWidget& widget) override
    {
        const QScreen* screen = widget.screen();
        // Falls back to the primary screen, then to an empty rectangle when there is no screen at
        // all.
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (!screen)
            return {};
        const QRect area = screen->geometry();
        return WindowRect{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    }

    QSize dragThreshold() override
    {
        const int distance = QGuiApplication::styleHints()->startDragDistance();
        return QSize(distance, distance);
    }
};

QMessageBox::StandardButtons standardButtons(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    // Reached only for a value outside the enumeration.
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None:
        return QMessageBox::NoIcon;
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

MessageResult resultOf(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok:
        return MessageResult::Ok;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    case QMessageBox::Abort:
        return MessageResult::Abort;
    case QMessageBox::Retry:
        return MessageResult::Retry;
    case QMessageBox::Ignore:
        return MessageResult::Ignore;
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    default:
        break;
    }
    // Closed without a button: the answer that changes nothing.
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageResult::Ok;
    case MessageButtons::YesNo:
        return MessageResult::No;
    case MessageButtons::AbortRetryIgnore:
        return MessageResult::Abort;
    default:
        return MessageResult::Cancel;
    }
}

// Tells a file's icon and type from its kind and name alone. Qt's own provider
// reads a file whose name does not tell its type to guess it from the content,
// and the dialog's model asks it about every file it lists, on the GUI thread:
// one file whose read never returns (/proc/kmsg, for root) froze the program.
class NameOnlyIconProvider final : public QFileIconProvider {
public:
    using QFileIconProvider::icon;

    QIcon icon(const QFileInfo& info) const override
    {
        // Order: drive, folder, the name's MIME icon from the theme, its generic theme icon, and
        // finally the plain file icon.
        if (info.isRoot())
            return icon(Drive);
        if (info.isDir())
            return icon(Folder);
        const QMimeType type = typeByName(info);
        const QIcon themed = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
        return themed.isNull() ? icon(File) : themed;
    }

    QString type(const QFileInfo& info) const override
    {
        // Folders, drives, links and devices are named by their kind alone,
        // which Qt does without opening anything.
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType type = typeByName(info);
        // The readable description when the database has one, else the MIME name.
        return type.comment().isEmpty() ? type.name() : type.comment();
    }

private:
    QMimeType typeByName(const QFileInfo& info) const
    {
        return m_types.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    }

    QMimeDatabase m_types;
};

class QtDialogs final : public Dialogs {
public:
    MessageResult messageBox(const MessageBoxRequest& request) override
    {
        // With no active window the box has no parent.
        QMessageBox box(standardIcon(request.icon), effectiveTitle(request), request.text,
                        standardButtons(request.buttons), QApplication::activeWindow());
        return resultOf(box.exec(), request.buttons);
    }

    std::optional<QString> openFileDialog(const FileDialogRequest& request) override
    {
        return run(request, QFileDialog::AcceptOpen);
    }

    std::optional<QString> saveFileDialog(const FileDialogRequest& request) override
    {
        return run(request, QFileDialog::AcceptSave);
    }

private:
    static std::optional<QString> run(const FileDialogRequest& request, QFileDialog::AcceptMode mode)
    {
        NameOnlyIconProvider icons; // outlives the dialog, which does not own it
        QFileDialog dialog(QApplication::activeWindow(), request.title, QString(),
                           qtFileFilter(request.filter));
        dialog.setIconProvider(&icons);
        dialog.setAcceptMode(mode);
        // Opening accepts only an existing file, while saving accepts any name.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        // The dialog asks nothing before an overwrite; the caller decides.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!request.initialFileName.isEmpty())
            dialog.selectFile(request.initialFileName);
        // Cancel, or acceptance with nothing selected, gives no path.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
    }
};

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // Needs a valid URL, an http or https scheme in any case, and a host. For example, "https:foo"
    // has no host and is refused.
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

class QtDesktop final : public Desktop {
public:
    void beep() override { QApplication::beep(); }

    // Only web addresses: the address comes from a setting, and the system's
    // open action would run a program or open a local file just as readily.
    bool openUrl(const QString& url) override
    {
        const QUrl address(url);
        // Short-circuiting keeps a refused address from ever reaching the desktop service.
        return isWebAddress(address) && QDesktopServices::openUrl(address);
    }

    bool openHelp(const QString& helpFile) override
    {
        // The path is resolved against the application directory, and only an existing regular
        // file is opened.
        const QFileInfo file(helpFilePath(helpFile));
        return file.isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
    }
};

class QtHttp final : public Http {
public:
    RequestId startGet(const QString& url, Completion onDone) override
    {
        const RequestId id = ++m_lastId;
        // The entry exists before any check, so complete finds it for a refused address too.
        Pending& pending = m_pending[id];
        pending.onDone = std::move(onDone);

        const QUrl address(url);
        if (!isWebAddress(address)) {
            // Reported from the event dispatch like every other outcome, so
            // that the caller has its id before its completion runs.
            QTimer::singleShot(0, QCoreApplication::instance(), [this, id, url] {
                complete(id, HttpResult{false, {}, QStringLiteral("Not a web address: %1").arg(url)});
            });
            return id;
        }

        QNetworkRequest request(address);
        // A redirect from https to http would hand the reply to whoever sits
        // on the plain connection.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply* reply = manager().get(request);
        pending.reply = reply;
        pending.connections = {
            QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, id] { readSome(id); }),
            QObject::connect(reply, &QNetworkReply::finished, reply, [this, id] { finish(id); })};
        return id;
    }

    void cancelGet(RequestId id) override
    {
        const auto found = m_pending.find(id);
        if (found == m_pending.end())
            return;
        // A cancelled request's completion is never called.
        const Pending pending = std::move(found->second);
        m_pending.erase(found);
        release(pending);
    }

private:
    // The program reads a version file of a few bytes; a larger reply is a
    // web page or worse, and only its beginning is kept.
    static constexpr qint64 kMaxReplyBytes = 64 * 1024;

    struct Pending {
        QPointer<QNetworkReply> reply;
        QByteArray body;
        Completion onDone;
        std::array<QMetaObject::Connection, 2> connections;
    };

    QNetworkAccessManager& manager()
    {
        // Created on first use with the application as parent. If it was destroyed, QPointer reads
        // null and a new one is made.
        if (!m_manager)
            m_manager = new QNetworkAccessManager(QCoreApplication::instance());
        return *m_manager;
    }

    void readSome(RequestId id)
    {
        const auto found = m_pending.find(id);
        if (found == m_pending.end() || !found->second.reply)
            return;
        Pending& pending = found->second;
        // Reads only what still fits. For example, with 60000 bytes held it reads at most 65536 -
        // 60000 = 5536.
        pending.body += pending.reply->read(kMaxReplyBytes - pending.body.size());
        // Completes at the limit. complete aborts the reply and forgets the id, so the later
        // finished signal finds nothing.
        if (pending.body.size() >= kMaxReplyBytes)
            complete(id, answerOf(*pending.reply, pending.body));
    }

    void finish(RequestId id)
    {
        // Reads any last data before the answer is built.
        readSome(id);
        const auto found = m_pending.find(id);
        if (found == m_pending.end() || !found->second.reply)
            return;
        complete(id, answerOf(*found->second.reply, found->second.body));
    }

    static HttpResult answerOf(const QNetworkReply& reply, const QByteArray& body)
    {
        // A server that answered with an error page still answered: its page
        // is the reply, as a browser would show it. A refused redirect is no
        // answer.
        const QNetworkReply::NetworkError error = reply.error();
        // Any HTTP status counts as an answer, unless the reply ended on a refused or endless
        // redirect.
        const bool answered = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                              error != QNetworkReply::InsecureRedirectError &&
                              error != QNetworkReply::TooManyRedirectsError;
        if (answered)
            return HttpResult{true, windows1252::decode(body), {}};
        return HttpResult{false, {}, reply.errorString()};
    }

    // Forgets the request before its completion runs, which may start or
    // cancel requests of its own.
    void complete(RequestId id, const HttpResult& result)
    {
        const auto found = m_pending.find(id);
        if (found == m_pending.end())
            return;
        const Pending pending = std::move(found->second);
        m_pending.erase(found);
        release(pending);
        // The entry is already gone, so a completion that cancels its own id does nothing.
        if (pending.onDone)
            pending.onDone(result);
    }

    // Only our own connections go: the reply's internal ones carry the abort.
    static void release(const Pending& pending)
    {
        // Disconnecting before abort keeps abort's finished signal from calling finish for this
        // id.
        for (const QMetaObject::Connection& connection : pending.connections)
            QObject::disconnect(connection);
        if (!pending.reply)
            return;
        pending.reply->abort();
        // The reply may be the sender of the signal being handled.
        pending.reply->deleteLater();
    }

    QPointer<QNetworkAccessManager> m_manager;
    std::map<RequestId, Pending> m_pending;
    RequestId m_lastId = 0;
};

class QtPopups final : public Popups {
public:
    std::vector<int> popupMenu(QWidget& owner, QPoint at, const std::vector<MenuEntry>& entries) override
    {
        QMenu menu(&owner);
        fill(menu, entries, {});
        // Blocks until the menu closes; null when nothing was chosen.
        const QAction* chosen = menu.exec(owner.mapToGlobal(at));
        if (!chosen)
            return {};
        std::vector<int> path;
        for (const QVariant& index : chosen->data().toList())
            path.push_back(index.toInt());
        return path;
    }

private:
    // Each action carries the indexes that lead to it.
    static void fill(QMenu& menu, const std::vector<MenuEntry>& entries, const QVariantList& parentPath)
    {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const MenuEntry& entry = entries[i];
            // Hidden entries are skipped but still use up their index, so a path indexes the
            // caller's full vector. For example, with [hidden, B], B's path is [1].
            if (!entry.visible)
                continue;
            // A "-" caption becomes a separator that carries no path.
            if (entry.caption == QLatin1String("-")) {
                menu.addSeparator();
                continue;
            }
            QVariantList path = parentPath;
            path.append(int(i));
            // An entry with children becomes a submenu; its checked flag is not used and it
            // carries no path.
            if (!entry.children.empty()) {
                QMenu* sub = menu.addMenu(entry.caption);
                sub->setEnabled(entry.enabled);
                fill(*sub, entry.children, path);
                continue;
            }
            QAction* action = menu.addAction(entry.caption);
            action->setEnabled(entry.enabled);
            // An item is checkable only while it is checked.
            action->setCheckable(entry.checked);
            action->setChecked(entry.checked);
            action->setData(path);
        }
    }
};

struct QtImplementations {
    QtClock clock;
    QtEventLoop eventLoop;
    QtScreen screen;
    QtDialogs dialogs;
    QtDesktop desktop;
    QtHttp http;
    QtPopups popups;
};

QtImplementations& qt()
{
    // Built on first use and shared by the fallbacks and by qtServices.
    static QtImplementations implementations;
    return implementations;
}

// Never null: an empty slot falls back to the Qt implementation.
template <typename Service> Service& use(Service* installed, Service& fallback)
{
    return installed ? *installed : fallback;
}

} // namespace

// ---- Shared helpers ----------------------------------------------------------

QString effectiveTitle(const MessageBoxRequest& request)
{
    return request.title.isEmpty() ? QGuiApplication::applicationDisplayName() : request.title;
}

QString qtFileFilter(const QString& filter)
{
    // Matches a trailing "(...)" in a description, which Qt's form adds back from the patterns.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // Parts come in description and pattern pairs. For example, "Text (*.txt)|*.txt;*.log" gives
    // "Text (*.txt *.log)".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        description.remove(trailingPatterns);
        QString patterns = i + 1 < parts.size() ? parts[i + 1].trimmed() : QString();
        // A missing or empty pattern part means every file.
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        patterns.replace(u';', u' ');
        // An empty description is shown as its patterns. An empty filter thus gives "* (*)".
        if (description.isEmpty())
            description = patterns;
        filters.append(QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

QString withDefaultSuffix(const QString& path, const QString& filter)
{
    // Only a plain "*.ext" names the one extension to add.
    static const QRegularExpression plainPattern(QStringLiteral("^\\*\\.([^*?\\[\\].]+)$"));
    // Only the first filter's first pattern is used. For example, "Text|*.txt;*.log" yields "txt",
    // while "*.*" does not match.
    const QRegularExpressionMatch pattern =
        plainPattern.match(filter.section(u'|', 1, 1).section(u';', 0, 0).trimmed());
    const QStringView name = QStringView(path).mid(path.lastIndexOf(u'/') + 1);
    if (!pattern.hasMatch() || name.isEmpty() || name == u"." || name == u"..")
        return path;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot inside the name means it has an extension. For example, "notes.md" is kept as it is.
    if (dot > 0 && dot < name.size() - 1)
        return path; // an extension of its own
    // A name ending in a dot only gets the extension. For example, "notes." becomes "notes.txt"
    // and "notes" becomes "notes.txt". A leading dot does not count, so ".profile" becomes
    // ".profile.txt".
    const bool endsWithDot = dot > 0;
    return path + (endsWithDot ? QString() : QStringLiteral(".")) + pattern.captured(1);
}

Services qtServices()
{
    QtImplementations& q = qt();
    // The pointers are listed in the field order of Services.
    return Services{&q.clock, &q.eventLoop, &q.screen, &q.dialogs, &q.desktop, &q.http, &q.popups};
}

Services& services()
{
    // Set once to the Qt implementations; callers may replace any pointer afterwards.
    static Services current = qtServices();
    return current;
}

void resetServices()
{
    services() = qtServices();
}

// ---- Calls -------------------------------------------------------------------

namespace {
Clock& clock()
{
    // Each accessor is the installed service, or the Qt one when the slot is null.
    return use(services().clock, static_cast<Clock&>(qt().clock));
}
Screen& screen()
{
    return use(services().screen, static_cast<Screen&>(qt().screen));
}
Dialogs& dialogs()
{
    return use(services().dialogs, static_cast<Dialogs&>(qt().dialogs));
}
Desktop& desktop()
{
    return use(services().desktop, static_cast<Desktop&>(qt().desktop));
}
} // namespace

quint32 tickCount()
{
    return clock().tickCount();
}

Date now()
{
    return clock().now();
}

Clock::TimerId startTimer(int intervalMs, std::function<void()> onTick, bool singleShot)
{
    return clock().startTimer(intervalMs, std::move(onTick), singleShot);
}

void stopTimer(Clock::TimerId id)
{
    clock().stopTimer(id);
}

void busySpin(quint32 ms)
{
    clock().busySpin(ms);
}

void doEvents()
{
    use(services().eventLoop, static_cast<EventLoop&>(qt().eventLoop)).doEvents();
}

void waitForEvents()
{
    use(services().eventLoop, static_cast<EventLoop&>(qt().eventLoop)).waitForEvents();
}

QPoint cursorPos()
{
    return screen().cursorPos();
}

WindowRect windowRect(const QWidget& widget)
{
    return screen().windowRect(widget);
}

WindowRect screenRect(const QWidget& widget)
{
    return screen().screenRect(widget);
}

QSize dragThreshold()
{
    return screen().dragThreshold();
}

MessageResult messageBox(const QString& text, MessageButtons buttons, MessageIcon icon, const QString& title)
{
    return dialogs().messageBox(MessageBoxRequest{text, buttons, icon, title});
}

std::optional<QString> openFileDialog(const QString& title, const QString& filter,
                                      const QString& initialFileName)
{
    return dialogs().openFileDialog(FileDialogRequest{title, filter, initialFileName});
}

std::optional<QString> saveFileDialog(const QString& title, const QString& filter,
                                      const QString& initialFileName)
{
    const std::optional<QString> chosen =
        dialogs().saveFileDialog(FileDialogRequest{title, filter, initialFileName});
    // Cancel or an empty path is passed through without a suffix.
    if (!chosen || chosen->isEmpty())
        return chosen;
    return withDefaultSuffix(*chosen, filter);
}

void beep()
{
    desktop().beep();
}

bool openUrl(const QString& url)
{
    return desktop().openUrl(url);
}

bool openHelp(const QString& helpFile)
{
    return desktop().openHelp(helpFile);
}

QString helpFilePath(const QString& helpFile)
{
    // An absolute helpFile stays as given; a relative one is taken from the application directory.
    return QFileInfo(QDir(QCoreApplication::applicationDirPath()), helpFile).absoluteFilePath();
}

namespace {
Http& http()
{
    return use(services().http, static_cast<Http&>(qt().http));
}
} // namespace

Http::RequestId startHttpGet(const QString& url, Http::Completion onDone)
{
    return http().startGet(url, std::move(onDone));
}

void cancelHttpGet(Http::RequestId id)
{
    http().cancelGet(id);
}

std::vector<int> popupMenu(QWidget& owner, QPoint at, const std::vector<MenuEntry>& entries)
{
    return use(services().popups, static_cast<Popups&>(qt().popups)).popupMenu(owner, at, entries);
}

} // namespace platform
