/*
 * Builds what the user is told about the firmware update's record on disk. Each text names the
 * folder or file in the system's own separators and fills in a reason and advice from plainReason
 * and adviceFor for the file action that failed. Each text ends with what to do next: press
 * Program again, leave a file alone, or create one by hand.
 */
#include "app/loader/UpdateRecordTexts.h"

#include <QDir>

namespace ostrel::updateRecordTexts {

namespace {

QString shown(const QString& path)
{
    // On Windows this turns forward slashes into backslashes, so paths look as the user sees them
    // elsewhere.
    return QDir::toNativeSeparators(path);
}

// Closes every leftBehind text, after the advice and its semicolon.
const QString kEveryProgramRewrites =
    QStringLiteral("until then Ostrel writes the whole firmware again at every Program.");

} // namespace

QString refused(const QString& folder, const FileProblem& problem)
{
    // The advice begins the last sentence and is joined to ', then press Program again', so it
    // reads as a clause of its own.
    return QStringLiteral(
               "Ostrel did not update Marlo's firmware: it cannot record the update in %1, because %2. "
               "An update that is cut off, by a pulled cable or a crash, must be recorded there, or the "
               "next start of Ostrel would not know to finish it and Marlo would be left with part of a "
               "firmware. %3, then press Program again.")
        .arg(shown(folder), plainReason(problem, FileAction::WriteIn),
             adviceFor(problem, FileAction::WriteIn));
}

QString cutNotRecorded(bool byTheClose, const QString& folder, const FileProblem& problem,
                       const FirmwareUpdateRecord::Standing& standing, const QString& recordPath)
{
    // Only the opening clause depends on byTheClose; both fill %1 with the folder and %2 with the
    // reason for writing in it.
    const QString cut =
        (byTheClose ? QStringLiteral("The firmware update was cut off by closing Ostrel and could "
                                     "not be recorded in %1, because %2. ")
                    : QStringLiteral("The firmware update was cut off and could not be recorded in "
                                     "%1, because %2. "))
            .arg(shown(folder), plainReason(problem, FileAction::WriteIn));
    const QString advice = adviceFor(problem, FileAction::WriteIn);
    // When a record or an unreadable folder still stands, the cut is still known on disk, so the
    // text asks only that standing.path be left alone and adds no advice.
    switch (standing.entry) {
    case FirmwareUpdateRecord::Entry::Present:
        return cut + QStringLiteral("Ostrel still writes the whole firmware again at every Program while %1 "
                                    "stands: leave it there until a Program has finished the update.")
                         .arg(shown(standing.path));
    case FirmwareUpdateRecord::Entry::CannotBeLookedAt:
        return cut + QStringLiteral("Ostrel still writes the whole firmware again at every Program while it "
                                    "cannot look into %1: leave it as it is until a Program has finished the "
                                    "update.")
                         .arg(shown(standing.path));
    case FirmwareUpdateRecord::Entry::None:
        break;
    }
    // Nothing on disk remembers the cut: only this start of the program does.
    if (byTheClose) {
        // After a close nothing on disk or in memory keeps the cut, so the user is asked to create
        // recordPath by hand; while the window stays, another Program can still finish the update.
        return cut +
               QStringLiteral("The next start of Ostrel will not know to finish it unless %1 exists. %2, "
                              "then create that file before you start Ostrel again, and press Program.")
                   .arg(shown(recordPath), advice);
    }
    return cut + advice +
           QStringLiteral(", then press Program again to finish the update before you close Ostrel.");
}

QString leftBehind(const FirmwareUpdateRecord::LeftBehind& left)
{
    using Why = FirmwareUpdateRecord::LeftBehind::Why;
    // Each with the path, the reason and the advice.
    static const struct {
        Why why;
        FileAction action;
        const char* text;
    } kTexts[] = {
        {Why::CannotBeLookedAt, FileAction::LookInto,
         "Ostrel cannot look into %1, where it records unfinished firmware updates, because %2, so it wrote "
         "the "
         "whole firmware again to be safe. %3; "},
        {Why::CannotBeRemoved, FileAction::Remove,
         "The firmware update ended, but its record could not be removed: %1, because %2. %3; "},
        {Why::LockCannotBeTested, FileAction::TestTheLock,
         "The firmware update ended, but Ostrel could not tell whether another window of Ostrel still needs "
         "the "
         "record %1, because %2, so it left it there. %3; "},
    };
    // %1 is the problem's path, %2 the reason and %3 the advice, and kEveryProgramRewrites follows
    // the semicolon.
    for (const auto& entry : kTexts) {
        if (entry.why == left.why)
            return QString::fromLatin1(entry.text)
                       .arg(shown(left.problem.path), plainReason(left.problem, entry.action),
                            adviceFor(left.problem, entry.action)) +
                   kEveryProgramRewrites;
    }
    // A Why with no entry in the table gives the empty string.
    return {};
}

} // namespace ostrel::updateRecordTexts
