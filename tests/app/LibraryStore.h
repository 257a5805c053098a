#pragma once

#include "platform/com/Creation.h"
#include "platform/com/EntryPoints.h"
#include "platform/com/RegistrationStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ostrel::testing {

// The control library registered once per test run into a private store,
// never the user's.
inline const platform::com::RegistrationStore& libraryStore()
{
    namespace com = platform::com;
    static QTemporaryDir dir;
    static com::RegistrationStore store = [] {
        const QString path = dir.filePath(QStringLiteral("components.reg"));
        qputenv("OSTREL_COM_STORE", path.toLocal8Bit());
        const com::LibraryEntryPoints& library = com::loadLibrary(QStringLiteral(KPCONTROLS4_LIBRARY_FILE));
        EXPECT_EQ(library.registerServer(), com::result::Ok);
        com::RegistrationStore s(path);
        EXPECT_TRUE(s.load());
        return s;
    }();
    return store;
}

} // namespace ostrel::testing
