#include "app/loader/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>

#include <sys/stat.h>

namespace ostrel {

namespace {

constexpr mode_t kOwnerOnly = 0700;

bool isFolder(const QByteArray& name)
{
    struct stat info {};
    return ::stat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

FileProblem makePrivateFolder(const QString& path)
{
    const QStringList parts =
        QDir::cleanPath(QDir(path).absolutePath()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString parent = QStringLiteral("/");
    QString at;
    for (const QString& part : parts) {
        at += QLatin1Char('/') + part;
        const QByteArray name = QFile::encodeName(at);
        struct stat info {};
        if (::stat(name.constData(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return {at, ENOTDIR};
            parent = at;
            continue;
        }
        if (errno != ENOENT)
            return {errno == EACCES ? parent : at, errno};
        if (::mkdir(name.constData(), kOwnerOnly) != 0) {
            const int error = errno;
            // Another window may have made it meanwhile.
            if (error == EEXIST && isFolder(name)) {
                parent = at;
                continue;
            }
            return {error == EEXIST ? at : parent, error};
        }
        // The file mask may have taken the owner's own bits away, and a
        // folder its owner cannot read or search cannot be synced or used.
        if (::chmod(name.constData(), kOwnerOnly) != 0)
            return {at, errno};
        parent = at;
    }
    return {};
}

} // namespace ostrel
