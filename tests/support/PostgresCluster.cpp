/*
 * Runs a private PostgreSQL server for tests: the constructor picks the newest installed server
 * programs, creates a cluster in a temporary folder with trust authentication, and starts it
 * listening only on a socket in that folder. The destructor stops it at once. settings gives
 * connection values for Qt's PostgreSQL driver that point at the socket folder. Every server
 * program goes through run, which, when the process is root, starts it as the "postgres" user and
 * throws with the program's output and the server log when it fails.
 */
#include "tests/support/PostgresCluster.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr int kPort = 5432;
// Two minutes per command before run kills it.
constexpr int kCommandTimeoutMs = 120000;

// Every failure throws, so a cluster that cannot start stops the test with the reason.
[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(("PostgreSQL test cluster: " + message).toStdString());
}

// The newest installed server's programs folder.
QString serverBinFolder()
{
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList names = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    // Numeric comparison puts "16" before "9"; the sort is descending, so the newest version comes
    // first.
    std::sort(names.begin(), names.end(), [&](const QString& a, const QString& b) { return numeric.compare(a, b) > 0; });
    for (const QString& name : names) {
        const QString bin = versions.filePath(name + "/bin");
        // A version folder lacking either program is passed over.
        if (QFile::exists(bin + "/initdb") && QFile::exists(bin + "/pg_ctl"))
            return bin;
    }
    fail("no server programs under /usr/lib/postgresql; run scripts/install-deps.sh");
}

bool runningAsRoot()
{
    return geteuid() == 0;
}

void giveToServerUser(const QString& path)
{
    // Running as root, initdb and the server run as the "postgres" user, which must own the folder
    // to write in it.
    const passwd* user = getpwnam("postgres");
    if (!user)
        fail("running as root, but there is no \"postgres\" user to run the server as");
    if (chown(QFile::encodeName(path).constData(), user->pw_uid, user->pw_gid) != 0)
        fail("cannot hand " + path + " to the \"postgres\" user");
}

} // namespace

PostgresCluster::PostgresCluster() : m_binFolder(serverBinFolder())
{
    if (!m_folder.isValid())
        fail("cannot make a temporary folder");
    if (runningAsRoot())
        giveToServerUser(m_folder.path());
    const QString data = m_folder.filePath("data");
    // Trust authentication lets connections in without a password; --no-sync skips flushing the
    // new files to disk.
    run("initdb", {"-D", data, "-U", "postgres", "-A", "trust", "-E", "UTF8", "--locale=C.UTF-8", "--no-sync"});
    // No TCP at all: the socket in the private folder is the only way in, so
    // parallel tests never meet each other's servers.
    const QString serverOptions =
        QStringLiteral("-k %1 -h '' -p %2 -c fsync=off -c full_page_writes=off").arg(m_folder.path()).arg(kPort);
    // -w waits until the server accepts connections, for up to 60 seconds; its log goes into the
    // folder, where run reads it on failure.
    run("pg_ctl", {"-D", data, "-l", m_folder.filePath("server.log"), "-o", serverOptions, "-w", "-t", "60", "start"});
    m_started = true;
}

PostgresCluster::~PostgresCluster()
{
    if (!m_started)
        return;
    try {
        // Immediate mode stops the server without waiting for open connections; a failure must not
        // escape the destructor.
        run("pg_ctl", {"-D", m_folder.filePath("data"), "-m", "immediate", "-w", "stop"});
    } catch (const std::exception&) {
        // The folder goes anyway; a server left without it stops by itself.
    }
}

platform::ConnectionSettings PostgresCluster::settings() const
{
    platform::ConnectionSettings s;
    s.driver = QStringLiteral("QPSQL");
    s.databaseName = QStringLiteral("postgres");
    // The driver takes a host that is a folder path as the folder of the server's socket.
    s.hostName = m_folder.path();
    s.port = kPort;
    s.userName = QStringLiteral("postgres");
    return s;
}

QString PostgresCluster::run(const QString& program, const QStringList& arguments) const
{
    QProcess process;
    process.setWorkingDirectory(m_folder.path());
    // Merged channels let one read catch both the output and the error messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    const QString path = m_binFolder + "/" + program;
    if (runningAsRoot())
        process.start(QStringLiteral("runuser"), QStringList{"-u", "postgres", "--", path} + arguments);
    else
        process.start(path, arguments);
    // After a timeout the process is killed and reaped before the failure is raised.
    if (!process.waitForFinished(kCommandTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        fail(program + " did not finish: " + QString::fromLocal8Bit(process.readAll()));
    }
    const QString output = QString::fromLocal8Bit(process.readAll());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QFile log(m_folder.filePath("server.log"));
        // The server log is appended so that a failed start shows the server's own messages.
        const QString serverLog = log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
        fail(program + " failed: " + output + serverLog);
    }
    return output;
}

} // namespace testsupport
