#include "app/loader/FirmwareUpdateRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <sys/stat.h>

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
    std::filesystem::create_directory_symlink(QFileInfo(folder).fileName().toStdString(),
                                              folder.toStdString(), error);
    ASSERT_FALSE(error) << error.message();
}

std::vector<QString> entriesOf(const QString& folder)
{
    std::vector<QString> names;
    for (const QString& name :
         QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        names.push_back(name);
    return names;
}

// Whatever stands at the record's path: a missing record is no unfinished
// update, and anything else is one, so that a record the program cannot
// make sense of never leaves a half-written firmware on the robot. An
// update writes a record of its own beside it, and the update that ends
// whole removes what it can.
TEST(FirmwareUpdateRecord, AnythingAtItsPathCountsAsAnUnfinishedUpdate)
{
    struct Case {
        const char* name;
        std::function<void(const QString& path)> place;
        bool unfinished;
        bool canBeWritten;
        FirmwareUpdateRecord::Entry leftBehind;
    };
    using Entry = FirmwareUpdateRecord::Entry;
    const Case cases[] = {
        {"nothing", [](const QString&) {}, false, true, Entry::None},
        {"the record as earlier versions wrote it",
         [](const QString& path) { writeFile(path, "unfinished\n"); }, true, true, Entry::None},
        {"an empty file", [](const QString& path) { writeFile(path, {}); }, true, true, Entry::None},
        {"a file of another version",
         [](const QString& path) { writeFile(path, "version=7\nstarted=1\xFF\n"); }, true, true, Entry::None},
        {"the record of another update, left behind",
         [](const QString& path) { writeFile(path + ".0123abcd", "unfinished\n"); }, true, true, Entry::None},
        {"a link that leads nowhere",
         [](const QString& path) { ASSERT_TRUE(QFile::link(path + ".gone", path)); }, true, true,
         Entry::None},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, true, true,
         Entry::Present},
        {"a folder that cannot be looked into", loopTheFolder, true, false, Entry::CannotBeLookedAt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir state;
        const QString path = state.filePath("ostrel4/firmware-update-unfinished");
        ASSERT_TRUE(QDir().mkpath(state.filePath("ostrel4")));
        c.place(path);
        FirmwareUpdateRecord record(path);
        EXPECT_EQ(record.unfinished(), c.unfinished);

        EXPECT_EQ(record.markStarted(), c.canBeWritten);
        EXPECT_TRUE(record.unfinished());
        EXPECT_TRUE(FirmwareUpdateRecord(path).unfinished()) << "a record made afresh reads the same";
        EXPECT_TRUE(record.markStarted() == c.canBeWritten) << "started twice";

        const FirmwareUpdateRecord::Standing left = record.markFinished();
        EXPECT_EQ(left.entry, c.leftBehind);
        if (c.leftBehind != Entry::None)
            EXPECT_EQ(left.path, path);
        EXPECT_EQ(record.unfinished(), c.leftBehind != Entry::None);
        EXPECT_EQ(record.markFinished().entry, c.leftBehind) << "finished twice";
        if (c.leftBehind == Entry::None)
            EXPECT_EQ(entriesOf(state.filePath("ostrel4")), std::vector<QString>{})
                << "nothing is left in the folder";
    }
}

TEST(FirmwareUpdateRecord, AFolderThatCannotBeMadeKeepsNoRecord)
{
    QTemporaryDir state;
    writeFile(state.filePath("ostrel4"), "a file where the folder would be");
    FirmwareUpdateRecord record(state.filePath("ostrel4/firmware-update-unfinished"));
    EXPECT_FALSE(record.markStarted());
    EXPECT_FALSE(record.unfinished());
    EXPECT_EQ(record.markFinished().entry, FirmwareUpdateRecord::Entry::None);
}

// The record of an update being written stands until the update ends:
// another window whose update ends whole removes it only once its window
// has let go of it, as a window that goes does, however it goes. Here each
// window is a record of its own over the same folder.
TEST(FirmwareUpdateRecord, AnUpdateThatEndsWholeRemovesNoRecordAnotherWindowHolds)
{
    QTemporaryDir state;
    const QString path = state.filePath("ostrel4/firmware-update-unfinished");
    FirmwareUpdateRecord first(path);
    auto second = std::make_unique<FirmwareUpdateRecord>(path);
    ASSERT_TRUE(first.markStarted());
    ASSERT_TRUE(second->markStarted());
    EXPECT_EQ(entriesOf(state.filePath("ostrel4")).size(), 2u) << "a record each";

    EXPECT_EQ(first.markFinished().entry, FirmwareUpdateRecord::Entry::None)
        << "a record held is not left behind";
    EXPECT_TRUE(first.unfinished()) << "the second window's update still runs";
    EXPECT_TRUE(second->markStarted()) << "its record still stands";

    second.reset(); // the second window goes, its update cut off
    EXPECT_TRUE(first.unfinished()) << "the record of a cut outlives its window";
    EXPECT_EQ(first.markFinished().entry, FirmwareUpdateRecord::Entry::None);
    EXPECT_FALSE(first.unfinished()) << "nobody holds it any more";
}

// Another window opens a record to test its lock: a record it could not open
// would pass for one that nobody holds. So a record stays readable whatever
// file mask the user set.
TEST(FirmwareUpdateRecord, ARecordCanBeOpenedWhateverTheFileMask)
{
    QTemporaryDir state;
    FirmwareUpdateRecord record(state.filePath("ostrel4/firmware-update-unfinished"));
    const mode_t was = ::umask(0477);
    const bool started = record.markStarted();
    ::umask(was);
    ASSERT_TRUE(started);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(record.look().path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// A record removed by hand while its window holds it is written again.
TEST(FirmwareUpdateRecord, ARecordRemovedByHandIsWrittenAgain)
{
    QTemporaryDir state;
    const QString folder = state.filePath("ostrel4");
    FirmwareUpdateRecord record(folder + "/firmware-update-unfinished");
    ASSERT_TRUE(record.markStarted());
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_FALSE(record.unfinished());
    EXPECT_TRUE(record.markStarted());
    EXPECT_TRUE(record.unfinished());
    EXPECT_EQ(record.markFinished().entry, FirmwareUpdateRecord::Entry::None);
    EXPECT_FALSE(record.unfinished());
}

// The box about a record left behind tells a path that cannot be looked at
// from one where something stands.
TEST(FirmwareUpdateRecord, ALookTellsWhatStandsAtThePath)
{
    using Entry = FirmwareUpdateRecord::Entry;
    QTemporaryDir state;
    const QString path = state.filePath("ostrel4/firmware-update-unfinished");
    FirmwareUpdateRecord record(path);
    EXPECT_EQ(record.look().entry, Entry::None);

    ASSERT_TRUE(record.markStarted());
    EXPECT_EQ(record.look().entry, Entry::Present);
    EXPECT_TRUE(record.look().path.startsWith(path + ".")) << record.look().path.toStdString();
    ASSERT_EQ(record.markFinished().entry, Entry::None);

    ASSERT_TRUE(QDir().mkpath(path + "/kept"));
    EXPECT_EQ(record.look().entry, Entry::Present) << "a folder";
    EXPECT_EQ(record.look().path, path);

    loopTheFolder(path);
    EXPECT_EQ(record.look().entry, Entry::CannotBeLookedAt);
    EXPECT_EQ(record.look().path, path);

    QFile::remove(QFileInfo(path).absolutePath());
    writeFile(QFileInfo(path).absolutePath(), "a file where the folder would be");
    EXPECT_EQ(record.look().entry, Entry::None) << "nothing can stand under a file";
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
