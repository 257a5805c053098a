/*
 * Feeds fuzz or replay input to File > Open of a model with faked services, through a file in a
 * temporary folder. open writes the bytes, either as given or checksummed and enciphered first. It
 * answers the next file dialog with that file's path and counts the Open as a success when no
 * message box appeared.
 */
#include "tests/fuzz/ProjectFileOpen.h"

#include "app/editor/ProjectFormat.h"
#include "app/editor/modEncryption.h"
#include "tests/support/ProjectFilesModel.h"

#include <QFile>
#include <QTemporaryDir>

namespace ostrel::fuzz {

struct ProjectFileOpener::Model : ostrel::testing::FakedServices, ostrel::testing::ProjectFilesModel {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("input.orx"));

    // The plain text with its checksum appended, enciphered as Save does.
    QByteArray enciphered(const QByteArray& plain)
    {
        QByteArray withChecksum = plain;
        // The checksum covers the plain text alone and is appended before enciphering.
        withChecksum += projectfile::checksumText(projectCrc.CalculateBytes(plain)).toLatin1();
        return modEncryption::EncryptText(withChecksum, settings.projectCipher());
    }
};

ProjectFileOpener::ProjectFileOpener() : m(std::make_unique<Model>()) {}

ProjectFileOpener::~ProjectFileOpener() = default;

bool ProjectFileOpener::open(const QByteArray& input)
{
    // An empty input counts as even, so an empty file is opened.
    const bool plain = !input.isEmpty() && (static_cast<unsigned char>(input[0]) & 1) != 0;
    const QByteArray fileBytes = plain ? m->enciphered(input.mid(1)) : input.mid(1);
    {
        // The inner scope closes the file before Open reads it.
        QFile file(m->path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(fileBytes) != fileBytes.size())
            return false;
    }
    // Cleared first, so only boxes from this Open decide the result.
    m->services.clearMessageBoxes();
    m->services.answerNextFileDialog(m->path);
    m->files.open();
    return m->services.messageBoxes().empty();
}

} // namespace ostrel::fuzz
