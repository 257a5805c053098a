/*
 * Turns an errno value and the action under way into two texts for one box: a clause naming the
 * reason and a sentence of advice. Both functions test the errors in the same order: disk-wide
 * conditions first, then permission, link loops, errors that mean something only for certain
 * actions, and last a fallback. Keeping that order the same in both makes the advice match the
 * reason shown. The disk clauses name the folder when the path is a file being removed or
 * lock-tested.
 */
#include "app/loader/FileProblem.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace ostrel {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The folder a file lies in, for the reasons that concern the folder.
QString folderOf(const QString& path)
{
    return shown(QFileInfo(path).absolutePath());
}

QString systemMessage(int error)
{
    // strerror's text is in the locale's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(std::strerror(error));
}

bool permissionRefused(int error)
{
    return error == EACCES || error == EPERM;
}

bool fileInTheWay(int error)
{
    return error == ENOTDIR || error == EEXIST;
}

// The lock service answered that it offers no lock here (a network file
// system without one, or one that takes no locks at all).
bool noLocks(int error)
{
    return error == ENOLCK || error == EBADF || error == EINVAL || error == EOPNOTSUPP;
}

} // namespace

QString plainReason(const FileProblem& problem, FileAction action)
{
    const QString path = shown(problem.path);
    // Removing /a/b/rec with ENOSPC reports the disk that holds /a/b, the folder, not the file.
    const QString where =
        action == FileAction::Remove || action == FileAction::TestTheLock ? folderOf(problem.path) : path;
    const int error = problem.error;
    if (error == ENOSPC)
        return QStringLiteral("there is no space left on the disk that holds %1").arg(where);
    if (error == EDQUOT)
        return QStringLiteral("your disk quota is used up on the disk that holds %1").arg(where);
    if (error == EROFS)
        return QStringLiteral("%1 is on a disk that is read-only").arg(where);
    // The switch covers every FileAction, so a permission error always returns here.
    if (permissionRefused(error)) {
        switch (action) {
        case FileAction::WriteIn:
            return QStringLiteral("you have no permission to write in %1").arg(path);
        case FileAction::LookInto:
            return QStringLiteral("you have no permission to look into %1").arg(path);
        case FileAction::Remove:
            return QStringLiteral("you have no permission to remove files from %1").arg(where);
        case FileAction::TestTheLock:
            return QStringLiteral("you have no permission to open %1").arg(path);
        }
    }
    if (error == ELOOP)
        return QStringLiteral("%1 is a loop of links").arg(path);
    // Only when removing a file do EISDIR and ENOTEMPTY mean a folder stands at the path.
    if (action == FileAction::Remove && (error == EISDIR || error == ENOTEMPTY))
        return QStringLiteral("%1 is a folder").arg(path);
    // When writing in or looking into a folder, ENOTDIR or EEXIST means a plain file stands where
    // a folder is needed.
    if (action != FileAction::Remove && action != FileAction::TestTheLock && fileInTheWay(error))
        return QStringLiteral("a file is in the way: %1 is a file, where a folder must be").arg(path);
    // These values speak of the lock service only when testing a lock; for other actions they fall
    // to the fallback.
    if (action == FileAction::TestTheLock && noLocks(error))
        return QStringLiteral("the disk that holds %1 does not lock files (the system answered: %2)")
            .arg(where, systemMessage(error));
    // Any errno not matched above, 0 included, still gets a clause quoting the system's own text.
    return QStringLiteral("the system answered \"%1\" for %2").arg(systemMessage(error), path);
}

QString adviceFor(const FileProblem& problem, FileAction action)
{
    const QString path = shown(problem.path);
    const QString folder = folderOf(problem.path);
    const int error = problem.error;
    // What the user does last, once the folder lets the program act again.
    const QString thenRemove =
        action == FileAction::Remove ? QStringLiteral(", then remove %1 by hand").arg(path) : QString();
    if (error == ENOSPC)
        return QStringLiteral("Free some space on that disk") + thenRemove;
    if (error == EDQUOT)
        return QStringLiteral(
                   "Remove files that you no longer need from that disk, or ask your administrator "
                   "for a larger quota") +
               thenRemove;
    if (error == EROFS)
        return QStringLiteral("Ask your administrator to make that disk writable") + thenRemove;
    if (permissionRefused(error)) {
        switch (action) {
        case FileAction::WriteIn:
            return QStringLiteral("Make %1 a folder that you can write to").arg(path);
        case FileAction::LookInto:
            return QStringLiteral("Make %1 a folder that you can read and write").arg(path);
        case FileAction::Remove:
            return QStringLiteral("Make %1 a folder that you can write to").arg(folder) + thenRemove;
        case FileAction::TestTheLock:
            return QStringLiteral("Ask the owner of %1 to remove it").arg(path);
        }
    }
    if (error == ELOOP)
        return QStringLiteral("Replace the link %1 with a folder").arg(path);
    // For Remove and TestTheLock every remaining error returns here or below, so the
    // file-in-the-way advice is reached only by WriteIn and LookInto, as in plainReason.
    if (action == FileAction::Remove)
        return QStringLiteral("Remove %1 by hand").arg(path);
    if (action == FileAction::TestTheLock)
        return QStringLiteral("If no Ostrel runs on any computer that shares %1, remove %2 by hand")
            .arg(folder, path);
    if (fileInTheWay(error))
        return QStringLiteral("Move the file %1 away").arg(path);
    return QStringLiteral("Check %1").arg(path);
}

} // namespace ostrel
