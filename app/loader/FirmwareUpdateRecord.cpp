#include "app/loader/FirmwareUpdateRecord.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <filesystem>
#include <system_error>

namespace ostrel {

namespace {

std::filesystem::path nativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

FirmwareUpdateRecord::FirmwareUpdateRecord(QString filePath) : m_filePath(std::move(filePath)) {}

QString FirmwareUpdateRecord::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/ostrel4/firmware-update-unfinished");
}

bool FirmwareUpdateRecord::unfinished() const
{
    // A link that leads nowhere still stands at the path, and a path that
    // cannot be looked at reports no type at all: both count.
    std::error_code error;
    const auto status = std::filesystem::symlink_status(nativePath(m_filePath), error);
    return status.type() != std::filesystem::file_type::not_found;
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
