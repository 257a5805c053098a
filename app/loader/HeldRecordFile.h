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
// removes only one that nobody holds.
class HeldRecordFile {
public:
    // Writes a new file at `path` with `contents`, committed to the disk, and
    // holds it. It is written under a hidden name beside `path` and held
    // before it takes its name, so that nobody finds it unheld. Null when it
    // could not be written.
    static std::unique_ptr<HeldRecordFile> create(const QString& path, const QByteArray& contents);

    // Lets go of the file; it stays where it is.
    ~HeldRecordFile();
    HeldRecordFile(const HeldRecordFile&) = delete;
    HeldRecordFile& operator=(const HeldRecordFile&) = delete;

    QString path() const { return m_path; }
    // The path still names the file held: nobody removed or replaced it.
    bool stands() const;
    // Removes the file, then lets go of it.
    void remove();

    enum class Removal { Removed, Held, Failed };
    // Removes whatever stands at `path` unless a process holds it: a file
    // that cannot be opened to be held (a link, say) is held by nobody.
    static Removal removeUnlessHeld(const QString& path);

private:
    HeldRecordFile(QString path, int descriptor);

    QString m_path;
    int m_descriptor;
};

} // namespace ostrel
