#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

namespace ostrel {

// A small file that stands for a piece of work under way, held by the
// process that wrote it: it holds a lock on the open file until the work is
// done or it lets go. The system releases the lock when the process ends,
// however it ends, and the file outlives it: a file nobody holds is one
// whose writer has gone. Another process cannot hold a file being held, and
// removes only one that it has seen held by nobody.
class HeldRecordFile {
public:
    // Writes a new file at `path` with `contents`, committed to the disk,
    // readable and writable by its owner alone, and holds it. It is written
    // under a hidden name beside `path` and held before it takes its name,
    // so that nobody finds it unheld. Null when it could not be written;
    // `error` then holds the system's answer.
    static std::unique_ptr<HeldRecordFile> create(const QString& path, const QByteArray& contents,
                                                  int* error = nullptr);

    // Lets go of the file; it stays where it is.
    ~HeldRecordFile();
    HeldRecordFile(const HeldRecordFile&) = delete;
    HeldRecordFile& operator=(const HeldRecordFile&) = delete;

    QString path() const { return m_path; }
    // The path still names the file held: nobody removed or replaced it.
    bool stands() const;
    // Removes the file, then lets go of it.
    void remove();

    // Which file a path named when it was looked at.
    struct Identity {
        quint64 device = 0;
        quint64 inode = 0;
        bool operator==(const Identity&) const = default;
    };

    // What a test of the lock on the file at a path tells.
    struct Holding {
        enum class State {
            // No process holds it.
            Unheld,
            // A process holds it.
            Held,
            // The lock could not be tested: `error` holds the system's answer.
            CannotTell,
            // Nothing stands at the path.
            Gone,
        };
        State state = State::Gone;
        int error = 0;
        Identity identity;
    };
    // Tests without removing anything. A link is held by nobody: no process
    // holds a file through a link.
    static Holding holding(const QString& path);

    enum class Removal { Removed, Held, CannotTell, Failed };
    struct Outcome {
        Removal removal = Removal::Removed;
        // The system's answer when the lock could not be tested or the file
        // could not be removed.
        int error = 0;
    };
    // Removes the file at `path` unless a process holds it. With `seen`, only
    // the file that was seen there: another file put at that path since is
    // left as held. A file whose lock could not be tested is never removed.
    static Outcome removeUnlessHeld(const QString& path, const Identity* seen = nullptr);

private:
    HeldRecordFile(QString path, int descriptor);

    QString m_path;
    int m_descriptor;
};

} // namespace ostrel
