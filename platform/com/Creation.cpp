/*
 * Resolves a class, by class identifier or programmatic identifier, through a registration store
 * to the library file registered as its in-process server. It loads that library with dlopen at
 * most once per canonical path and asks the library's class-object entry point for a class
 * factory, or for the library's resources. The look-up helpers return nothing when an entry is
 * missing. The creation functions turn every failure into RuntimeError 429 through cannotCreate or
 * cannotLoad. The programmatic-identifier form of createInstance resolves to a class identifier
 * and hands over to the class-identifier form, which goes through getClassFactory and then
 * loadLibrary.
 */
#include "platform/com/Creation.h"

#include "platform/com/Registration.h"
#include "platform/core/RuntimeError.h"

#include <QFileInfo>
#include <QHash>

#include <dlfcn.h>

#include <memory>

namespace platform::com {

namespace {

// Both raisers use error 429; only the prefix of the description tells a failed creation from a
// failed load.
[[noreturn]] void cannotCreate(const QString& reason)
{
    throw RuntimeError(kCannotCreateObjectError, QStringLiteral("Can't create object: %1").arg(reason));
}

[[noreturn]] void cannotLoad(const QString& reason)
{
    throw RuntimeError(kCannotCreateObjectError, QStringLiteral("Can't load the library: %1").arg(reason));
}

// Eight zero-padded hex digits; toUpper applies to the whole text, so 42 reads "0X0000002A".
QString resultText(Result r)
{
    return QStringLiteral("0x%1").arg(static_cast<std::uint32_t>(r), 8, 16, QLatin1Char('0')).toUpper();
}

} // namespace

const LibraryEntryPoints& loadLibrary(const QString& libraryFile)
{
    // Libraries stay loaded for the life of the process (see Creation.h).
    static QHash<QString, std::shared_ptr<LibraryEntryPoints>> loaded;
    // An empty result means the file does not exist. Otherwise relative paths and symbolic links
    // resolve to one key, so two spellings of the same file share one cache entry and one dlopen.
    const QString canonical = QFileInfo(libraryFile).canonicalFilePath();
    if (canonical.isEmpty())
        cannotLoad(QStringLiteral("the library file %1 does not exist").arg(libraryFile));
    // The reference points into the shared_ptr's heap object, not the hash slot, so it stays valid
    // when later inserts grow the hash; entries are never removed.
    if (auto it = loaded.constFind(canonical); it != loaded.constEnd())
        return **it;

    // RTLD_NOW binds every symbol at load, so a missing dependency fails here rather than at a
    // later call. RTLD_LOCAL keeps the library's symbols private, so several libraries can all
    // export the same four entry-point names.
    void* handle = dlopen(QFile::encodeName(canonical).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        cannotLoad(QStringLiteral("cannot load %1: %2").arg(canonical, QString::fromLocal8Bit(dlerror())));
    auto entry = std::make_shared<LibraryEntryPoints>();
    entry->file = canonical;
    // Any missing entry point raises 429 before the entry is cached, so a later call tries the
    // load again.
    auto find = [&](const char* name) {
        void* symbol = dlsym(handle, name);
        if (!symbol)
            cannotLoad(QStringLiteral("%1 does not export %2").arg(canonical, QLatin1String(name)));
        return symbol;
    };
    entry->registerServer = reinterpret_cast<RegisterServerFunction>(find(kRegisterServerName));
    entry->unregisterServer = reinterpret_cast<UnregisterServerFunction>(find(kUnregisterServerName));
    entry->getClassObject = reinterpret_cast<GetClassObjectFunction>(find(kGetClassObjectName));
    entry->canUnloadNow = reinterpret_cast<CanUnloadNowFunction>(find(kCanUnloadNowName));
    loaded.insert(canonical, entry);
    return *entry;
}

std::optional<Guid> classIdFromProgrammaticId(const RegistrationStore& store, const QString& programmaticId)
{
    // The class identifier is the text stored under the programmatic identifier's CLSID subkey;
    // text that Guid::parse rejects also yields nothing.
    const auto text = store.value(programmaticIdKey(programmaticId) + QStringLiteral("\\CLSID"));
    if (!text)
        return std::nullopt;
    return Guid::parse(*text);
}

std::optional<QString> serverFileOfClass(const RegistrationStore& store, const Guid& classId)
{
    auto file = store.value(inprocServerKey(classId));
    // A registered but empty server path counts as not registered.
    if (!file || file->isEmpty())
        return std::nullopt;
    return file;
}

Ref<ClassFactory> getClassFactory(const RegistrationStore& store, const Guid& classId)
{
    const auto file = serverFileOfClass(store, classId);
    if (!file)
        cannotCreate(QStringLiteral("the class %1 is not registered").arg(classId.toString()));
    const LibraryEntryPoints& library = loadLibrary(*file);
    void* object = nullptr;
    // The entry point hands back one reference that the caller owns, so the pointer is attached
    // without adding another. A success result with a null pointer is still a failure.
    const Result r = library.getClassObject(&classId, &ClassFactory::kInterfaceId, &object);
    if (failed(r) || !object)
        cannotCreate(
            QStringLiteral("%1 has no class %2 (%3)").arg(library.file, classId.toString(), resultText(r)));
    return Ref<ClassFactory>::attach(static_cast<ClassFactory*>(object));
}

Ref<Object> createInstance(const RegistrationStore& store, const Guid& classId)
{
    // The factory reference is a temporary that is released at the end of this statement, after
    // the instance has been made.
    Ref<Object> instance = getClassFactory(store, classId)->createInstance();
    if (!instance)
        cannotCreate(QStringLiteral("the factory of %1 made no object").arg(classId.toString()));
    return instance;
}

Ref<Object> createInstance(const RegistrationStore& store, const QString& programmaticId)
{
    const auto classId = classIdFromProgrammaticId(store, programmaticId);
    if (!classId)
        cannotCreate(QStringLiteral("the class %1 is not registered").arg(programmaticId));
    return createInstance(store, *classId);
}

Ref<LibraryResources> loadLibraryResources(const QString& libraryFile, const Guid& typeLibraryId)
{
    const LibraryEntryPoints& library = loadLibrary(libraryFile);
    void* object = nullptr;
    // This is the same entry point as for classes, asked with the type-library identifier and the
    // resources interface instead.
    const Result r = library.getClassObject(&typeLibraryId, &LibraryResources::kInterfaceId, &object);
    if (failed(r) || !object)
        cannotCreate(QStringLiteral("%1 carries no type library %2 (%3)")
                         .arg(library.file, typeLibraryId.toString(), resultText(r)));
    return Ref<LibraryResources>::attach(static_cast<LibraryResources*>(object));
}

} // namespace platform::com
