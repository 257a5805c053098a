#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace ostrel {

class HeldRecordFile;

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
// that ends whole removes its own record and every one that no window holds,
// so that one window never removes the record of another window's update.
//
// Any record counts as an unfinished update, whatever it holds: one held by
// a window or left behind, whatever stands at the record's path itself (as
// earlier versions of the program wrote it), and a folder that cannot be
// looked at. A needless rewrite costs the user a warning and some seconds,
// while a half-written firmware left on the robot leaves a robot that does
// not run.
class FirmwareUpdateRecord {
public:
    // What stands among the records.
    enum class Entry { None, Present, CannotBeLookedAt };
    struct Standing {
        Entry entry = Entry::None;
        // The record that stands (the first found), or the path that cannot
        // be looked at.
        QString path;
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
    // unless it stands already. False when it could not be written.
    bool markStarted();
    // This window's record of an update that wrote no page is removed; the
    // records of other windows stay.
    void withdraw();
    // The update ended whole: this window's record and every record that no
    // window holds are removed. What still stands that no window holds, and
    // that this window could not remove.
    Standing markFinished();

private:
    bool isRecordName(const QString& name) const;
    // The path of every record, none when the folder cannot be looked at.
    std::optional<QStringList> records() const;

    QString m_filePath;
    std::unique_ptr<HeldRecordFile> m_own;
};

} // namespace ostrel
