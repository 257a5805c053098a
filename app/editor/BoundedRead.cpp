#include "app/editor/BoundedRead.h"

#include <QFile>
#include <QScopeGuard>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrel {

namespace {

// Every read asks for whole pages: some kernel files refuse a read that is
// not a whole number of their records (/proc/self/pagemap fails one that is
// not a multiple of 8 bytes), and would otherwise fail at the bound instead
// of showing that they pass it.
constexpr qint64 kPage = 4096;
// The first buffer of a file that does not report its size; it doubles from
// there, so a long read costs few reallocations.
constexpr qint64 kFirstChunk = 16 * kPage;

std::atomic<qint64> s_bytesRead{0};

qint64 wholePages(qint64 bytes)
{
    return (bytes + kPage - 1) / kPage * kPage;
}

} // namespace

BoundedRead readAtMost(const QString& path, qint64 maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const auto closeFile = qScopeGuard([fd] { ::close(fd); });

    // The reported size only sizes the buffer: a byte more than it, so that
    // a file that reports its size truly is read into one allocation and its
    // end is seen without growing it.
    struct stat status {};
    qint64 reported = 0;
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
        reported = status.st_size;
    // Reading stops as soon as the bound is passed, within the page that
    // passes it.
    const qint64 limit = wholePages(maxBytes + 1);
    QByteArray bytes(std::clamp(wholePages(reported + 1), std::min(kFirstChunk, limit), limit),
                     Qt::Uninitialized);

    qint64 size = 0;
    for (;;) {
        if (size > maxBytes)
            return {BoundedRead::Outcome::TooLong, {}};
        if (size == bytes.size())
            bytes.resize(std::min(size * 2, limit));
        const ssize_t got = ::read(fd, bytes.data() + size, static_cast<size_t>(bytes.size() - size));
        if (got > 0) {
            size += got;
            s_bytesRead += got;
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            // EAGAIN included: a source that would make the read wait has
            // more to come, so what was read is not known to be the whole
            // file, and guessing at its end would open half a project.
            return {};
        }
    }
    bytes.truncate(size);
    return {BoundedRead::Outcome::Read, bytes};
}

qint64 bytesReadByBoundedReads()
{
    return s_bytesRead;
}

} // namespace ostrel
