#pragma once

#include <QString>

namespace ostrel::testing {

// Stands in for the answers a system gives on file systems a test cannot
// mount: the calls the program makes are interposed in the test program and
// pass through unchanged unless one of these is in force.

// Locks as a network file system takes them: an exclusive lock is a lock on
// the file's bytes, which needs the file open for writing; on a descriptor
// open for reading only it is refused with EBADF.
class NetworkFileSystemLocks {
public:
    NetworkFileSystemLocks();
    ~NetworkFileSystemLocks();
    NetworkFileSystemLocks(const NetworkFileSystemLocks&) = delete;
    NetworkFileSystemLocks& operator=(const NetworkFileSystemLocks&) = delete;
};

// Every lock on the file at `path` is refused with `error`.
class RefusedLocks {
public:
    RefusedLocks(const QString& path, int error);
    ~RefusedLocks();
    RefusedLocks(const RefusedLocks&) = delete;
    RefusedLocks& operator=(const RefusedLocks&) = delete;
};

// Every write to a file in the folder `folder` fails with `error`, as on a
// full disk (ENOSPC) or a used-up quota (EDQUOT).
class RefusedWrites {
public:
    RefusedWrites(const QString& folder, int error);
    ~RefusedWrites();
    RefusedWrites(const RefusedWrites&) = delete;
    RefusedWrites& operator=(const RefusedWrites&) = delete;
};

} // namespace ostrel::testing
