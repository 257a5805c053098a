#include "app/loader/FirmwareUpdateRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

namespace ostrel::testing {
namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The record's folder made a link to itself: nobody, not even the
// administrator, can look into it.
void loopTheFolder(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    ASSERT_TRUE(QDir(folder).removeRecursively());
    std::error_code error;
    std::filesystem::create_directory_symlink(QFileInfo(folder).fileName().toStdString(), folder.toStdString(),
                                              error);
    ASSERT_FALSE(error) << error.message();
}

// Whatever stands at the record's path: a missing record is no unfinished
// update, and anything else is one, so that a record the program cannot
// make sense of never leaves a half-written firmware on the robot.
TEST(FirmwareUpdateRecord, AnythingAtItsPathCountsAsAnUnfinishedUpdate)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> place;
        bool unfinished;
        bool canBeWritten;
        bool canBeCleared;
    };
    const Case cases[] = {
        {"nothing", [](const QString&) {}, false, true, true},
        {"the record as this program writes it", [](const QString& path) { writeFile(path, "unfinished\n"); },
         true, true, true},
        {"an empty file", [](const QString& path) { writeFile(path, {}); }, true, true, true},
        {"a file of another version",
         [](const QString& path) { writeFile(path, "version=7\nstarted=1\xFF\n"); }, true, true, true},
        {"a link that leads nowhere",
         [](const QString& path) { ASSERT_TRUE(QFile::link(path + ".gone", path)); }, true, true, true},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, true, false, false},
        {"a folder that cannot be looked into", loopTheFolder, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir state;
        const QString path = state.filePath("ostrel4/firmware-update-unfinished");
        ASSERT_TRUE(QDir().mkpath(state.filePath("ostrel4")));
        c.place(path);
        const FirmwareUpdateRecord record(path);
        EXPECT_EQ(record.unfinished(), c.unfinished);

        EXPECT_EQ(record.markStarted(), c.canBeWritten);
        EXPECT_TRUE(record.unfinished());
        EXPECT_EQ(FirmwareUpdateRecord(path).unfinished(), true) << "a record made afresh reads the same";

        EXPECT_EQ(record.markFinished(), c.canBeCleared);
        EXPECT_EQ(record.unfinished(), !c.canBeCleared);
        EXPECT_EQ(record.markFinished(), c.canBeCleared) << "clearing twice";
    }
}

TEST(FirmwareUpdateRecord, AFolderThatCannotBeMadeKeepsNoRecord)
{
    QTemporaryDir state;
    writeFile(state.filePath("ostrel4"), "a file where the folder would be");
    const FirmwareUpdateRecord record(state.filePath("ostrel4/firmware-update-unfinished"));
    EXPECT_FALSE(record.markStarted());
    EXPECT_FALSE(record.unfinished());
    EXPECT_TRUE(record.markFinished());
}

// The box about a record left behind tells a path that cannot be looked at
// from one where something stands.
TEST(FirmwareUpdateRecord, ALookTellsWhatStandsAtThePath)
{
    using Entry = FirmwareUpdateRecord::Entry;
    QTemporaryDir state;
    const QString path = state.filePath("ostrel4/firmware-update-unfinished");
    const FirmwareUpdateRecord record(path);
    EXPECT_EQ(record.look(), Entry::None);

    ASSERT_TRUE(record.markStarted());
    EXPECT_EQ(record.look(), Entry::Present);

    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + "/kept"));
    EXPECT_EQ(record.look(), Entry::Present) << "a folder";

    loopTheFolder(path);
    EXPECT_EQ(record.look(), Entry::CannotBeLookedAt);

    QFile::remove(QFileInfo(path).absolutePath());
    writeFile(QFileInfo(path).absolutePath(), "a file where the folder would be");
    EXPECT_EQ(record.look(), Entry::None) << "nothing can stand under a file";
}

// The user's record lies in the state folder that the environment names,
// so that tests and tools can point it elsewhere.
TEST(FirmwareUpdateRecord, TheUsersRecordLiesInTheStateFolder)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> stateHome;
        QString expected;
    };
    const QString home = QDir::homePath();
    const Case cases[] = {
        {"set", QByteArray("/tmp/state-of-test"), "/tmp/state-of-test/ostrel4/firmware-update-unfinished"},
        {"unset", std::nullopt, home + "/.local/state/ostrel4/firmware-update-unfinished"},
        {"empty", QByteArray(""), home + "/.local/state/ostrel4/firmware-update-unfinished"},
        {"relative, which the convention ignores", QByteArray("state"),
         home + "/.local/state/ostrel4/firmware-update-unfinished"},
    };
    const bool wasSet = qEnvironmentVariableIsSet("XDG_STATE_HOME");
    const QByteArray was = qgetenv("XDG_STATE_HOME");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.stateHome)
            qputenv("XDG_STATE_HOME", *c.stateHome);
        else
            qunsetenv("XDG_STATE_HOME");
        EXPECT_EQ(FirmwareUpdateRecord::defaultPath(), c.expected);
    }
    if (wasSet)
        qputenv("XDG_STATE_HOME", was);
    else
        qunsetenv("XDG_STATE_HOME");
}

} // namespace
} // namespace ostrel::testing
