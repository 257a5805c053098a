#include "app/loader/HeldRecordFile.h"

#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {

namespace {

// Readable and writable by its owner alone: a lock that another user could
// take on it would have every Program of its owner rewrite the firmware.
constexpr mode_t kOwnerOnly = 0600;

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

bool writeAll(int descriptor, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n =
            ::write(descriptor, bytes.constData() + written, std::size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// A new name in a folder stands after a power loss only once the folder
// itself has reached the disk.
bool syncFolderOf(const QString& path)
{
    const int folder =
        ::open(encoded(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    const bool synced = ::fsync(folder) == 0;
    const int error = errno;
    ::close(folder);
    errno = error;
    return synced;
}

HeldRecordFile::Identity identityOf(const struct stat& info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return identityOf(a) == identityOf(b);
}

int lockWithoutWaiting(int descriptor)
{
    int result;
    do
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    return result;
}

// A test of the lock; on a file held by nobody the descriptor stays open
// and locked, so that nobody takes the file while it is removed.
struct LockTest {
    HeldRecordFile::Holding holding;
    int descriptor = -1;
};

LockTest testTheLock(const QByteArray& name)
{
    using State = HeldRecordFile::Holding::State;
    LockTest test;
    // On a network file system the system takes an exclusive lock as a lock
    // on the file's bytes, which it grants only on a descriptor open for
    // writing; read-only only where writing is refused.
    int descriptor = ::open(name.constData(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0 &&
        (errno == EACCES || errno == EPERM || errno == EROFS || errno == EISDIR || errno == ETXTBSY))
        descriptor = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        const int error = errno;
        struct stat link {};
        if (error == ENOENT)
            test.holding.state = State::Gone;
        else if (error == ELOOP && ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode))
            test.holding = {State::Unheld, 0, identityOf(link)};
        else
            test.holding = {State::CannotTell, error, {}};
        return test;
    }
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        test.holding = {State::CannotTell, errno, {}};
        ::close(descriptor);
        return test;
    }
    test.holding.identity = identityOf(info);
    if (lockWithoutWaiting(descriptor) == 0) {
        test.holding.state = State::Unheld;
        test.descriptor = descriptor;
        return test;
    }
    // Only "held by another" means held; any other answer tells nothing of
    // whether a window still needs the file.
    const int error = errno;
    ::close(descriptor);
    if (error == EWOULDBLOCK)
        test.holding.state = State::Held;
    else
        test.holding = {State::CannotTell, error, test.holding.identity};
    return test;
}

} // namespace

std::unique_ptr<HeldRecordFile> HeldRecordFile::create(const QString& path, const QByteArray& contents,
                                                       int* error)
{
    const QFileInfo info(path);
    const QString hidden = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                           QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".new");
    const auto failed = [error](int answer) {
        if (error)
            *error = answer;
        return nullptr;
    };
    const int descriptor =
        ::open(encoded(hidden).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
    if (descriptor < 0)
        return failed(errno);
    // The mode is set again whatever the user's file mask: a record its
    // owner cannot open could not have its lock tested by another window.
    const bool ready = ::fchmod(descriptor, kOwnerOnly) == 0 && lockWithoutWaiting(descriptor) == 0 &&
                       writeAll(descriptor, contents) && ::fsync(descriptor) == 0 &&
                       ::rename(encoded(hidden).constData(), encoded(path).constData()) == 0;
    if (!ready) {
        const int answer = errno;
        ::unlink(encoded(hidden).constData());
        ::close(descriptor);
        return failed(answer);
    }
    std::unique_ptr<HeldRecordFile> held(new HeldRecordFile(path, descriptor));
    if (!syncFolderOf(path)) {
        const int answer = errno;
        held->remove();
        return failed(answer);
    }
    return held;
}

HeldRecordFile::HeldRecordFile(QString path, int descriptor)
    : m_path(std::move(path)), m_descriptor(descriptor)
{
}

HeldRecordFile::~HeldRecordFile()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

bool HeldRecordFile::stands() const
{
    struct stat held {};
    struct stat named {};
    return m_descriptor >= 0 && ::fstat(m_descriptor, &held) == 0 &&
           ::lstat(encoded(m_path).constData(), &named) == 0 && sameFile(held, named);
}

void HeldRecordFile::remove()
{
    if (m_descriptor < 0)
        return;
    if (stands())
        ::unlink(encoded(m_path).constData());
    ::close(m_descriptor);
    m_descriptor = -1;
}

HeldRecordFile::Holding HeldRecordFile::holding(const QString& path)
{
    const LockTest test = testTheLock(encoded(path));
    if (test.descriptor >= 0)
        ::close(test.descriptor);
    return test.holding;
}

HeldRecordFile::Outcome HeldRecordFile::removeUnlessHeld(const QString& path, const Identity* seen)
{
    const QByteArray name = encoded(path);
    const LockTest test = testTheLock(name);
    Outcome outcome;
    switch (test.holding.state) {
    case Holding::State::Gone:
        return outcome;
    case Holding::State::Held:
        return {Removal::Held, 0};
    case Holding::State::CannotTell:
        return {Removal::CannotTell, test.holding.error};
    case Holding::State::Unheld:
        break;
    }
    if (seen && !(test.holding.identity == *seen))
        outcome.removal = Removal::Held;
    else if (::unlink(name.constData()) != 0 && errno != ENOENT)
        outcome = {Removal::Failed, errno};
    if (test.descriptor >= 0)
        ::close(test.descriptor);
    return outcome;
}

} // namespace ostrel
