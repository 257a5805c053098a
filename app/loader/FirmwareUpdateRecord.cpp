#include "app/loader/FirmwareUpdateRecord.h"

#include "app/loader/HeldRecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>

#include <dirent.h>

namespace ostrel {

FirmwareUpdateRecord::FirmwareUpdateRecord(QString filePath) : m_filePath(std::move(filePath)) {}

FirmwareUpdateRecord::~FirmwareUpdateRecord() = default;
FirmwareUpdateRecord::FirmwareUpdateRecord(FirmwareUpdateRecord&&) noexcept = default;
FirmwareUpdateRecord& FirmwareUpdateRecord::operator=(FirmwareUpdateRecord&&) noexcept = default;

QString FirmwareUpdateRecord::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/ostrel4/firmware-update-unfinished");
}

QString FirmwareUpdateRecord::folderPath() const
{
    return QFileInfo(m_filePath).absolutePath();
}

bool FirmwareUpdateRecord::isRecordName(const QString& name) const
{
    const QString base = QFileInfo(m_filePath).fileName();
    return name == base || name.startsWith(base + QLatin1Char('.'));
}

std::optional<QStringList> FirmwareUpdateRecord::records() const
{
    // A folder that is missing, or is a file, holds nothing; any other
    // folder that cannot be looked into may hold a record.
    const QString folderName = folderPath();
    DIR* folder = ::opendir(QFile::encodeName(folderName).constData());
    if (!folder) {
        if (errno == ENOENT || errno == ENOTDIR)
            return QStringList();
        return std::nullopt;
    }
    QStringList paths;
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (isRecordName(name))
            paths << folderName + QLatin1Char('/') + name;
        errno = 0;
    }
    const bool readWhole = errno == 0;
    ::closedir(folder);
    if (!readWhole)
        return std::nullopt;
    return paths;
}

FirmwareUpdateRecord::Standing FirmwareUpdateRecord::look() const
{
    const std::optional<QStringList> paths = records();
    if (!paths)
        return {Entry::CannotBeLookedAt, m_filePath};
    if (paths->isEmpty())
        return {};
    return {Entry::Present, paths->first()};
}

bool FirmwareUpdateRecord::markStarted()
{
    if (m_own && m_own->stands())
        return true;
    // Removed by hand, or replaced: a record of this window's own is
    // written afresh.
    m_own.reset();
    if (!QDir().mkpath(folderPath()))
        return false;
    const QString path = m_filePath + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128);
    m_own = HeldRecordFile::create(path, "unfinished\n");
    return m_own != nullptr;
}

void FirmwareUpdateRecord::withdraw()
{
    if (m_own) {
        m_own->remove();
        m_own.reset();
    }
}

FirmwareUpdateRecord::Standing FirmwareUpdateRecord::markFinished()
{
    withdraw();
    const std::optional<QStringList> paths = records();
    if (!paths)
        return {Entry::CannotBeLookedAt, m_filePath};
    Standing left;
    for (const QString& path : *paths) {
        if (HeldRecordFile::removeUnlessHeld(path) == HeldRecordFile::Removal::Failed &&
            left.entry == Entry::None)
            left = {Entry::Present, path};
    }
    return left;
}

} // namespace ostrel
