/*
 * Defines flock and write with C linkage so that the test program's calls reach these first. Each
 * looks up the next definition and passes the call through unless a guard object's flag is set.
 * The guards' constructors store the path and errno to give, then set the flag; their destructors
 * clear it.
 */
#include "tests/app/loader/SystemAnswers.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

std::atomic<bool> g_networkLocks{false};

std::atomic<bool> g_refusedLocks{false};
std::string g_refusedLockPath;
int g_lockError = 0;

std::atomic<bool> g_refusedWrites{false};
std::string g_refusedFolder;
int g_writeError = 0;

// The path a descriptor was opened at, as the system keeps it.
std::string pathOf(int descriptor)
{
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    // readlink writes no terminator, so the length it returns sizes the string; on failure the
    // path is empty.
    const ssize_t length = ::readlink(link, target, sizeof target - 1);
    return length > 0 ? std::string(target, std::size_t(length)) : std::string();
}

std::string canonical(const QString& path)
{
    char resolved[PATH_MAX];
    const QByteArray name = QFile::encodeName(path);
    // When the path cannot be resolved, for instance a file not yet created, the encoded name is
    // kept as given.
    return ::realpath(name.constData(), resolved) ? std::string(resolved) : name.toStdString();
}

} // namespace

extern "C" int flock(int descriptor, int operation) noexcept
{
    using Call = int (*)(int, int);
    // Resolved once, on the first call; RTLD_NEXT skips this definition and finds the system's.
    static const auto system = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "flock"));
    // An unlock (LOCK_UN alone) is never refused.
    if (g_refusedLocks && (operation & (LOCK_EX | LOCK_SH)) && pathOf(descriptor) == g_refusedLockPath) {
        errno = g_lockError;
        return -1;
    }
    if (g_networkLocks && (operation & LOCK_EX)) {
        const int flags = ::fcntl(descriptor, F_GETFL);
        if (flags >= 0 && (flags & O_ACCMODE) == O_RDONLY) {
            errno = EBADF;
            return -1;
        }
    }
    return system(descriptor, operation);
}

extern "C" ssize_t write(int descriptor, const void* bytes, size_t count)
{
    using Call = ssize_t (*)(int, const void*, size_t);
    static const auto system = reinterpret_cast<Call>(::dlsym(RTLD_NEXT, "write"));
    // A prefix test on the descriptor's path; the added slash keeps a sibling folder whose name
    // starts with the same text from matching.
    if (g_refusedWrites && pathOf(descriptor).rfind(g_refusedFolder + "/", 0) == 0) {
        errno = g_writeError;
        return -1;
    }
    return system(descriptor, bytes, count);
}

namespace ostrel::testing {

NetworkFileSystemLocks::NetworkFileSystemLocks()
{
    g_networkLocks = true;
}

NetworkFileSystemLocks::~NetworkFileSystemLocks()
{
    g_networkLocks = false;
}

RefusedLocks::RefusedLocks(const QString& path, int error)
{
    g_refusedLockPath = canonical(path);
    g_lockError = error;
    // The flag is set last, after the path and error it guards.
    g_refusedLocks = true;
}

RefusedLocks::~RefusedLocks()
{
    g_refusedLocks = false;
}

RefusedWrites::RefusedWrites(const QString& folder, int error)
{
    g_refusedFolder = canonical(folder);
    g_writeError = error;
    g_refusedWrites = true;
}

RefusedWrites::~RefusedWrites()
{
    g_refusedWrites = false;
}

} // namespace ostrel::testing
