// The built libkpControls4.so as a host meets it: its exported symbols, the
// regsvr tool, and classes created through the registration store.

#include "controls/library/ClassRegistry.h"
#include "controls/library/TypeLibrary.h"
#include "platform/com/Connections.h"
#include "platform/com/Control.h"
#include "platform/com/Creation.h"
#include "platform/com/Dispatch.h"
#include "platform/core/RuntimeError.h"
#include "platform/forms/Form.h"
#include "tests/support/MouseDriver.h"

#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace com = platform::com;
using platform::Variant;

namespace {

// Paths to the built library and the registration tool come from build definitions, so the tests
// run the actual binaries.
const QString kLibrary = QStringLiteral(KPCONTROLS4_LIBRARY_FILE);
const QString kRegsvr = QStringLiteral(REGSVR_FILE);

// What a host records of the class it sites.
constexpr com::Guid kToolButton = com::Guid::literal("{CE82495D-3881-4F53-A1A2-7F4D129F59C5}");
constexpr com::Guid kToolButtonEvents = com::Guid::literal("{A7A20567-06F6-4891-B4B2-2146B3D7FCCC}");
// Member ids used through dispatch, as a host holds them, without going through names.
constexpr com::MemberId kCaption = 0x68030011;
constexpr com::MemberId kEnabled = 0x68030008;

// An unopenable or missing file reads as an empty array.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct ProcessResult {
    int exitCode;
    QString output;
};

// Output and errors are merged so a failure message shows in the assertion; a run longer than
// 60000 ms, one minute, gives exit code -1 and a marker text, which every caller's exit-code check
// rejects.
ProcessResult run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(60000))
        return {-1, QStringLiteral("did not finish")};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAll())};
}

// A private store with the library registered in it through regsvr.
class RegisteredLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_storePath = m_dir.filePath(QStringLiteral("components.reg"));
        // Registers the library through the tool into a store inside the temporary directory; an
        // assertion failing here ends the test before its body runs.
        const ProcessResult r = run(kRegsvr, {QStringLiteral("--store"), m_storePath, kLibrary});
        ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
        // Replaces the empty-path store the member starts with; the load must succeed for the
        // tests to read entries.
        m_store = com::RegistrationStore(m_storePath);
        ASSERT_TRUE(m_store.load());
    }

    void TearDown() override
    {
        // The library's own store path must never have been the user's.
        EXPECT_TRUE(m_store.filePath().startsWith(m_dir.path()));
    }

    QTemporaryDir m_dir;
    QString m_storePath;
    // Empty path until SetUp points it at the temporary store.
    com::RegistrationStore m_store{QString()};
};

} // namespace

TEST(SharedLibrary, ExportsExactlyTheFourEntryPoints)
{
    // Lists only the dynamic symbols the library defines, leaving out undefined imports.
    const ProcessResult r =
        run(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), kLibrary});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    QStringList names;
    for (const QString& line : r.output.split(u'\n', Qt::SkipEmptyParts))
        names << line.section(u' ', -1);
    names.sort();
    // Any extra export, or a missing one, fails the comparison.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("DllCanUnloadNow"), QStringLiteral("DllGetClassObject"),
                           QStringLiteral("DllRegisterServer"), QStringLiteral("DllUnregisterServer")}));
}

TEST(SharedLibrary, RegsvrRegistersIntoAGivenStoreAndUnregisteringRestoresIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("components.reg"));
    com::RegistrationStore store(path);
    store.setValue(QStringLiteral("Other.Class\\CLSID"), {},
                   QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
    ASSERT_TRUE(store.save());
    const QByteArray before = fileBytes(path);

    ProcessResult r = run(kRegsvr, {QStringLiteral("--store"), path, kLibrary});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    ASSERT_TRUE(store.load());
    // Registration maps the programmatic id to the button's class id and records the library's
    // canonical path as its server file.
    EXPECT_EQ(com::classIdFromProgrammaticId(store, QStringLiteral("kpControls4.kpToolButton")),
              com::Guid::literal("{CE82495D-3881-4F53-A1A2-7F4D129F59C5}"));
    EXPECT_EQ(com::serverFileOfClass(store, com::Guid::literal("{CE82495D-3881-4F53-A1A2-7F4D129F59C5}")),
              QFileInfo(kLibrary).canonicalFilePath());

    r = run(kRegsvr, {QStringLiteral("-u"), QStringLiteral("--store"), path, kLibrary});
    ASSERT_EQ(r.exitCode, 0) << r.output.toStdString();
    // Unregistering through the tool restores the file byte for byte, the other class's entry
    // included.
    EXPECT_EQ(fileBytes(path), before);
}

TEST(SharedLibrary, RegsvrReportsALibraryItCannotLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("components.reg"));
    const ProcessResult r =
        run(kRegsvr, {QStringLiteral("--store"), path, dir.filePath(QStringLiteral("missing.so"))});
    // A library that cannot be loaded gives exit code 1, an error naming the file, and no store
    // file at all.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.output.contains(QStringLiteral("missing.so"))) << r.output.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(RegisteredLibrary, AHostCreatesByClassIdAndProgrammaticIdCallsMembersAndReceivesEvents)
{
    com::Ref<com::Object> byProgId = com::createInstance(m_store, QStringLiteral("kpControls4.kpToolButton"));
    com::Ref<com::Object> byClassId = com::createInstance(m_store, kToolButton);
    ASSERT_TRUE(byProgId);
    ASSERT_TRUE(byClassId);
    // Two create calls yield two instances rather than one shared object.
    EXPECT_NE(byProgId, byClassId); // one instance per request

    auto dispatch = byProgId.query<com::Dispatch>();
    auto points = byProgId.query<com::ConnectionPoints>();
    auto control = byProgId.query<com::Control>();
    ASSERT_TRUE(dispatch && points && control);

    std::vector<com::MemberId> events;
    QStringList changed;
    // connectEvents returns a nonzero connection for the events interface; the handler records
    // only the member number.
    EXPECT_NE(points->connectEvents(kToolButtonEvents,
                                    [&](com::MemberId number, com::Arguments&) { events.push_back(number); }),
              0);
    points->connectPropertyChanges([&](const QString& name) { changed << name; });

    dispatch->put(kCaption, Variant(QStringLiteral("Program")));
    EXPECT_EQ(dispatch->get(kCaption).toString(), QStringLiteral("Program"));
    // Lookup by name finds Caption from its lower-case spelling.
    EXPECT_EQ(dispatch->getByName(u"caption").toString(), QStringLiteral("Program"));
    // The put raised one property-change notification, named Caption.
    EXPECT_EQ(changed, QStringList{QStringLiteral("Caption")});

    // A click on the button arrives as event 1 (Click). The press holds the
    // pressed look 40 ms on the library's own clock (its copy of the platform
    // services cannot be faked from the host); nothing here depends on it.
    QWidget host;
    host.resize(200, 100);
    QWidget* window = control->window();
    ASSERT_NE(window, nullptr);
    // The control's window is placed inside a shown host widget so the mouse driver can click it
    // at real screen positions.
    window->setParent(&host);
    window->setGeometry(10, 10, 89, 41);
    host.show();
    const QPoint inside(20, 20);
    // The cursor is moved onto the point and checked there; the test stops if it could not be
    // placed.
    QCursor::setPos(window->mapToGlobal(inside));
    ASSERT_EQ(QCursor::pos(), window->mapToGlobal(inside));
    testsupport::MouseDriver::click(window, inside);
    EXPECT_EQ(events, (std::vector<com::MemberId>{1}));

    // Disabled by its member identifier, as the program does, it takes no input.
    dispatch->put(kEnabled, Variant(false));
    // Enabled reads back as false, and the second click raises no further event.
    EXPECT_EQ(dispatch->get(kEnabled), Variant(false));
    testsupport::MouseDriver::click(window, inside);
    EXPECT_EQ(events.size(), 1u);

    // Reading a member the control does not have raises error 438.
    try {
        dispatch->get(0x68030099);
        ADD_FAILURE() << "an unknown member must raise";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), 438);
    }
}

TEST_F(RegisteredLibrary, EveryPublicClassIsBuiltAndAnUnknownNameCreatesNothing)
{
    // A class the type library lists but the library cannot make would
    // register fine and fail only when a host sites it.
    for (const auto& c : kpcontrols::typeLibrary().classes)
        EXPECT_NE(kpcontrols::findImplementedClass(c.classId), nullptr) << c.name.toStdString();
    // A name absent from the store raises the cannot-create-object error instead of returning an
    // empty reference.
    try {
        com::createInstance(m_store, QStringLiteral("kpControls4.NoSuchClass"));
        ADD_FAILURE() << "an unregistered name must not create anything";
    } catch (const platform::RuntimeError& error) {
        EXPECT_EQ(error.number(), com::kCannotCreateObjectError);
    }
}

TEST_F(RegisteredLibrary, CanUnloadNowFollowsLiveInstances)
{
    // The host's own handle on the loaded library's entry points, asked directly rather than
    // through the server functions.
    const com::LibraryEntryPoints& library = com::loadLibrary(kLibrary);
    EXPECT_EQ(library.canUnloadNow(), com::result::Ok);
    {
        // The instance lives only in this block; unloading is refused while it exists and allowed
        // once it is released.
        com::Ref<com::Object> instance = com::createInstance(m_store, kToolButton);
        EXPECT_EQ(library.canUnloadNow(), com::result::False);
    }
    EXPECT_EQ(library.canUnloadNow(), com::result::Ok);

    // A factory from the store does not block unloading, but a lock taken through it does until
    // released.
    auto factory = com::getClassFactory(m_store, kToolButton);
    factory->lockServer(true);
    EXPECT_EQ(library.canUnloadNow(), com::result::False);
    factory->lockServer(false);
    EXPECT_EQ(library.canUnloadNow(), com::result::Ok);
}

TEST_F(RegisteredLibrary, AHostReadsTheTypeLibraryAndToolboxPicturesFromTheFile)
{
    // The server file recorded for the button class; the test stops if none is recorded.
    const auto file = com::serverFileOfClass(m_store, kToolButton);
    ASSERT_TRUE(file);
    // Loads the resources from that file by the type library's id, as a host reading toolbox
    // pictures would.
    auto resources =
        com::loadLibraryResources(*file, com::Guid::literal("{1865B8A7-B184-473C-A7C9-DFC68F98F81D}"));
    const com::TypeLibrary& lib = resources->typeLibrary();
    EXPECT_EQ(lib.name, QStringLiteral("kpControls4"));
    const com::ClassInfo* button = lib.findClass(u"kpToolButton");
    ASSERT_NE(button, nullptr);
    // The picture is looked up by the bitmap number the class entry names; it is 16 by 15 pixels
    // with a 16-colour palette.
    const QImage picture = resources->bitmap(button->toolboxBitmap);
    EXPECT_EQ(picture.size(), QSize(16, 15));
    EXPECT_EQ(picture.colorCount(), 16);
    // The version record marks the library as self-registering.
    EXPECT_TRUE(resources->versionRecord().selfRegistering);
}

TEST_F(RegisteredLibrary, TheTabButtonAndStripAreCreatedByNameButNotTheClientWindow)
{
    struct Case {
        const char* programmaticId;
        com::MemberId member; // read back through the default interface
        bool creatable;
    };
    const Case cases[] = {
        {"kpControls4.kpWinTab", 0x68030002, true},   // Caption
        {"kpControls4.kpWinTabs", 0x68030001, true},  // MaxButtonWidth
        {"kpControls4.kpClientWin", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programmaticId);
        try {
            // Creating the client window by name throws, which the catch below expects; the other
            // two must create and answer their member.
            com::Ref<com::Object> object = com::createInstance(m_store, QString::fromLatin1(c.programmaticId));
            // Reached only when creation succeeded, which for the client window fails the test.
            ASSERT_TRUE(c.creatable);
            auto dispatch = object.query<com::Dispatch>();
            ASSERT_TRUE(dispatch);
            // A valid value read through the default interface shows the created object serves its
            // members.
            EXPECT_TRUE(dispatch->get(c.member).isValid());
        } catch (const platform::RuntimeError& error) {
            EXPECT_FALSE(c.creatable) << error.description().toStdString();
            EXPECT_EQ(error.number(), com::kCannotCreateObjectError);
        }
    }
}

TEST_F(RegisteredLibrary, AHostFormCreatesTheChromeControlsByNameAndSetsMembersById)
{
    struct Case {
        const char* programmaticId;
        com::MemberId member;
        platform::Variant value;
    };
    const Case cases[] = {
        {"kpControls4.kpTitleBar", 0x68030007, platform::Variant(QStringLiteral("Options"))},         // Caption
        {"kpControls4.kpSBtop", 0x68030000, platform::Variant(qint16(200))},                          // MinWidth
        {"kpControls4.kpMenu", 0x68030006, platform::Variant(QStringLiteral("File"))},                // Caption
        {"kpControls4.kpLine", 0x68030004, platform::Variant::fromValue(platform::OleColor(0xFF))},   // BorderColor1
        {"kpControls4.kp3DRect", 0x68030000, platform::Variant::fromValue(platform::OleColor(0xFF))}, // BackColor
    };
    platform::forms::Form form;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programmaticId);
        // The class name after the dot names the control on the form, such as kpTitleBar.
        const QString name = QString::fromLatin1(c.programmaticId).section(u'.', 1);
        // Stored settings, as a saved form has them: no new-instance message.
        form.setStoredSettings(name, -1, platform::PropertyBag());
        platform::forms::Extender* ext = form.createControl(m_store, QString::fromLatin1(c.programmaticId), name);
        ASSERT_NE(ext, nullptr);
        // Each put goes through the extender by member id and must read back equal.
        ext->put(c.member, c.value);
        EXPECT_EQ(ext->get(c.member), c.value);
    }
    // The title bar reads its stored pointer picture through its put.
    EXPECT_EQ(form.changedProperties(),
              (QStringList{"MouseIcon", "Caption", "MinWidth", "Caption", "BorderColor1", "BackColor"}));
}
