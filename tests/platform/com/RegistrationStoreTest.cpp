/*
 * Checks RegistrationStore, an in-memory tree of backslash-separated keys that hold named values
 * and one default value, and that is saved to and loaded from a text file. Keys and value names
 * match without regard to case, and a parent key exists for as long as it has children. Saving
 * writes text that load reads back into an equal store whatever characters the names and values
 * hold, and repeated saves give identical bytes. Loading treats a missing file as empty and
 * refuses a malformed one, leaving the store as it was.
 */
#include "platform/com/RegistrationStore.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using platform::com::RegistrationStore;

namespace {

// Returns an empty array when the file cannot be opened.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(RegistrationStore, KeysAndValuesAreMatchedWithoutRegardToCase)
{
    // Nothing in this test saves or loads, so the path is never touched.
    RegistrationStore store(QStringLiteral("unused"));
    store.setValue(QStringLiteral("CLSID\\{A}\\InprocServer32"), {}, QStringLiteral("/lib/a.so"));
    // The path differs only in case, so this adds a second value to the key made above rather than
    // making a new key.
    store.setValue(QStringLiteral("clsid\\{a}\\inprocserver32"), QStringLiteral("ThreadingModel"),
                   QStringLiteral("Apartment"));
    EXPECT_EQ(store.value(QStringLiteral("Clsid\\{A}\\InprocServer32")), QStringLiteral("/lib/a.so"));
    EXPECT_EQ(store.value(QStringLiteral("CLSID\\{A}\\InprocServer32"), QStringLiteral("threadingmodel")),
              QStringLiteral("Apartment"));
    EXPECT_TRUE(store.hasKey(QStringLiteral("CLSID"))); // a parent exists through its children
    EXPECT_EQ(store.subkeys(QStringLiteral("CLSID")), QStringList{QStringLiteral("{A}")});
    // keys lists only the leaf key, spelled as it was first given.
    EXPECT_EQ(store.keys(), QStringList{QStringLiteral("CLSID\\{A}\\InprocServer32")});

    // Removing a key removes its subkeys; CLSID is then left with no children, so it no longer
    // exists.
    store.removeKey(QStringLiteral("CLSID\\{A}"));
    EXPECT_FALSE(store.hasKey(QStringLiteral("CLSID")));
    EXPECT_FALSE(store.value(QStringLiteral("CLSID\\{A}\\InprocServer32")).has_value());
}

TEST(RegistrationStore, SavesAndLoadsEveryTextExactly)
{
    QTemporaryDir dir;
    // The nested directory does not exist yet, so save must create it.
    const QString path = dir.filePath(QStringLiteral("nested/store.reg"));
    RegistrationStore store(path);
    store.createKey(QStringLiteral("CLSID\\{B}\\Control")); // a key without values survives
    // A name holding = and a value holding a newline and a backslash must both come back unchanged
    // after the file round trip.
    store.setValue(QStringLiteral("Odd\\Texts"), QStringLiteral("a=b"),
                   QStringLiteral("line 1\nline 2\\end"));
    // Names that begin with @ or ; must not be read back as the default value or as a comment.
    store.setValue(QStringLiteral("Odd\\Texts"), QStringLiteral("@"), QStringLiteral("not the default"));
    store.setValue(QStringLiteral("Odd\\Texts"), QStringLiteral(";x"), QStringLiteral("not a comment"));
    store.setValue(QStringLiteral("Odd\\Texts"), {}, QStringLiteral("=default="));
    QString error;
    ASSERT_TRUE(store.save(&error)) << error.toStdString();

    RegistrationStore again(path);
    ASSERT_TRUE(again.load(&error)) << error.toStdString();
    // Equality compares the whole tree, including the key that holds no values.
    EXPECT_EQ(again, store);
    EXPECT_EQ(again.value(QStringLiteral("Odd\\Texts"), QStringLiteral("a=b")),
              QStringLiteral("line 1\nline 2\\end"));
    EXPECT_EQ(again.value(QStringLiteral("Odd\\Texts"), QStringLiteral("@")),
              QStringLiteral("not the default"));
    EXPECT_EQ(again.value(QStringLiteral("Odd\\Texts")), QStringLiteral("=default="));
    EXPECT_TRUE(again.hasKey(QStringLiteral("CLSID\\{B}\\Control")));

    // The same content always saves to the same bytes.
    ASSERT_TRUE(again.save(&error));
    const QByteArray first = fileBytes(path);
    ASSERT_TRUE(again.save(&error));
    EXPECT_EQ(fileBytes(path), first);
}

TEST(RegistrationStore, AMissingFileIsEmptyAndAMalformedOneIsRefused)
{
    QTemporaryDir dir;
    RegistrationStore missing(dir.filePath(QStringLiteral("none.reg")));
    EXPECT_TRUE(missing.load());
    EXPECT_TRUE(missing.keys().isEmpty());

    // In order: a value before any [key] line, an unclosed bracket, a line with no =, and a
    // trailing backslash with nothing to escape.
    const char* malformed[] = {"value=before any key\n", "[Key\nx=1\n", "[Key]\nno equals sign\n",
                               "[Key]\nbad=escape\\\n"};
    for (const char* text : malformed) {
        SCOPED_TRACE(text);
        const QString path = dir.filePath(QStringLiteral("bad.reg"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        RegistrationStore store(path);
        // A value set before the failed load shows that a refused file leaves the tree untouched.
        store.setValue(QStringLiteral("Kept"), {}, QStringLiteral("1"));
        QString error;
        EXPECT_FALSE(store.load(&error));
        EXPECT_TRUE(error.contains(QStringLiteral("line"))) << error.toStdString();
        EXPECT_EQ(store.value(QStringLiteral("Kept")), QStringLiteral("1")); // nothing changed
    }
}

TEST(RegistrationStore, DefaultPathFollowsTheEnvironment)
{
    // Saves both variables so they can be restored; isNull tells an unset variable apart from one
    // that is set but empty.
    const QByteArray oldStore = qgetenv("OSTREL_COM_STORE");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("OSTREL_COM_STORE");
    qputenv("XDG_CONFIG_HOME", "/tmp/config-home");
    // Without OSTREL_COM_STORE the path is built under XDG_CONFIG_HOME; once OSTREL_COM_STORE is
    // set, it is used as the whole path.
    EXPECT_EQ(RegistrationStore::defaultPath(), QStringLiteral("/tmp/config-home/ostrel4/components.reg"));
    qputenv("OSTREL_COM_STORE", "/tmp/private.reg");
    EXPECT_EQ(RegistrationStore::defaultPath(), QStringLiteral("/tmp/private.reg"));
    oldStore.isNull() ? qunsetenv("OSTREL_COM_STORE") : qputenv("OSTREL_COM_STORE", oldStore);
    oldConfig.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", oldConfig);
}
