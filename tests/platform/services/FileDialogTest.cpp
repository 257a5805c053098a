#include "platform/services/Services.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <map>

#include <sys/inotify.h>
#include <unistd.h>

using namespace platform;

namespace {

// Records, through inotify, which files in the watched folders anything
// opens. Folders opened to list them do not count.
class OpenedFiles {
public:
    explicit OpenedFiles(const QStringList& folders) : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const QString& folder : folders)
            m_folders[inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_OPEN)] = folder;
    }
    ~OpenedFiles() { ::close(m_fd); }
    OpenedFiles(const OpenedFiles&) = delete;
    OpenedFiles& operator=(const OpenedFiles&) = delete;

    bool watching() const { return m_fd >= 0 && !m_folders.empty() && m_folders.find(-1) == m_folders.end(); }

    // The files opened since the watch began, as paths.
    QStringList take()
    {
        QStringList opened;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
            if (length <= 0)
                break;
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) && !(event->mask & IN_ISDIR) && event->len > 0)
                    opened << m_folders[event->wd] + u'/' + QFile::decodeName(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opened;
    }

private:
    int m_fd;
    std::map<int, QString> m_folders;
};

void writeFile(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // Enough text for a guess by content to read.
    file.write("#!/bin/sh\necho some text to sniff\n");
}

// The dialogs keep their history in the user's settings; a test keeps it
// in a folder of its own.
class OwnSettingsFolder {
public:
    OwnSettingsFolder() { setUserPath(m_folder.path()); }
    ~OwnSettingsFolder()
    {
        setUserPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

private:
    static void setUserPath(const QString& path)
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
    }

    QTemporaryDir m_folder;
};

struct DialogCase {
    const char* name;
    std::optional<QString> (Dialogs::*show)(const FileDialogRequest&);
};

// Types a path into the file name field, waits until the dialog's model has
// listed `folder` in its own thread, then lets the completer offer what
// matches.
bool typeAndList(QLineEdit& nameField, const QSet<QString>& loaded, const QString& folder,
                 const QString& path)
{
    nameField.clear();
    QTest::keyClicks(&nameField, path);
    const bool listed = QTest::qWaitFor([&] { return loaded.contains(folder); }, 10000);
    QCoreApplication::processEvents();
    return listed;
}

} // namespace

// As root, a folder such as /proc holds files that block whoever reads them;
// a dialog that opens files to guess their type or icon hangs the program. The
// watched folder shows the same without root: listing it and completing names
// in it must open nothing in it.
TEST(FileDialogs, ListAndCompleteAFolderWithoutOpeningItsFiles)
{
    const DialogCase cases[] = {
        {"open", &Dialogs::openFileDialog},
        {"save", &Dialogs::saveFileDialog},
    };
    const OwnSettingsFolder settings;
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path();
        const QString subfolder = folder + QStringLiteral("/lessons");
        ASSERT_TRUE(QDir().mkdir(subfolder));
        for (const char* name : {"notes", "robot.zq7", "backup.orx~", "tune.orx"})
            writeFile(folder + u'/' + QLatin1String(name));
        for (const char* name : {"first", "second.q9z"})
            writeFile(subfolder + u'/' + QLatin1String(name));

        OpenedFiles opened({folder, subfolder});
        ASSERT_TRUE(opened.watching());

        // Outlives the dialog and its model, which report into it.
        QSet<QString> loaded;
        bool listed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* nameField =
                dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            auto* model = dialog ? dialog->findChild<QFileSystemModel*>() : nullptr;
            if (!nameField || !model) {
                if (dialog)
                    dialog->reject();
                return;
            }
            QObject::connect(model, &QFileSystemModel::directoryLoaded,
                             [&loaded](const QString& path) { loaded.insert(QDir::cleanPath(path)); });
            listed = typeAndList(*nameField, loaded, folder, folder + QStringLiteral("/ro")) &&
                     typeAndList(*nameField, loaded, subfolder, subfolder + QStringLiteral("/f"));
            dialog->reject();
        });
        Dialogs& dialogs = *qtServices().dialogs;
        const std::optional<QString> chosen = (dialogs.*c.show)(
            FileDialogRequest{QStringLiteral("Files"), QStringLiteral("Ostrel Files (*.orx)|*.orx"), {}});

        EXPECT_FALSE(chosen.has_value());
        ASSERT_TRUE(listed) << "the dialog did not list the typed folders";
        const QStringList openedFiles = opened.take();
        EXPECT_TRUE(openedFiles.isEmpty()) << "opened while listing and completing: "
                                           << openedFiles.join(QStringLiteral(", ")).toStdString();
    }
}
