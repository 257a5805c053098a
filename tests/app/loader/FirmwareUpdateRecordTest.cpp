#include "app/loader/FirmwareUpdateRecord.h"

#include "tests/app/loader/SystemAnswers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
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
        FirmwareUpdateRecord::LeftBehind::Why leftBehind;
    };
    using Entry = FirmwareUpdateRecord::LeftBehind::Why;
    const Case cases[] = {
        {"nothing", [](const QString&) {}, false, true, Entry::Nothing},
        {"the record as earlier versions wrote it",
         [](const QString& path) { writeFile(path, "unfinished\n"); }, true, true, Entry::Nothing},
        {"an empty file", [](const QString& path) { writeFile(path, {}); }, true, true, Entry::Nothing},
        {"a file of another version",
         [](const QString& path) { writeFile(path, "version=7\nstarted=1\xFF\n"); }, true, true,
         Entry::Nothing},
        {"the record of another update, left behind",
         [](const QString& path) { writeFile(path + ".0123abcd", "unfinished\n"); }, true, true,
         Entry::Nothing},
        {"a link that leads nowhere",
         [](const QString& path) { ASSERT_TRUE(QFile::link(path + ".gone", path)); }, true, true,
         Entry::Nothing},
        {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }, true, true,
         Entry::CannotBeRemoved},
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

        const FirmwareUpdateRecord::LeftBehind left = record.markFinished();
        EXPECT_EQ(left.why, c.leftBehind);
        if (c.leftBehind != Entry::Nothing)
            EXPECT_EQ(left.problem.path,
                      c.leftBehind == Entry::CannotBeLookedAt ? state.filePath("ostrel4") : path);
        EXPECT_EQ(record.unfinished(), c.leftBehind != Entry::Nothing);
        EXPECT_EQ(record.markStarted(), c.canBeWritten);
        EXPECT_EQ(record.markFinished().why, c.leftBehind) << "started and finished again";
        if (c.leftBehind == Entry::Nothing)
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
    EXPECT_EQ(record.problem().path, state.filePath("ostrel4")) << "the file in the way";
    EXPECT_EQ(record.problem().error, ENOTDIR);
    EXPECT_FALSE(record.unfinished());
    EXPECT_EQ(record.markFinished().why, FirmwareUpdateRecord::LeftBehind::Why::Nothing);
}

// The records in a folder, each as its path.
std::set<QString> recordsIn(const QString& folder)
{
    std::set<QString> paths;
    for (const QString& name :
         QDir(folder).entryList({"firmware-update-unfinished*"}, QDir::AllEntries | QDir::System))
        paths.insert(folder + "/" + name);
    return paths;
}

// The record that a window of the program wrote when its update started.
QString startedRecord(FirmwareUpdateRecord& record, const QString& folder)
{
    const std::set<QString> before = recordsIn(folder);
    EXPECT_TRUE(record.markStarted());
    for (const QString& path : recordsIn(folder)) {
        if (!before.count(path))
            return path;
    }
    ADD_FAILURE() << "no record was written";
    return {};
}

// A start of the program killed during its update: its record stays, held
// by nobody.
QString recordOfAKilledStart(const QString& path)
{
    FirmwareUpdateRecord killed(path);
    return startedRecord(killed, QFileInfo(path).absolutePath());
}

// An update that ends whole removes its own record and those that stood,
// held by nobody, when it began: they are what had it write the whole
// firmware. A record that a window at work holds stays, and so does one
// whose window went during the update, which may be all that is known of a
// robot left with part of a firmware; the next update removes it. Here each
// window is a record of its own over the same folder.
TEST(FirmwareUpdateRecord, AnUpdateThatEndsWholeRemovesWhatStoodUnheldWhenItBegan)
{
    QTemporaryDir state;
    const QString folder = state.filePath("ostrel4");
    const QString path = folder + "/firmware-update-unfinished";
    const QString leftByAKill = recordOfAKilledStart(path);
    auto atWork = std::make_unique<FirmwareUpdateRecord>(path);
    const QString heldThroughout = startedRecord(*atWork, folder);
    auto goesDuringIt = std::make_unique<FirmwareUpdateRecord>(path);
    const QString lostItsHolder = startedRecord(*goesDuringIt, folder);

    FirmwareUpdateRecord update(path);
    const QString own = startedRecord(update, folder);
    goesDuringIt.reset(); // its window is closed, or killed
    EXPECT_EQ(update.markFinished().why, FirmwareUpdateRecord::LeftBehind::Why::Nothing);
    EXPECT_EQ(recordsIn(folder), (std::set<QString>{heldThroughout, lostItsHolder}));

    ASSERT_TRUE(update.markStarted()); // the next update
    EXPECT_EQ(update.markFinished().why, FirmwareUpdateRecord::LeftBehind::Why::Nothing);
    EXPECT_EQ(recordsIn(folder), (std::set<QString>{heldThroughout}));
    EXPECT_TRUE(update.unfinished()) << "the update at work still runs";
}

// On a network file system the system takes an exclusive lock only on a
// file open for writing. Whatever rule the file system locks by, the next
// update that ends whole removes a record that a killed start left and the
// record of an earlier version, and never one that a live update holds.
TEST(FirmwareUpdateRecord, WhatNobodyHoldsIsRemovedWhateverRuleTheFileSystemLocksBy)
{
    struct Leftover {
        const char* name;
        std::function<QString(const QString& path)> leave;
    };
    const Leftover leftovers[] = {
        {"a killed start's record", recordOfAKilledStart},
        {"an earlier version's record",
         [](const QString& path) {
             writeFile(path, "unfinished\n");
             return path;
         }},
    };
    for (const bool network : {false, true}) {
        for (const Leftover& leftover : leftovers) {
            SCOPED_TRACE(std::string(network ? "network" : "local") + " locks, " + leftover.name);
            QTemporaryDir state;
            const QString folder = state.filePath("ostrel4");
            const QString path = folder + "/firmware-update-unfinished";
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString left = leftover.leave(path);
            FirmwareUpdateRecord live(path);
            const QString held = startedRecord(live, folder);

            std::optional<NetworkFileSystemLocks> locks;
            if (network)
                locks.emplace();
            FirmwareUpdateRecord update(path);
            ASSERT_TRUE(update.markStarted());
            const FirmwareUpdateRecord::LeftBehind result = update.markFinished();
            EXPECT_EQ(result.why, FirmwareUpdateRecord::LeftBehind::Why::Nothing)
                << result.problem.path.toStdString() << ": " << std::strerror(result.problem.error);
            EXPECT_EQ(recordsIn(folder), std::set<QString>{held});
        }
    }
}

// A record whose lock cannot be tested, or that cannot be removed, is left
// standing and named, with the system's answer.
TEST(FirmwareUpdateRecord, WhatCannotBeTestedOrRemovedIsLeftAndNamed)
{
    using Why = FirmwareUpdateRecord::LeftBehind::Why;
    QTemporaryDir state;
    const QString folder = state.filePath("ostrel4");
    const QString path = folder + "/firmware-update-unfinished";

    const QString untested = recordOfAKilledStart(path);
    {
        const RefusedLocks noLocks(untested, ENOLCK);
        FirmwareUpdateRecord update(path);
        ASSERT_TRUE(update.markStarted());
        const FirmwareUpdateRecord::LeftBehind left = update.markFinished();
        EXPECT_EQ(left.why, Why::LockCannotBeTested);
        EXPECT_EQ(left.problem.path, untested);
        EXPECT_EQ(left.problem.error, ENOLCK);
        EXPECT_EQ(recordsIn(folder), std::set<QString>{untested})
            << "a record whose lock was not tested is kept";
    }
    FirmwareUpdateRecord update(path);
    ASSERT_TRUE(update.markStarted());
    ASSERT_EQ(update.markFinished().why, Why::Nothing) << "once its lock can be tested";

    ASSERT_TRUE(QDir().mkpath(path + "/kept"));
    ASSERT_TRUE(update.markStarted());
    const FirmwareUpdateRecord::LeftBehind left = update.markFinished();
    EXPECT_EQ(left.why, Why::CannotBeRemoved);
    EXPECT_EQ(left.problem.path, path);
    EXPECT_EQ(left.problem.error, EISDIR);
}

// The state folder and every folder made on the way to it are private to
// the user, and so is each record, whatever the user's file mask: a lock
// that another user could take on a record would have every Program of its
// owner rewrite the firmware. A folder that exists already stays as it is.
TEST(FirmwareUpdateRecord, ItsFoldersAndRecordsArePrivateWhateverTheFileMask)
{
    for (const mode_t mask : {mode_t(022), mode_t(0477)}) {
        SCOPED_TRACE(mask);
        QTemporaryDir home;
        ASSERT_TRUE(QDir().mkpath(home.filePath(".local")));
        ASSERT_EQ(::chmod(QFile::encodeName(home.filePath(".local")).constData(), 0755), 0);
        const QString folder = home.filePath(".local/state/ostrel4");
        FirmwareUpdateRecord record(folder + "/firmware-update-unfinished");
        FirmwareUpdateRecord anotherWindow(folder + "/firmware-update-unfinished");
        const mode_t was = ::umask(mask);
        const QString written = startedRecord(record, folder);
        ::umask(was);

        const auto modeOf = [](const QString& path) {
            struct stat info {};
            EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
            return info.st_mode & 07777;
        };
        EXPECT_EQ(modeOf(home.filePath(".local")), 0755u) << "a folder that existed";
        EXPECT_EQ(modeOf(home.filePath(".local/state")), 0700u);
        EXPECT_EQ(modeOf(folder), 0700u);
        EXPECT_EQ(modeOf(written), 0600u);
        EXPECT_EQ(HeldRecordFile::holding(written).state, HeldRecordFile::Holding::State::Held)
            << "another window can test its lock";
        EXPECT_EQ(record.markFinished().why, FirmwareUpdateRecord::LeftBehind::Why::Nothing);
        EXPECT_EQ(entriesOf(folder), std::vector<QString>{});
    }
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
    EXPECT_EQ(record.markFinished().why, FirmwareUpdateRecord::LeftBehind::Why::Nothing);
    EXPECT_FALSE(record.unfinished());
}

// The box about a record left behind tells a folder that cannot be looked
// into, and why, from a record that stands.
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
    ASSERT_EQ(record.markFinished().why, FirmwareUpdateRecord::LeftBehind::Why::Nothing);

    ASSERT_TRUE(QDir().mkpath(path + "/kept"));
    EXPECT_EQ(record.look().entry, Entry::Present) << "a folder";
    EXPECT_EQ(record.look().path, path);

    loopTheFolder(path);
    EXPECT_EQ(record.look().entry, Entry::CannotBeLookedAt);
    EXPECT_EQ(record.look().path, QFileInfo(path).absolutePath())
        << "the folder, not a file that is not there";
    EXPECT_EQ(record.look().error, ELOOP);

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
