/*
 * Tests the library's server entry points against a registration store held in a temporary file.
 * registerServer writes each public class of the type library, with its programmatic id, version
 * and, for controls, toolbox picture and status bits, plus the type library's file entry;
 * unregisterServer removes them so the file returns byte for byte to what it was. A store that
 * cannot be read is left untouched and both calls fail. getClassObject hands out a class factory
 * for implemented classes and the library resources for the type library id, and canUnloadNow
 * answers Ok only while no instance is alive and no lock is held.
 */
#include "controls/library/Server.h"
#include "controls/chrome/kpToolButton.h"
#include "controls/library/ClassRegistry.h"
#include "controls/library/TypeLibrary.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/Registration.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kpcontrols;
namespace com = platform::com;

namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    // An unopenable file reads as empty, so a missing file compares equal to an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The path written as each class's server file; the checks compare entries against it.
const QString kLibraryFile = QStringLiteral("/opt/ostrel/libkpControls4.so");

} // namespace

TEST(Server, RegistrationWritesEveryPublicClassAndUnregistrationRestoresTheStore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.reg"));
    {
        // Someone else's registration is already there.
        com::RegistrationStore other(path);
        other.setValue(QStringLiteral("CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32"), {},
                       QStringLiteral("/usr/lib/other.so"));
        other.setValue(QStringLiteral("Other.Class\\CLSID"), {},
                       QStringLiteral("{11111111-2222-3333-4444-555555555555}"));
        ASSERT_TRUE(other.save());
    }
    // Snapshot taken before registration, for the byte-for-byte check after unregistering.
    const QByteArray before = fileBytes(path);

    // Opened on the existing file, so the other class's entries must survive registration, as
    // checked below.
    com::RegistrationStore store(path);
    ASSERT_EQ(registerServer(store, kLibraryFile), com::result::Ok);
    com::RegistrationStore written(path);
    ASSERT_TRUE(written.load());
    for (const com::ClassInfo& c : typeLibrary().classes) {
        SCOPED_TRACE(c.name.toStdString());
        const QString key = com::classKey(c.classId);
        EXPECT_EQ(written.value(key + QStringLiteral("\\InprocServer32")), kLibraryFile);
        EXPECT_EQ(written.value(key + QStringLiteral("\\InprocServer32"), QStringLiteral("ThreadingModel")),
                  QStringLiteral("Apartment"));
        EXPECT_EQ(written.value(key + QStringLiteral("\\ProgID")), QStringLiteral("kpControls4.") + c.name);
        EXPECT_EQ(written.value(key + QStringLiteral("\\Version")), QStringLiteral("1.0"));
        EXPECT_EQ(written.value(QStringLiteral("kpControls4.") + c.name + QStringLiteral("\\CLSID")),
                  c.classId.toString());
        // Only classes flagged as controls get the Control key and the toolbox and status values.
        EXPECT_EQ(written.hasKey(key + QStringLiteral("\\Control")), c.control);
        if (c.control) {
            EXPECT_EQ(written.value(key + QStringLiteral("\\ToolboxBitmap32")),
                      kLibraryFile + u',' + QString::number(c.toolboxBitmap));
            EXPECT_EQ(written.value(key + QStringLiteral("\\MiscStatus")), QString::number(c.miscStatus));
        }
    }
    EXPECT_EQ(written.value(QStringLiteral("TypeLib\\{1865B8A7-B184-473C-A7C9-DFC68F98F81D}\\1.0\\File")),
              kLibraryFile);
    EXPECT_EQ(written.value(QStringLiteral("Other.Class\\CLSID")),
              QStringLiteral("{11111111-2222-3333-4444-555555555555}"));

    ASSERT_EQ(unregisterServer(store), com::result::Ok);
    EXPECT_EQ(fileBytes(path), before);
}

TEST(Server, RegistrationRefusesToOverwriteAStoreItCannotRead)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.reg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a store\n");
    file.close();
    com::RegistrationStore store(path);
    // The file holds no store format, so both calls fail rather than replace it.
    EXPECT_TRUE(com::failed(registerServer(store, kLibraryFile)));
    EXPECT_TRUE(com::failed(unregisterServer(store)));
    EXPECT_EQ(fileBytes(path), QByteArray("not a store\n"));
}

TEST(Server, HandsOutFactoriesOnlyForImplementedRegisteredClasses)
{
    struct Case {
        const char* what;
        com::Guid classId;
        com::Guid interfaceId;
        com::Result expected;
    };
    const Case cases[] = {
        {"implemented class", kpToolButton::kClassId, com::ClassFactory::kInterfaceId, com::result::Ok},
        {"unknown class", com::Guid::literal("{11111111-2222-3333-4444-555555555555}"),
         com::ClassFactory::kInterfaceId, com::result::ClassNotAvailable},
        {"factory asked for another interface", kpToolButton::kClassId, com::Dispatch::kInterfaceId,
         com::result::NoInterface},
        {"the library's resources", typeLibrary().id, com::LibraryResources::kInterfaceId, com::result::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A non-null placeholder shows that a failing call writes null instead of leaving the
        // pointer as it was.
        void* object = reinterpret_cast<void*>(1);
        EXPECT_EQ(getClassObject(c.classId, c.interfaceId, &object), c.expected);
        EXPECT_EQ(object != nullptr, c.expected == com::result::Ok);
        // Each successful call hands out a reference; attaching it to a Ref releases it at the end
        // of the iteration without adding another.
        if (c.expected == com::result::Ok && c.interfaceId == com::ClassFactory::kInterfaceId)
            com::Ref<com::ClassFactory>::attach(static_cast<com::ClassFactory*>(object));
        else if (c.expected == com::result::Ok)
            com::Ref<com::LibraryResources>::attach(static_cast<com::LibraryResources*>(object));
    }
    // Every implemented class is a public class of the library.
    for (const auto& implemented : implementedClasses())
        EXPECT_NE(typeLibrary().findClass(implemented.classId), nullptr);
}

TEST(Server, CanUnloadOnlyWithoutLiveInstancesOrLocks)
{
    ASSERT_EQ(canUnloadNow(), com::result::Ok);
    void* object = nullptr;
    ASSERT_EQ(getClassObject(kpToolButton::kClassId, com::ClassFactory::kInterfaceId, &object),
              com::result::Ok);
    auto factory = com::Ref<com::ClassFactory>::attach(static_cast<com::ClassFactory*>(object));
    EXPECT_EQ(canUnloadNow(), com::result::Ok); // a factory alone keeps nothing

    com::Ref<com::Object> instance = factory->createInstance();
    // A live instance blocks unloading until its last reference is reset.
    EXPECT_EQ(canUnloadNow(), com::result::False);
    instance.reset();
    EXPECT_EQ(canUnloadNow(), com::result::Ok);

    // A lock blocks unloading on its own, with no instance alive.
    factory->lockServer(true);
    EXPECT_EQ(canUnloadNow(), com::result::False);
    factory->lockServer(false);
    EXPECT_EQ(canUnloadNow(), com::result::Ok);
}

TEST(Server, LibraryResourcesServeTheTypeLibraryAndPictures)
{
    void* object = nullptr;
    ASSERT_EQ(getClassObject(typeLibrary().id, com::LibraryResources::kInterfaceId, &object),
              com::result::Ok);
    auto resources = com::Ref<com::LibraryResources>::attach(static_cast<com::LibraryResources*>(object));
    // The figures are those of this library's resources: its 16 public classes and a toolbox
    // bitmap of 16 by 15 pixels.
    EXPECT_EQ(resources->typeLibrary().classes.size(), 16u);
    EXPECT_EQ(resources->versionRecord().originalFilename, QStringLiteral("kpControls4.ocx"));
    EXPECT_EQ(resources->bitmap(30005).size(), QSize(16, 15));
}
