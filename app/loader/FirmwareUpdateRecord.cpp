#include "app/loader/FirmwareUpdateRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

#include <sys/stat.h>

namespace ostrel {

FirmwareUpdateRecord::FirmwareUpdateRecord(QString filePath) : m_filePath(std::move(filePath)) {}

QString FirmwareUpdateRecord::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/ostrel4/firmware-update-unfinished");
}

FirmwareUpdateRecord::Entry FirmwareUpdateRecord::look() const
{
    // A link that leads nowhere still stands at the path. A path whose
    // folder is missing, or is a file, holds nothing; any other path that
    // cannot be looked at may hold a record.
    struct stat info {};
    if (::lstat(QFile::encodeName(m_filePath).constData(), &info) == 0)
        return Entry::Present;
    return (errno == ENOENT || errno == ENOTDIR) ? Entry::None : Entry::CannotBeLookedAt;
}

bool FirmwareUpdateRecord::markStarted() const
{
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    // Committed to the disk before the first page: a machine that loses its
    // power during the update still finds the record when it starts again.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("unfinished\n");
    return file.commit();
}

bool FirmwareUpdateRecord::markFinished() const
{
    QFile::remove(m_filePath);
    return !unfinished();
}

} // namespace ostrel
