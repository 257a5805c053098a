#include "app/loader/FirmwareUpdateRecord.h"

#include "app/loader/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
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

FirmwareUpdateRecord::Listing FirmwareUpdateRecord::records() const
{
    // A folder that is missing, or is a file, holds nothing; any other
    // folder that cannot be looked into may hold a record.
    const QString folderName = folderPath();
    DIR* folder = ::opendir(QFile::encodeName(folderName).constData());
    if (!folder) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        return {{}, errno};
    }
    Listing listing;
    errno = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (isRecordName(name))
            listing.paths << folderName + QLatin1Char('/') + name;
        errno = 0;
    }
    listing.error = errno;
    ::closedir(folder);
    return listing;
}

FirmwareUpdateRecord::Standing FirmwareUpdateRecord::look() const
{
    const Listing listing = records();
    if (listing.error != 0)
        return {Entry::CannotBeLookedAt, folderPath(), listing.error};
    if (listing.paths.isEmpty())
        return {};
    return {Entry::Present, listing.paths.first()};
}

void FirmwareUpdateRecord::noteUnheldRecords()
{
    // A record held by a window whose update runs, and one whose lock
    // cannot be tested, may still be needed when this update ends.
    m_noted.emplace();
    for (const QString& path : records().paths) {
        const HeldRecordFile::Holding holding = HeldRecordFile::holding(path);
        if (holding.state == HeldRecordFile::Holding::State::Unheld)
            m_noted->push_back({path, holding.identity});
    }
}

bool FirmwareUpdateRecord::markStarted()
{
    if (!m_noted)
        noteUnheldRecords();
    m_problem = {};
    if (m_own && m_own->stands())
        return true;
    // Removed by hand, or replaced: a record of this window's own is
    // written afresh.
    m_own.reset();
    m_problem = makePrivateFolder(folderPath());
    if (!m_problem.none())
        return false;
    const QString path = m_filePath + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128);
    int error = 0;
    m_own = HeldRecordFile::create(path, "unfinished\n", &error);
    if (!m_own)
        m_problem = {folderPath(), error};
    return m_own != nullptr;
}

void FirmwareUpdateRecord::withdraw()
{
    if (m_own) {
        m_own->remove();
        m_own.reset();
    }
    m_noted.reset();
}

FirmwareUpdateRecord::LeftBehind FirmwareUpdateRecord::markFinished()
{
    using Why = LeftBehind::Why;
    const std::vector<Noted> noted = m_noted.value_or(std::vector<Noted>{});
    withdraw();
    const Listing listing = records();
    if (listing.error != 0)
        return {Why::CannotBeLookedAt, {folderPath(), listing.error}};
    LeftBehind left;
    const auto leave = [&left](Why why, const QString& path, int error) {
        if (left.why == Why::Nothing)
            left = {why, {path, error}};
    };
    for (const QString& path : listing.paths) {
        const auto seen =
            std::find_if(noted.begin(), noted.end(), [&](const Noted& n) { return n.path == path; });
        if (seen == noted.end()) {
            // Held by a window at work, or its window went during this
            // update: it stays for the next Program. One whose lock cannot
            // be tested stays for good, and the user must hear of it.
            const HeldRecordFile::Holding holding = HeldRecordFile::holding(path);
            if (holding.state == HeldRecordFile::Holding::State::CannotTell)
                leave(Why::LockCannotBeTested, path, holding.error);
            continue;
        }
        const HeldRecordFile::Outcome outcome = HeldRecordFile::removeUnlessHeld(path, &seen->identity);
        if (outcome.removal == HeldRecordFile::Removal::CannotTell)
            leave(Why::LockCannotBeTested, path, outcome.error);
        else if (outcome.removal == HeldRecordFile::Removal::Failed)
            leave(Why::CannotBeRemoved, path, outcome.error);
    }
    return left;
}

} // namespace ostrel
