#include "app/editor/BoundedRead.h"

#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using ostrel::BoundedRead;
using ostrel::bytesReadByBoundedReads;
using ostrel::readAtMost;
using Outcome = BoundedRead::Outcome;

// Reads ask for whole pages, so a read stops within the page past its bound.
constexpr qint64 kPage = 4096;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

const char* outcomeName(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Read:
        return "Read";
    case Outcome::TooLong:
        return "TooLong";
    case Outcome::Failed:
        return "Failed";
    }
    return "?";
}

// Sources of every kind against a small bound: the read stops within the
// page that passes the bound whatever the source reports of its size, and a
// source that has nothing to give yet ends the read at once, with nothing
// taken, instead of waiting for it. Counted in bytes taken from the source,
// not in time: an endless source read past the bound shows in the count
// however fast the machine, and one that waits never returns.
TEST(BoundedRead, StopsPastTheBoundAndNeverWaits)
{
    QTemporaryDir dir;
    const qint64 bound = 100000;
    const QByteArray content = QByteArray("project bytes ").repeated(int(bound / 14 + 1)).left(bound);
    int writer = -1; // the writing end held open on the silent FIFO

    struct Case {
        const char* name;
        std::function<QString()> prepare; // gives the path to read
        Outcome outcome;
        QByteArray bytes; // what a Read gives
    };
    const Case cases[] = {
        {"short file",
         [&] {
             writeFile(dir.filePath("short"), "abc");
             return dir.filePath("short");
         },
         Outcome::Read, "abc"},
        {"empty file",
         [&] {
             writeFile(dir.filePath("empty"), "");
             return dir.filePath("empty");
         },
         Outcome::Read, ""},
        {"exactly the bound",
         [&] {
             writeFile(dir.filePath("bound"), content);
             return dir.filePath("bound");
         },
         Outcome::Read, content},
        {"one byte past the bound",
         [&] {
             writeFile(dir.filePath("past"), content + "x");
             return dir.filePath("past");
         },
         Outcome::TooLong,
         {}},
        // Reports a size of 0 and reads on: the reported size is no bound.
        {"reported empty, endless",
         [] { return QStringLiteral("/proc/self/pagemap"); },
         Outcome::TooLong,
         {}},
        {"endless device", [] { return QStringLiteral("/dev/zero"); }, Outcome::TooLong, {}},
        {"missing", [&] { return dir.filePath("missing"); }, Outcome::Failed, {}},
        {"folder", [&] { return dir.path(); }, Outcome::Failed, {}},
        {"read fails", [] { return QStringLiteral("/proc/self/mem"); }, Outcome::Failed, {}},
        // With no writer a FIFO is at its end at once.
        {"FIFO without a writer",
         [&] {
             EXPECT_EQ(::mkfifo(dir.filePath("lonely").toLocal8Bit().constData(), 0600), 0);
             return dir.filePath("lonely");
         },
         Outcome::Read, ""},
        // A writer that writes nothing: reading would wait for it for ever.
        {"FIFO with a silent writer",
         [&] {
             const QByteArray name = dir.filePath("silent").toLocal8Bit();
             EXPECT_EQ(::mkfifo(name.constData(), 0600), 0);
             writer = ::open(name.constData(), O_RDWR | O_CLOEXEC);
             EXPECT_GE(writer, 0);
             return dir.filePath("silent");
         },
         Outcome::Failed,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.prepare();
        const qint64 before = bytesReadByBoundedReads();
        const BoundedRead read = readAtMost(path, bound);
        const qint64 taken = bytesReadByBoundedReads() - before;
        EXPECT_STREQ(outcomeName(read.outcome), outcomeName(c.outcome));
        switch (c.outcome) {
        case Outcome::Read:
            EXPECT_EQ(read.bytes, c.bytes);
            EXPECT_EQ(taken, c.bytes.size());
            break;
        case Outcome::TooLong:
            EXPECT_TRUE(read.bytes.isEmpty());
            EXPECT_GT(taken, bound);
            EXPECT_LE(taken, bound + kPage);
            break;
        case Outcome::Failed:
            EXPECT_TRUE(read.bytes.isEmpty());
            EXPECT_EQ(taken, 0);
            break;
        }
    }
    if (writer >= 0)
        ::close(writer);
}

} // namespace
