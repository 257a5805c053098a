/*
 * Tests the platform services layer: window and screen rectangles, file filter and default suffix
 * handling, message box titles, swapping service implementations, busy waiting, HTTP GET, help
 * file opening and timers. Tests that need the Qt implementations call resetServices first, and a
 * test that installs its own clock restores them the same way. HTTP replies and timer callbacks
 * arrive only from event dispatch, so those tests turn the Qt event loop through processEvents,
 * bounded at 20 seconds by runHttpGet and dispatchUntil. LoopbackServer gives the HTTP tests a
 * local peer, and FileOpenRecorder catches the file URLs that the help opener hands to
 * QDesktopServices.
 */
#include "platform/services/Services.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QUrl>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

using namespace platform;

TEST(Services, WindowRectHasExclusiveRightAndBottomEdges)
{
    QWidget window;
    // The expected corners come from mapToGlobal rather than from 200,100, since the window system
    // may place the window elsewhere; right and bottom lie one past the last pixel, at left+67 and
    // top+33.
    window.setGeometry(200, 100, 67, 33);
    window.show();
    const WindowRect rect = windowRect(window);
    const QPoint topLeft = window.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(rect, (WindowRect{topLeft.x(), topLeft.y(), topLeft.x() + 67, topLeft.y() + 33}));
    EXPECT_EQ(rect.width(), 67);

    // The hover test counts all four edges as inside, one pixel beyond the
    // window on the right and at the bottom included.
    struct Case { int dx; int dy; bool inside; };
    // Worked: dx 67 lands exactly on the exclusive right edge and still counts as inside, 68 is
    // one beyond it, and -1 is left of the left edge; dy 33 and 34 behave the same way at the
    // bottom.
    const Case cases[] = {{0, 0, true}, {67, 33, true}, {68, 0, false}, {0, 34, false}, {-1, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
        EXPECT_EQ(rect.containsWithEdges(QPoint(rect.left + c.dx, rect.top + c.dy)), c.inside);
    }
}

TEST(Services, ScreenRectIsTheWholeScreenThatHoldsTheWidget)
{
    QWidget window;
    window.setGeometry(200, 100, 67, 33);
    window.show();
    const QRect screen = window.screen()->geometry();
    EXPECT_EQ(screenRect(window),
              (WindowRect{screen.left(), screen.top(), screen.left() + screen.width(), screen.top() + screen.height()}));
    QWidget hidden; // on no screen yet: the primary one
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // Only the width is compared, because the hidden widget's rectangle is checked against the
    // primary screen's size.
    EXPECT_EQ(screenRect(hidden).width(), primary.width());
}

TEST(Services, FileFiltersBecomeQtFilters)
{
    struct Case { const char* in; const char* out; };
    // A '|' splits description from pattern, ';' between patterns becomes a space, pairs are
    // joined with ";;", and a description with no pattern gets "(*)"; the first case already names
    // its pattern, so its description is kept as it is.
    const Case cases[] = {
        {"Ostrel Files (*.orx)|*.orx", "Ostrel Files (*.orx)"},
        {"Pictures|*.bmp;*.png", "Pictures (*.bmp *.png)"},
        {"Ostrel Files (*.orx)|*.orx|All Files (*.*)|*.*", "Ostrel Files (*.orx);;All Files (*.*)"},
        {"Text", "Text (*)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(qtFileFilter(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
    }
}

TEST(Services, SavedNamesWithoutAnExtensionGetTheFiltersFirst)
{
    const char* const orx = "Ostrel Files (*.orx)|*.orx";
    struct Case {
        const char* filter;
        const char* chosen;
        const char* saved;
    };
    // The added suffix comes from the filter's first pattern ("*.bmp;*.png" gives ".bmp"), any
    // existing extension is kept whatever its case or whether it matches, and patterns such as
    // "*.*" or "log*" add nothing.
    const Case cases[] = {
        {orx, "/tmp/test", "/tmp/test.orx"},
        {orx, "/tmp/test.orx", "/tmp/test.orx"},
        {orx, "/tmp/test.txt", "/tmp/test.txt"},
        {orx, "/tmp/test.ORX", "/tmp/test.ORX"},
        {orx, "/tmp/my.project", "/tmp/my.project"},
        {orx, "/tmp/a.b/test", "/tmp/a.b/test.orx"}, // a dot in a folder name is no extension
        {orx, "/tmp/test.", "/tmp/test.orx"},        // the extension left empty is filled in
        {orx, "/tmp/.robot", "/tmp/.robot.orx"},     // a hidden file's dot starts no extension
        {orx, "/tmp/", "/tmp/"},                     // no file name at all
        {"Pictures|*.bmp;*.png", "/tmp/face", "/tmp/face.bmp"},
        {"All Files (*.*)|*.*", "/tmp/test", "/tmp/test"},
        {"Logs|log*", "/tmp/test", "/tmp/test"},
        {"Text", "/tmp/test", "/tmp/test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.filter) + " " + c.chosen);
        EXPECT_EQ(withDefaultSuffix(QString::fromUtf8(c.chosen), QString::fromUtf8(c.filter)),
                  QString::fromUtf8(c.saved));
    }
}

TEST(Services, MessageBoxesWithoutATitleCarryTheApplicationTitle)
{
    // The display name is application-wide state, so it is saved and put back for the tests that
    // follow.
    const QString previous = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Ostrel 4.0"));
    // A request holding only its text takes the display name; the fourth field, when set, is used
    // as the title instead.
    EXPECT_EQ(effectiveTitle(MessageBoxRequest{QStringLiteral("x")}), QStringLiteral("Ostrel 4.0"));
    EXPECT_EQ(effectiveTitle(MessageBoxRequest{QStringLiteral("x"), MessageButtons::Ok, MessageIcon::None,
                                               QStringLiteral("GradientRect")}),
              QStringLiteral("GradientRect"));
    QGuiApplication::setApplicationDisplayName(previous);
}

TEST(Services, ResetPutsTheQtImplementationsBack)
{
    // Snapshot taken before the slot is emptied, so the comparison shows that resetting brings
    // back the very same pointers.
    const Services qt = qtServices();
    services().clock = nullptr; // an empty slot still answers
    EXPECT_NO_THROW(tickCount());
    resetServices();
    EXPECT_EQ(services().clock, qt.clock);
    EXPECT_EQ(services().http, qt.http);
}

TEST(Services, BusySpinWaitsOnTheTickCounterAcrossItsWrapAround)
{
    // A clock that moves one millisecond per reading, starting just before
    // the counter wraps.
    struct SteppingClock : Clock {
        // Sixteen ticks below the 32-bit wrap, so a 40 ms wait crosses zero; the counts below hold
        // only if busySpin measures elapsed time as a wrapping difference.
        quint32 ticks = 0xFFFFFFF0u;
        int readings = 0;
        quint32 tickCount() override { ++readings; return ticks++; }
        Date now() override { return {}; }
        TimerId startTimer(int, std::function<void()>, bool) override { return 0; }
        void stopTimer(TimerId) override {}
    } clock;
    services().clock = &clock;
    busySpin(40);
    resetServices();
    // Post-increment leaves ticks one past the last reading: one starting reading plus 40 more
    // until the difference reaches 40 makes 41 readings, so ticks ends at start + 41.
    EXPECT_EQ(clock.ticks, 0xFFFFFFF0u + 41u);
    EXPECT_EQ(clock.readings, 41);
}

namespace {

// A GET through the Qt implementation, run to its completion. The bound only
// ends a test that would otherwise hang; a passing run never reaches it.
struct HttpRun {
    std::optional<HttpResult> result;
    // True only if the callback ran before startHttpGet returned.
    bool completedInsideTheCall = false;
};

HttpRun runHttpGet(const QString& url)
{
    resetServices();
    HttpRun run;
    // Cleared right after startHttpGet returns; the HTTP tests expect the callback to see false,
    // meaning completion is always delivered from event dispatch, even for refused addresses.
    bool inCall = true;
    startHttpGet(url, [&](const HttpResult& r) {
        run.result = r;
        run.completedInsideTheCall = inCall;
    });
    inCall = false;
    QElapsedTimer bound;
    bound.start();
    // Each turn dispatches events for at most 50 ms and then checks both the result and the bound
    // again.
    while (!run.result && bound.elapsed() < 20'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return run;
}

template <typename Done> void dispatchUntil(Done done)
{
    QElapsedTimer bound;
    bound.start();
    while (!done() && bound.elapsed() < 20'000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

} // namespace

TEST(Services, HttpRefusesAddressesThatAreNotWebAddresses)
{
    // Two schemes other than web ones, a string that is no URL, and an http address with no host.
    for (const char* url : {"file:///etc/passwd", "ftp://host/x", "not an address", "http://"}) {
        SCOPED_TRACE(url);
        const HttpRun run = runHttpGet(QString::fromUtf8(url));
        ASSERT_TRUE(run.result);
        EXPECT_FALSE(run.completedInsideTheCall);
        EXPECT_FALSE(run.result->ok);
        EXPECT_FALSE(run.result->errorDescription.isEmpty());
    }
    EXPECT_FALSE(openUrl(QStringLiteral("file:///bin/sh")));
    EXPECT_FALSE(openHelp(QStringLiteral("no-such-help-file.chm")));
}

namespace {

// An HTTP server on the loopback interface, answering every request with a
// fixed response; an empty response leaves the request unanswered.
class LoopbackServer {
public:
    explicit LoopbackServer(QByteArray response) : m_response(std::move(response))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = m_server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::disconnected, [this] { ++m_disconnects; });
            // The socket as context object disconnects this handler when the socket is destroyed.
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                m_request += socket->readAll();
                // The reply waits until the blank line ending the request headers has arrived;
                // with an empty response the request is never answered and stays open, which the
                // cancel test relies on.
                if (m_request.contains("\r\n\r\n") && !m_response.isEmpty()) {
                    socket->write(m_response);
                    socket->disconnectFromHost();
                }
            });
        });
        // No port is given, so the system picks a free one, read back by url().
        m_server.listen(QHostAddress::LocalHost);
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }
    const QByteArray& request() const { return m_request; }
    int disconnects() const { return m_disconnects; }

private:
    QTcpServer m_server;
    QByteArray m_response;
    QByteArray m_request;
    int m_disconnects = 0;
};

} // namespace

TEST(Services, HttpGetReturnsTheReplyAsTextFromTheEventDispatch)
{
    // The body is five ASCII bytes plus the single byte 0xE9, six in all; the expected text shows
    // that byte read as U+00E9.
    LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: 6\r\nConnection: close\r\n\r\nV4.00\xE9");
    const HttpRun run = runHttpGet(server.url("/update.txt"));
    ASSERT_TRUE(run.result);
    EXPECT_FALSE(run.completedInsideTheCall);
    ASSERT_TRUE(run.result->ok) << run.result->errorDescription.toStdString();
    EXPECT_EQ(run.result->text, QStringLiteral("V4.00\u00E9"));
    EXPECT_TRUE(server.request().startsWith("GET /update.txt "));
}

TEST(Services, HttpErrorPagesAreRepliesAndRefusedConnectionsAreErrors)
{
    // A 404 page still counts as ok with its body as text, so the status code does not decide
    // success.
    LoopbackServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nNot here.");
    const HttpRun page = runHttpGet(server.url("/update.txt"));
    ASSERT_TRUE(page.result);
    EXPECT_TRUE(page.result->ok);
    EXPECT_EQ(page.result->text, QStringLiteral("Not here."));

    // Listening and then closing yields a local port with no listener, so connecting to it is
    // refused.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    const HttpRun refused = runHttpGet(QStringLiteral("http://127.0.0.1:%1/update.txt").arg(port));
    ASSERT_TRUE(refused.result);
    EXPECT_FALSE(refused.result->ok);
    EXPECT_FALSE(refused.result->errorDescription.isEmpty());
}

TEST(Services, HttpGetKeepsTheFirst64KiBOfALongerReply)
{
    struct Case { int bodyBytes; int kept; };
    // The cap is 65536 bytes: a body of exactly that size is kept whole, 200000 is cut to 65536
    // and 1000 is untouched; 'x' is one byte per character, so text size equals bytes kept.
    const Case cases[] = {{65536, 65536}, {200'000, 65536}, {1000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bodyBytes);
        const QByteArray body(c.bodyBytes, 'x');
        LoopbackServer server("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(c.bodyBytes) +
                              "\r\nConnection: close\r\n\r\n" + body);
        const HttpRun run = runHttpGet(server.url("/page"));
        ASSERT_TRUE(run.result);
        ASSERT_TRUE(run.result->ok) << run.result->errorDescription.toStdString();
        EXPECT_EQ(run.result->text.size(), c.kept);
    }
}

TEST(Services, ACancelledHttpGetNeverCompletesAndDropsItsConnection)
{
    resetServices();
    // The empty response means the server never answers, so the request is still pending when it
    // is cancelled.
    LoopbackServer silent{QByteArray()};
    bool completed = false;
    const Http::RequestId id = startHttpGet(silent.url("/update.txt"), [&](const HttpResult&) { completed = true; });
    // Waits until the request headers have reached the server, so the cancel happens mid-request
    // and not before sending.
    dispatchUntil([&] { return silent.request().contains("\r\n\r\n"); });
    ASSERT_TRUE(silent.request().startsWith("GET /update.txt "));

    cancelHttpGet(id);
    // Cancelling the same id a second time must neither throw nor drop anything more.
    cancelHttpGet(id);
    dispatchUntil([&] { return silent.disconnects() > 0; });
    // Exactly one disconnect: the cancel closes the connection once.
    EXPECT_EQ(silent.disconnects(), 1);
    EXPECT_FALSE(completed);
}

namespace {

// Stands in for the desktop's handler of local files, so that no viewer
// starts during a test.
class FileOpenRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

TEST(Services, TheHelpOpenerHandsAnExistingFileToTheDesktop)
{
    resetServices();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile help(folder.filePath(QStringLiteral("marlo.html")));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.close();
    QDir(folder.path()).mkdir(QStringLiteral("folder.html"));

    FileOpenRecorder recorder;
    // File URLs go to the recorder's open slot instead of the desktop's handler, so nothing is
    // launched.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    struct Case { const char* name; bool opens; };
    // Only an existing regular file opens; a missing file and a folder are refused and no URL is
    // handed on.
    const Case cases[] = {{"marlo.html", true}, {"missing.html", false}, {"folder.html", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.opened.clear();
        const QString path = folder.filePath(QString::fromLatin1(c.name));
        EXPECT_EQ(openHelp(path), c.opens);
        EXPECT_EQ(recorder.opened, c.opens ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
    }
    // Removed so that the handler does not outlive the recorder.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

TEST(Services, AHelpFileNameIsLookedForNextToTheProgram)
{
    resetServices();
    const QDir programFolder(QCoreApplication::applicationDirPath());
    // A bare name is resolved against the program's folder, while an absolute path comes back
    // unchanged.
    EXPECT_EQ(helpFilePath(QStringLiteral("marlo.html")),
              programFolder.absoluteFilePath(QStringLiteral("marlo.html")));
    QTemporaryDir elsewhere;
    const QString absolute = elsewhere.filePath(QStringLiteral("marlo.html"));
    EXPECT_EQ(helpFilePath(absolute), absolute);

    // The path named is the one the opener hands on.
    QTemporaryFile help(programFolder.filePath(QStringLiteral("helpXXXXXX.html")));
    ASSERT_TRUE(help.open());
    const QString name = QFileInfo(help.fileName()).fileName();
    FileOpenRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "open");
    EXPECT_TRUE(openHelp(name));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    EXPECT_EQ(recorder.opened, QList<QUrl>{QUrl::fromLocalFile(helpFilePath(name))});
}

TEST(Services, QtTimersFireFromEventDispatchAndMayStopThemselves)
{
    resetServices();
    int singleShots = 0;
    int periodic = 0;
    // The last argument true makes a single-shot timer, which the count of 1 below confirms.
    startTimer(0, [&] { ++singleShots; }, true);
    Clock::TimerId id = 0;
    // id is captured by reference and assigned before any event is dispatched, so the callback
    // sees the real id when it stops its own timer on the third firing.
    id = startTimer(0, [&] {
        if (++periodic == 3)
            stopTimer(id);
    });
    // Zero-interval timers are due at once; no real time passes.
    for (int turn = 0; turn < 1000 && periodic < 3; ++turn)
        doEvents();
    // Ten more turns show that neither the stopped periodic timer nor the single shot fires again.
    for (int turn = 0; turn < 10; ++turn)
        doEvents();
    EXPECT_EQ(singleShots, 1);
    EXPECT_EQ(periodic, 3);
}

#include "ServicesTest.moc"
