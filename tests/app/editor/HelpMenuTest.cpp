/*
 * Drives the main window's Help menu against fake services that record HTTP requests, message
 * boxes, opened URLs and help files instead of carrying them out. The fixture rebuilds the window
 * from given settings and fires menu actions by object name. It reads the boxes shown from a given
 * index, so each case in a loop sees only its own output. The tests cover the update check (reply
 * parsing, the waiting state, the time limit and cancellation), the site pages and their failures,
 * the menu's order, and the About box's behaviour and layout. They also cover the help document,
 * which F1 and Contents open, and check that its text holds nothing that runs or fetches.
 */
#include "app/editor/HelpContents.h"
#include "app/editor/Settings.h"
#include "app/editor/UpdateCheck.h"
#include "app/editor/frmAbout.h"
#include "app/editor/frmMain.h"
#include "platform/controls/TreeView.h"
#include "platform/controls/VirtualSerialPort.h"
#include "platform/forms/Form.h"
#include "platform/forms/ModalShow.h"
#include "tests/app/LibraryStore.h"
#include "tests/support/FakeServices.h"
#include "tests/support/MouseDriver.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

namespace ostrel::testing {

namespace {

using platform::MessageButtons;
using platform::MessageIcon;

// Built-in site root, with no trailing slash; every expected page address here is this root with a
// path appended.
const QString kSite = QStringLiteral("https://www.ostrel.example");
const QString kLatest = QStringLiteral("Latest version is installed. No updates available.");
const QString kNoReply = QStringLiteral("Error connecting server.");
// Box texts are compared verbatim, so these strings must match the window's own spelling character
// for character.
const QString kNewVersion = QStringLiteral("New Version Availabe. Click OK to start download.");
// The address opened when the version file names a newer version.
const QString kInstaller = kSite + "/downloads/OstrelSetup.exe";

// Each test gets a fresh main window on default settings, plus a fake-services object and virtual
// serial ports that outlive it.
class HelpMenuTest : public ::testing::Test {
protected:
    void SetUp() override { open(Settings()); }
    void TearDown() override { close(); }

    void open(const Settings& settings)
    {
        // Closing first lets a test reopen with other settings without two windows alive at once.
        close();
        window = std::make_unique<frmMain>(libraryStore(), settings);
        window->show();
    }
    void close()
    {
        if (!window)
            return;
        // The flag is cleared before destruction, so the window is torn down as an unmodified
        // project whatever the test changed.
        window->state().isModified = false;
        window.reset();
    }
    // Fires the action found by its object name, as a click on the menu item would.
    void trigger(const char* item) { window->action(QString::fromLatin1(item))->trigger(); }
    // The texts of the boxes shown, from the `from`-th on.
    QStringList messages(size_t from = 0) const
    {
        // `from` is a box count taken earlier. For example, with 3 boxes recorded before an
        // action, messages(3) returns only what that action showed.
        QStringList texts;
        for (size_t i = from; i < fake.messageBoxes().size(); ++i)
            texts << fake.messageBoxes()[i].request.text;
        return texts;
    }
    // Every box of the Help menu: OK only, no icon, the program's title.
    void expectPlainBoxes() const
    {
        // Checks every box recorded since the fixture started, including boxes from earlier cases
        // in a looping test.
        for (const auto& box : fake.messageBoxes()) {
            EXPECT_EQ(box.request.buttons, MessageButtons::Ok);
            EXPECT_EQ(box.request.icon, MessageIcon::None);
            EXPECT_EQ(box.title, QStringLiteral("Ostrel 4.0"));
        }
    }

    // Members are destroyed in reverse order, so the window goes first while the fake services and
    // the installed ports still exist.
    testsupport::FakeServices fake;
    platform::VirtualSerialPorts ports;
    platform::ScopedSerialPortProvider installedPorts{ports};
    std::unique_ptr<frmMain> window;
};

// ---- Update check --------------------------------------------------------------

TEST_F(HelpMenuTest, TheCheckTellsWhatTheVersionFileSays)
{
    // reply: absent means the fake reports a transfer error. message: absent means no box at all.
    // download: whether the installer address must be opened.
    struct Case {
        const char* name;
        std::optional<QString> reply; // none: a transfer error
        std::optional<QString> message;
        bool download;
    };
    // The version text is trimmed of blanks and line ends before comparing. 4.10 and 4.1 count as
    // newer than 4.00, and 3.90 as older. An empty or blank reply reports no connection. Text that
    // does not start with an upper-case V followed by a number shows nothing and opens nothing.
    const Case cases[] = {
        {"this version", QStringLiteral("V4.00"), kLatest, false},
        {"with a line end", QStringLiteral("V4.00\r\n"), kLatest, false},
        {"within blanks", QStringLiteral(" V4.00 "), kLatest, false},
        {"after a byte-order mark", QStringLiteral("\u00EF\u00BB\u00BFV4.00\n"), kLatest, false},
        {"newer", QStringLiteral("V4.10"), kNewVersion, true},
        {"newer, one decimal", QStringLiteral("V4.1\t"), kNewVersion, true},
        {"older", QStringLiteral("V3.90"), kLatest, false},
        {"empty", QString(), kNoReply, false},
        {"only a line end", QStringLiteral("\r\n"), kNoReply, false},
        {"lower-case v", QStringLiteral("v4.10"), std::nullopt, false},
        {"a web page", QStringLiteral("<html><body>Not Found</body></html>"), std::nullopt, false},
        {"V without a number", QStringLiteral("Version"), std::nullopt, false},
        {"transfer error", std::nullopt, QStringLiteral("Host www.ostrel.example not found"), false},
    };
    // Each check must fetch update.txt under the site root, and it is the last request recorded.
    const auto expectRequestOfTheSite = [&] {
        EXPECT_EQ(fake.httpRequests().constLast(), kSite + "/update.txt");
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts taken before the case let the later comparisons look only at this case's boxes
        // and URLs.
        const size_t boxes = fake.messageBoxes().size();
        const qsizetype urls = fake.openedUrls().size();
        // A fresh window per case, so a waiting state from the previous case cannot carry over.
        open(Settings());
        trigger("mnuChkUpdate");
        // Exactly one request is outstanding before the fake answers it.
        ASSERT_EQ(fake.pendingHttpCount(), 1);
        expectRequestOfTheSite();
        if (c.reply)
            fake.replyHttp(*c.reply);
        else
            fake.failHttp(QStringLiteral("Host www.ostrel.example not found"));
        // A case without a message expects an empty list, which means the reply showed no box at
        // all.
        EXPECT_EQ(messages(boxes), c.message ? QStringList{*c.message} : QStringList{});
        EXPECT_EQ(fake.openedUrls().mid(urls), c.download ? QStringList{kInstaller} : QStringList{});
        // Whatever the reply, the window is enabled again and the check no longer waits, even when
        // nothing was shown.
        EXPECT_TRUE(window->isEnabled());
        EXPECT_FALSE(window->updateCheck().isWaiting());
    }
    expectPlainBoxes();
}

// While the request is out, the window is disabled with an hourglass pointer. Events and time
// below the limit show nothing, and a second check sends no new request.
TEST_F(HelpMenuTest, WhileTheRequestIsOutTheWindowWaitsWithoutAWord)
{
    const int pointer = window->form().mousePointer();
    trigger("mnuChkUpdate");
    EXPECT_EQ(fake.httpRequests(), QStringList{kSite + "/update.txt"});
    EXPECT_TRUE(window->updateCheck().isWaiting());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_EQ(window->form().mousePointer(), platform::forms::Form::Hourglass);
    // Time passes and events run; nothing shows until the reply.
    for (int turn = 0; turn < 100; ++turn)
        platform::doEvents();
    // Ten seconds stays below UpdateCheck::kTimeLimitMs, so the time limit does not fire here.
    fake.advance(10'000);
    EXPECT_TRUE(fake.messageBoxes().empty());
    EXPECT_EQ(fake.pendingHttpCount(), 1);

    // A second check cannot start meanwhile.
    window->mnuChkUpdate_Click();
    EXPECT_EQ(fake.httpRequests().size(), 1);

    // The reply restores both the enabled state and the pointer saved before the check began.
    fake.replyHttp(QStringLiteral("V4.00"));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->form().mousePointer(), pointer);
    EXPECT_EQ(messages(), QStringList{kLatest});
}

// Exercises the time limit: one millisecond short of it nothing happens, and at the limit the
// request is cancelled and reported.
TEST_F(HelpMenuTest, AServerThatDoesNotAnswerIn15SecondsIsATransferError)
{
    trigger("mnuChkUpdate");
    fake.advance(UpdateCheck::kTimeLimitMs - 1);
    EXPECT_TRUE(fake.messageBoxes().empty());
    EXPECT_FALSE(window->isEnabled());

    fake.advance(1);
    // At exactly kTimeLimitMs the fake records one cancellation and one box holding the time-out
    // text.
    EXPECT_EQ(fake.cancelledHttpCount(), 1);
    EXPECT_EQ(messages(), QStringList{UpdateCheck::kTimeOutDescription});
    expectPlainBoxes();
    EXPECT_TRUE(window->isEnabled());
    // The request is gone: a late reply reaches nobody.
    EXPECT_FALSE(fake.replyHttp(QStringLiteral("V4.10")));
    // replyHttp returned false because no request was pending, so the late reply added no box and
    // opened no download.
    EXPECT_EQ(messages().size(), 1);
    EXPECT_TRUE(fake.openedUrls().isEmpty());

    // The next check starts afresh, with a time limit of its own.
    trigger("mnuChkUpdate");
    // This reply arrives one millisecond before the new limit. The following 60 s add no second
    // time-out, so answering stops the timer.
    fake.advance(UpdateCheck::kTimeLimitMs - 1);
    fake.replyHttp(QStringLiteral("V4.00"));
    fake.advance(60'000);
    EXPECT_EQ(messages(), (QStringList{UpdateCheck::kTimeOutDescription, kLatest}));
}

// Both hiding the window with close() and destroying it cancel a pending check, and no box follows
// later.
TEST_F(HelpMenuTest, ClosingTheWindowDuringTheWaitEndsTheCheckSilently)
{
    trigger("mnuChkUpdate");
    // close() keeps the object alive, so its update check can still be queried afterwards.
    window->close();
    EXPECT_EQ(fake.cancelledHttpCount(), 1);
    EXPECT_FALSE(window->updateCheck().isWaiting());
    fake.advance(60'000);
    EXPECT_TRUE(fake.messageBoxes().empty());

    // Destroying the window while a check waits ends it too.
    open(Settings());
    trigger("mnuChkUpdate");
    // The fixture's close() destroys the window, which raises the cancellation count from 1 to 2.
    close();
    EXPECT_EQ(fake.cancelledHttpCount(), 2);
    fake.advance(60'000);
    EXPECT_TRUE(fake.messageBoxes().empty());
}

// The check's action follows the program button: it is disabled while a programming run holds that
// button off.
TEST_F(HelpMenuTest, TheCheckIsUnavailableDuringAProgrammingRun)
{
    QAction* check = window->action(QStringLiteral("mnuChkUpdate"));
    window->setProgramButtonEnabled(false);
    EXPECT_FALSE(check->isEnabled());
    window->setProgramButtonEnabled(true);
    EXPECT_TRUE(check->isEnabled());
}

// ---- Web pages -----------------------------------------------------------------

TEST_F(HelpMenuTest, EveryItemAndThePictureOpenTheirPageOfTheSite)
{
    // The temporary folder holds one ini file, rewritten for each site's settings.
    QTemporaryDir folder;
    // Each call overwrites the file and loads it straight away, so every Settings value is read
    // before the next write.
    const auto settingsWith = [&](const char* address) {
        const QString path = folder.filePath(QStringLiteral("ostrel.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[Web]\nSiteAddress=\"") + address + "\"\n");
        file.close();
        return Settings::loadFromFile(path);
    };
    struct Site {
        const char* name;
        Settings settings;
        QString address;
    };
    // An http address is used with its trailing slash dropped. Addresses with a file or script
    // scheme fall back to the built-in root.
    const Site sites[] = {
        {"built-in", Settings(), kSite},
        {"http override", settingsWith("http://robots.example/"), QStringLiteral("http://robots.example")},
        {"file override", settingsWith("file:///etc/passwd"), kSite},
        {"script override", settingsWith("javascript:alert(1)"), kSite},
    };
    for (const auto& site : sites) {
        SCOPED_TRACE(site.name);
        const qsizetype before = fake.openedUrls().size();
        open(site.settings);
        // The web-site item's caption shows the address in use.
        EXPECT_EQ(window->action(QStringLiteral("mnuWebSite"))->text(), site.address);
        struct Item { const char* name; const char* path; };
        // Page paths appended to the site address, one for each menu item.
        const Item items[] = {{"mnuUpdate", "/?page_id=44"}, {"mnuForum", "/?page_id=57"}, {"mnuWebSite", "/"}};
        for (const auto& item : items) {
            trigger(item.name);
            EXPECT_EQ(fake.openedUrls().constLast(), site.address + item.path) << item.name;
        }
        // The picture is clicked through the widget that hosts the Image1 control.
        QWidget* picture = window->form().control(QStringLiteral("Image1"))->window();
        testsupport::MouseDriver::click(picture, QPoint(10, 10));
        // Four opens per site: the three menu items plus the picture.
        EXPECT_EQ(fake.openedUrls().size(), before + 4);
        EXPECT_EQ(fake.openedUrls().constLast(), site.address + "/");
    }
}

// Each route opens exactly one address, whether or not the open succeeds. A failure adds one box
// naming that address after any boxes the route itself shows.
TEST_F(HelpMenuTest, APageThatCannotBeOpenedSaysSoNamingItsAddress)
{
    struct Route {
        const char* name;
        const char* path;
        QStringList before; // what the route itself shows first
        std::function<void()> open;
    };
    const auto clickPicture = [&] {
        QWidget* picture = window->form().control(QStringLiteral("Image1"))->window();
        testsupport::MouseDriver::click(picture, QPoint(10, 10));
    };
    // The link is clicked at the centre of Label1's bounds, and the box is closed again so the
    // next route starts with the window enabled.
    const auto clickAboutLink = [&] {
        trigger("mnuAbout");
        frmAbout* about = window->aboutBox();
        testsupport::MouseDriver::click(about, about->Label1().bounds().center());
        about->close();
    };
    // A newer version shows kNewVersion first and then opens the installer, so this route's
    // expected boxes start with that message.
    const auto downloadNewVersion = [&] {
        trigger("mnuChkUpdate");
        fake.replyHttp(QStringLiteral("V4.10"));
    };
    const Route routes[] = {
        {"mnuUpdate", "/?page_id=44", {}, [&] { trigger("mnuUpdate"); }},
        {"mnuForum", "/?page_id=57", {}, [&] { trigger("mnuForum"); }},
        {"mnuWebSite", "/", {}, [&] { trigger("mnuWebSite"); }},
        {"Image1", "/", {}, clickPicture},
        {"about box link", "/", {}, clickAboutLink},
        {"download", "/downloads/OstrelSetup.exe", {kNewVersion}, downloadNewVersion},
    };
    // The fake's setUrlOpens decides whether an open is reported as successful, so every route
    // runs once in each mode.
    for (bool opens : {true, false}) {
        fake.setUrlOpens(opens);
        for (const auto& route : routes) {
            SCOPED_TRACE(std::string(route.name) + (opens ? " opens" : " fails"));
            const size_t boxes = fake.messageBoxes().size();
            const qsizetype urls = fake.openedUrls().size();
            route.open();
            const QString address = kSite + route.path;
            EXPECT_EQ(fake.openedUrls().mid(urls), QStringList{address});
            QStringList expected = route.before;
            if (!opens)
                expected << QStringLiteral("The web page %1 could not be opened.").arg(address);
            EXPECT_EQ(messages(boxes), expected);
            EXPECT_TRUE(window->isEnabled());
        }
    }
    expectPlainBoxes();
}

TEST_F(HelpMenuTest, TheHelpMenuHoldsItsItemsInOrder)
{
    QMenu* help = nullptr;
    // The top-level menu is found by its caption, mnemonic included.
    for (QAction* menu : window->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Help"))
            help = menu->menu();
    ASSERT_NE(help, nullptr);
    QStringList items;
    for (QAction* a : help->actions())
        items << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + " " + a->text());
    EXPECT_EQ(items, (QStringList{"mnuContent &Contents", "mnuUpdate Get Update Notification",
                                  "mnuChkUpdate Check for Updates", "mnuForum Marlo Forum",
                                  "mnuWebSite " + kSite, "-", "mnuAbout &About Ostrel"}));
}

// ---- About box -----------------------------------------------------------------

TEST_F(HelpMenuTest, TheAboutBoxHoldsTheWindowDisabledUntilItUnloads)
{
    // The About box has no parent widget, which is why it stays enabled while the main window is
    // disabled. Closing it either way must unload it and re-enable the window.
    enum class Close { OkButton, CloseBox };
    for (Close how : {Close::OkButton, Close::CloseBox}) {
        SCOPED_TRACE(int(how));
        trigger("mnuAbout");
        frmAbout* about = window->aboutBox();
        ASSERT_NE(about, nullptr);
        EXPECT_TRUE(about->isVisible());
        EXPECT_EQ(about->windowTitle(), QStringLiteral("About Ostrel 4.0"));
        EXPECT_EQ(about->parentWidget(), nullptr);
        EXPECT_FALSE(window->isEnabled());
        EXPECT_TRUE(about->isEnabled());

        switch (how) {
        case Close::OkButton: {
            // The library is a module of its own, with the platform's own
            // services: it reads the real cursor.
            QWidget* ok = about->cmdOK().window();
            const QPoint centre = ok->rect().center();
            QCursor::setPos(ok->mapToGlobal(centre));
            testsupport::MouseDriver::click(ok, centre);
            break;
        }
        case Close::CloseBox:
            about->close();
            break;
        }
        // The box object stays reachable through aboutBox() after closing, which lets the test see
        // it hidden and unloaded.
        EXPECT_FALSE(window->aboutBox()->isVisible());
        EXPECT_TRUE(window->aboutBox()->isUnloaded());
        EXPECT_TRUE(window->isEnabled());
    }
}

// The enableOwner callback runs when the box unloads and again when it is destroyed. A box
// destroyed while open calls it once, and one unloaded first calls it twice.
TEST_F(HelpMenuTest, TheAboutBoxEnablesItsOwnerWhenItUnloadsAndWhenItGoes)
{
    struct Case { const char* name; bool unloadFirst; int calls; };
    const Case cases[] = {{"destroyed while open", false, 1}, {"unloaded, then destroyed", true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        {
            // A standalone box with no main window, so the counter sees only the box's own calls.
            frmAbout about(libraryStore(), Settings());
            about.enableOwner = [&] { ++calls; };
            about.show();
            // Pressing OK unloads the box before it goes out of scope.
            if (c.unloadFirst)
                about.cmdOK_Click();
        }
        EXPECT_EQ(calls, c.calls);
    }
}

TEST_F(HelpMenuTest, TheAboutBoxSitsItsButtonAndLinkWhereTheyBelong)
{
    trigger("mnuAbout");
    frmAbout* about = window->aboutBox();
    // The box is 500 by 300. The OK button's geometry is read through its extender as doubles,
    // separately from Label1's widget rectangle.
    EXPECT_EQ(about->size(), QSize(500, 300));
    platform::forms::Extender& ok = about->cmdOK();
    EXPECT_EQ(QList<double>({ok.left(), ok.top(), ok.width(), ok.height()}),
              QList<double>({6120, 3360, 1005, 495}));
    // The caption is read through the control object's named property, not through the widget.
    EXPECT_EQ(ok.object()->getByName(u"Caption").toString(), QStringLiteral("&OK"));
    EXPECT_EQ(about->Label1().bounds(), QRect(320, 264, 169, 25));

    // A click on the link area opens the site.
    testsupport::MouseDriver::click(about, about->Label1().bounds().center());
    EXPECT_EQ(fake.openedUrls(), QStringList{kSite + "/"});
    EXPECT_TRUE(about->isVisible());
}

// ---- Help document -------------------------------------------------------------

TEST_F(HelpMenuTest, F1InEveryWindowAndContentsOpenTheHelpDocument)
{
    // Every route here must open this same file name.
    const QString file = QStringLiteral("marlo.html");
    trigger("mnuContent");
    EXPECT_EQ(fake.openedHelpFiles(), QStringList{file});

    // F1 on the tree, then on the About box, then inside a modal dialog; each press adds one open.
    QTest::keyClick(&window->oTree(), Qt::Key_F1);
    EXPECT_EQ(fake.openedHelpFiles().size(), 2);

    trigger("mnuAbout");
    QTest::keyClick(window->aboutBox(), Qt::Key_F1);
    EXPECT_EQ(fake.openedHelpFiles().size(), 3);
    window->aboutBox()->close();

    {
        // The hook presses F1 in the dialog that showConditionDialog opens, on its focused widget
        // or on the dialog itself.
        platform::forms::ScopedModalHook hook([](platform::forms::Form& dialog) {
            QWidget* target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
            QTest::keyClick(target, Qt::Key_F1);
        });
        window->showConditionDialog(QString());
    }
    // Four opens of the same file, and none of them shows a box.
    EXPECT_EQ(fake.openedHelpFiles(), QStringList(4, file));
    EXPECT_TRUE(fake.messageBoxes().empty());
}

// With the fake refusing help files, Contents and F1 on the main window each show the same
// message.
TEST_F(HelpMenuTest, AHelpDocumentThatCannotBeOpenedIsReported)
{
    fake.setHelpOpens(false);
    for (int way = 0; way < 2; ++way) {
        if (way == 0)
            trigger("mnuContent");
        else
            QTest::keyClick(window.get(), Qt::Key_F1);
    }
    // The message names the very file looked for, next to the program.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/marlo.html");
    // The path in the message is the program's folder plus the file name, repeated once for each
    // way of opening.
    EXPECT_EQ(messages(), QStringList(2, QStringLiteral("The help file %1 could not be opened.").arg(path)));
    expectPlainBoxes();
}

// Reads the help document named by the build and checks that it has a title, contains none of the
// listed constructs that run code or load other content, has no on-event attributes, and links
// only to anchors within itself.
TEST(HelpDocument, LiesNextToTheProgramWithoutScriptsOrFetches)
{
    QFile file(QStringLiteral(OSTREL_HELP_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << OSTREL_HELP_FILE;
    // Lower-casing makes every check below case-insensitive.
    const QString text = QString::fromUtf8(file.readAll()).toLower();
    EXPECT_TRUE(text.contains(QStringLiteral("<title>")));
    for (const char* forbidden :
         {"<script", "javascript:", "src=", "@import", "url(", "<link", "<iframe", "<object", "<embed"})
        EXPECT_FALSE(text.contains(QLatin1String(forbidden))) << forbidden;
    // No event handler attributes either.
    EXPECT_FALSE(QRegularExpression(QStringLiteral("<[^>]*\\son[a-z]+\\s*=")).match(text).hasMatch());
    // Its links lead only within the document.
    QRegularExpressionMatchIterator links = QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).globalMatch(text);
    // Every href value must start with '#'.
    while (links.hasNext()) {
        const QString target = links.next().captured(1);
        EXPECT_TRUE(target.startsWith(u'#')) << target.toStdString();
    }
}

} // namespace

} // namespace ostrel::testing
