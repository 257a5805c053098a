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
    ::close(folder);
    return synced;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

std::unique_ptr<HeldRecordFile> HeldRecordFile::create(const QString& path, const QByteArray& contents)
{
    const QFileInfo info(path);
    const QString hidden = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
                           QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".new");
    const int descriptor = ::open(encoded(hidden).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return nullptr;
    // Readable whatever the user's file mask: a window that cannot open a
    // record to test its lock takes it for one that nobody holds.
    const bool ready = ::fchmod(descriptor, 0644) == 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0 &&
                       writeAll(descriptor, contents) && ::fsync(descriptor) == 0 &&
                       ::rename(encoded(hidden).constData(), encoded(path).constData()) == 0;
    if (!ready) {
        ::unlink(encoded(hidden).constData());
        ::close(descriptor);
        return nullptr;
    }
    std::unique_ptr<HeldRecordFile> held(new HeldRecordFile(path, descriptor));
    if (!syncFolderOf(path)) {
        held->remove();
        return nullptr;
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

HeldRecordFile::Removal HeldRecordFile::removeUnlessHeld(const QString& path)
{
    const QByteArray name = encoded(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0 && ::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Held by a process at work, or a lock that cannot be taken here:
        // either way it may still be needed.
        ::close(descriptor);
        return Removal::Held;
    }
    const bool removed = ::unlink(name.constData()) == 0 || errno == ENOENT;
    if (descriptor >= 0)
        ::close(descriptor);
    return removed ? Removal::Removed : Removal::Failed;
}

} // namespace ostrel
