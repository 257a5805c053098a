#pragma once

#include <QByteArray>
#include <QString>

namespace ostrel {

// What a bounded read of a file gave.
struct BoundedRead {
    enum class Outcome {
        Read,    // `bytes` holds the whole file
        TooLong, // the file holds more than the bound
        Failed,  // it could not be opened or read, or it had nothing to give yet
    };
    Outcome outcome = Outcome::Failed;
    QByteArray bytes;
};

// Reads the whole file at `path` when it holds at most `maxBytes` bytes.
// Whatever size the file reports (files under /proc report 0 and read on),
// reading stops within the page (4 KB) that passes the bound, and it never
// waits: a source with nothing to give yet (a FIFO whose writer is silent,
// /proc/kmsg) fails.
BoundedRead readAtMost(const QString& path, qint64 maxBytes);

// Every byte that readAtMost has taken from files in this process, summed
// over all calls: how far reads went, which the outcome alone does not tell
// (a read that stopped at the bound and one that ran far past it both end
// TooLong).
qint64 bytesReadByBoundedReads();

} // namespace ostrel
