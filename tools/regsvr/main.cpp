// regsvr: runs a component library's self-registration (DllRegisterServer,
// or DllUnregisterServer with -u) against the current user's registration
// store or a given one.

#include "platform/com/Creation.h"
#include "platform/com/RegistrationStore.h"
#include "platform/core/RuntimeError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace com = platform::com;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("regsvr"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Registers a component library's classes for this user."));
    parser.addHelpOption();
    const QCommandLineOption unregister({QStringLiteral("u"), QStringLiteral("unregister")},
                                        QStringLiteral("Remove the library's registration instead."));
    const QCommandLineOption store(
        QStringLiteral("store"),
        QStringLiteral("Use <file> as the registration store instead of the user's."),
        QStringLiteral("file"));
    parser.addOption(unregister);
    parser.addOption(store);
    parser.addPositionalArgument(QStringLiteral("library"), QStringLiteral("The library file (.so)."));
    // process() handles --help and option errors itself, printing and ending the program before
    // any library is touched.
    parser.process(app);

    const QStringList libraries = parser.positionalArguments();
    // No library or more than one ends with status 2, which keeps a usage error apart from status
    // 1 for a failed registration.
    if (libraries.size() != 1) {
        std::fprintf(stderr, "regsvr: name exactly one library file (see --help)\n");
        return 2;
    }
    // The library's entry points take no arguments: they find the store the
    // same way every process does, so the chosen one is handed over through
    // the environment.
    if (parser.isSet(store))
        qputenv("OSTREL_COM_STORE", QFile::encodeName(QFileInfo(parser.value(store)).absoluteFilePath()));
    // This is read only after any --store override is in the environment, so the path printed is
    // found the same way the library's entry points find theirs.
    const QString storePath = com::RegistrationStore::defaultPath();

    try {
        const com::LibraryEntryPoints& library = com::loadLibrary(libraries.first());
        const bool removing = parser.isSet(unregister);
        // Only the entry point chosen by -u runs, and its result is judged by com::failed, not by
        // a comparison with zero.
        const com::Result r = removing ? library.unregisterServer() : library.registerServer();
        if (com::failed(r)) {
            // The result prints as eight hex digits, so a result of 5 appears as 0x00000005.
            std::fprintf(stderr, "regsvr: %s in %s failed with 0x%08X (store %s)\n",
                         removing ? com::kUnregisterServerName : com::kRegisterServerName,
                         qPrintable(library.file), static_cast<unsigned>(r), qPrintable(storePath));
            return 1;
        }
        std::printf("%s %s %s %s\n", removing ? "Unregistered" : "Registered", qPrintable(library.file),
                    removing ? "from" : "in", qPrintable(storePath));
        return 0;
    } catch (const platform::RuntimeError& error) {
        std::fprintf(stderr, "regsvr: %s\n", qPrintable(error.description()));
        return 1;
    }
}
