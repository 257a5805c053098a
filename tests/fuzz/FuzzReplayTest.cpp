// Replays the fuzz corpus, the inputs that once failed, and the project
// files of the test data through File > Open, so that every build checks
// them without libFuzzer.
#include "app/editor/Settings.h"
#include "app/editor/modEncryption.h"
#include "tests/fuzz/ProjectFileOpen.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using ostrel::fuzz::ProjectFileOpener;

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// The number of inputs under `folder` that opened as projects.
int replay(const QString& folder)
{
    ProjectFileOpener opener;
    int opened = 0;
    for (const QString& path : filesUnder(folder)) {
        SCOPED_TRACE(path.toStdString());
        opened += opener.open(readFile(path)) ? 1 : 0;
    }
    return opened;
}

TEST(FuzzReplay, Corpus)
{
    ASSERT_FALSE(filesUnder(OSTREL_FUZZ_DIR "/corpus").isEmpty());
    // Part of the corpus must get past the checksum to a whole project.
    EXPECT_GT(replay(OSTREL_FUZZ_DIR "/corpus"), 0);
}

TEST(FuzzReplay, Regressions)
{
    replay(OSTREL_FUZZ_DIR "/regressions");
}

// Saved projects open, as files and as plain text.
TEST(FuzzReplay, ProjectFiles)
{
    const QStringList projects = filesUnder(qEnvironmentVariable("OSTREL_TEST_DATA") + "/projects");
    ASSERT_FALSE(projects.isEmpty());
    ProjectFileOpener opener;
    const ostrel::Settings settings;
    for (const QString& path : projects) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = readFile(path);
        EXPECT_TRUE(opener.open(ProjectFileOpener::asFile(bytes)));
        QByteArray plain = ostrel::modEncryption::DecryptText(bytes, settings.projectCipher());
        plain.truncate(plain.lastIndexOf("file.") + 5); // the checksum is added afresh
        EXPECT_TRUE(opener.open(ProjectFileOpener::asPlainText(plain)));
    }
}

} // namespace
