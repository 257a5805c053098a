#pragma once

#include "app/loader/FileProblem.h"
#include "app/loader/HeldRecordFile.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace ostrel {

// Whether a firmware update was cut off before it ended whole, kept on disk
// so that it outlives the program: a robot whose boot loader holds the first
// pages of a firmware may report its application, and only a record tells
// the next Program to write the whole firmware again, after a restart as
// within one run of the program.
//
// Every update keeps a record of its own beside the record's path (its name
// followed by a dot and a unique ending), written before its first page and
// held by its window until the update ends whole or the window goes; a
// window that goes, however it goes, leaves its record behind. An update
// that ends whole removes its own record and those that stood, held by
// nobody, when it began: they are what made it write the whole firmware. A
// record whose window went during the update stays for the next Program. A
// record cannot know which robot it was for: an update of any robot that
// ends whole removes those that stood unheld when it began.
//
// Any record counts as an unfinished update, whatever it holds: one held by
// a window or left behind, whatever stands at the record's path itself (as
// earlier versions of the program wrote it), and a folder that cannot be
// looked at. A needless rewrite costs the user a warning and some seconds,
// while a half-written firmware left on the robot leaves a robot that does
// not run. A record whose lock cannot be tested is never removed.
class FirmwareUpdateRecord {
public:
    // What stands among the records.
    enum class Entry { None, Present, CannotBeLookedAt };
    struct Standing {
        Entry entry = Entry::None;
        // The record that stands (the first found), or the folder that
        // cannot be looked into.
        QString path;
        // Why it cannot be looked into.
        int error = 0;
    };

    // What an update that ended whole left standing that it should have
    // removed, and why.
    struct LeftBehind {
        enum class Why { Nothing, CannotBeRemoved, LockCannotBeTested, CannotBeLookedAt };
        Why why = Why::Nothing;
        // The record, or the folder that cannot be looked into, and the
        // system's answer.
        FileProblem problem;
    };

    explicit FirmwareUpdateRecord(QString filePath);
    ~FirmwareUpdateRecord();
    FirmwareUpdateRecord(FirmwareUpdateRecord&&) noexcept;
    FirmwareUpdateRecord& operator=(FirmwareUpdateRecord&&) noexcept;

    // The current user's record: ostrel4/firmware-update-unfinished in the
    // state folder, $XDG_STATE_HOME (~/.local/state when unset or relative).
    static QString defaultPath();

    QString filePath() const { return m_filePath; }
    QString folderPath() const;

    Standing look() const;
    bool unfinished() const { return look().entry != Entry::None; }

    // This window's record of an update about to write the firmware, written
    // unless it stands already. The first call of an update also notes the
    // records that nobody holds, the ones that this update may remove. False
    // when the record could not be written; problem() tells why.
    bool markStarted();
    // What kept the last markStarted from writing the record.
    FileProblem problem() const { return m_problem; }
    // This window's record of an update that wrote no page is removed; the
    // records of other windows stay.
    void withdraw();
    // The update did not end whole: the records noted at its start are
    // forgotten, so that the next update notes them afresh.
    void forgetNotedRecords() { m_noted.reset(); }
    // The update ended whole: this window's record and those noted at its
    // start that nobody holds are removed. What stands that should have gone.
    LeftBehind markFinished();

private:
    struct Noted {
        QString path;
        HeldRecordFile::Identity identity;
    };
    struct Listing {
        QStringList paths;
        // Why the folder cannot be looked into, 0 when it could.
        int error = 0;
    };

    bool isRecordName(const QString& name) const;
    // The path of every record.
    Listing records() const;
    void noteUnheldRecords();

    QString m_filePath;
    std::unique_ptr<HeldRecordFile> m_own;
    FileProblem m_problem;
    std::optional<std::vector<Noted>> m_noted;
};

} // namespace ostrel
