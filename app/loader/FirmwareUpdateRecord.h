#pragma once

#include <QString>

namespace ostrel {

// Whether a firmware update was cut off before it ended whole, kept on disk
// so that it outlives the program: a robot whose boot loader holds the first
// pages of a firmware may report its application, and only this record
// tells the next Program to write the whole firmware again, after a restart
// as within one run of the program.
//
// The record is the presence of one small file. Whatever stands at its path
// counts as an unfinished update, whatever it holds, and so does a path that
// cannot be looked at: a needless rewrite costs the user a warning and some
// seconds, while a half-written firmware left on the robot leaves a robot
// that does not run.
class FirmwareUpdateRecord {
public:
    // What stands at the record's path.
    enum class Entry { None, Present, CannotBeLookedAt };

    explicit FirmwareUpdateRecord(QString filePath);

    // The current user's record: ostrel4/firmware-update-unfinished in the
    // state folder, $XDG_STATE_HOME (~/.local/state when unset or relative).
    static QString defaultPath();

    QString filePath() const { return m_filePath; }

    Entry look() const;
    bool unfinished() const { return look() != Entry::None; }
    // Written before the first page of an update goes out. False when it
    // could not be written; the caller still knows for as long as it runs.
    bool markStarted() const;
    // Cleared once an update has ended whole. False when the file stays.
    bool markFinished() const;

private:
    QString m_filePath;
};

} // namespace ostrel
