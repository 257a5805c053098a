/*
 * Builds the store paths for type libraries, classes, programmatic identifiers and interfaces, and
 * writes or removes a library's entries through RegistrationStore. registerLibrary writes the
 * library key, then for each class its class, server, programmatic-identifier and interface keys.
 * unregisterLibrary removes the same roots, and since removeKey takes subkeys with it, removing a
 * class key also drops its InprocServer32, ProgID and other subkeys.
 */
#include "platform/com/Registration.h"

namespace platform::com {

namespace {

QString typeLibraryKey(const TypeLibrary& library)
{
    // Includes the version, so each version gets its own key: major 1, minor 0 gives
    // TypeLib\{lib}\1.0.
    return QStringLiteral("TypeLib\\") + library.id.toString() + u'\\' + library.versionText();
}

QString interfaceKey(const Guid& iid)
{
    return QStringLiteral("Interface\\") + iid.toString();
}

void registerInterface(RegistrationStore& store, const TypeLibrary& library, const Guid& iid,
                       const QString& name)
{
    // The default value holds the interface name; the TypeLib subkey holds the library identifier
    // and, as Version, its version text.
    store.setValue(interfaceKey(iid), {}, name);
    store.setValue(interfaceKey(iid) + QStringLiteral("\\TypeLib"), {}, library.id.toString());
    store.setValue(interfaceKey(iid) + QStringLiteral("\\TypeLib"), QStringLiteral("Version"),
                   library.versionText());
}

} // namespace

QString classKey(const Guid& classId)
{
    return QStringLiteral("CLSID\\") + classId.toString();
}

QString inprocServerKey(const Guid& classId)
{
    return classKey(classId) + QStringLiteral("\\InprocServer32");
}

QString programmaticIdKey(const QString& programmaticId)
{
    return programmaticId;
}

void registerLibrary(RegistrationStore& store, const TypeLibrary& library, const QString& libraryFile)
{
    const QString libKey = typeLibraryKey(library);
    store.setValue(libKey, {}, library.description);
    store.setValue(libKey, QStringLiteral("Name"), library.name);
    // A library that describes no controls still gets a Flags value, holding empty text.
    store.setValue(libKey, QStringLiteral("Flags"),
                   library.describesControls ? QStringLiteral("control") : QString());
    // Base 16 without prefix: a locale of 1033 is stored as 409.
    store.setValue(libKey, QStringLiteral("Locale"), QString::number(library.locale, 16));
    store.setValue(libKey + QStringLiteral("\\File"), {}, libraryFile);

    for (const ClassInfo& cls : library.classes) {
        const QString key = classKey(cls.classId);
        const QString progId = library.programmaticId(cls);
        store.setValue(key, {}, cls.name);
        store.setValue(inprocServerKey(cls.classId), {}, libraryFile);
        store.setValue(inprocServerKey(cls.classId), QStringLiteral("ThreadingModel"),
                       QStringLiteral("Apartment"));
        store.setValue(key + QStringLiteral("\\ProgID"), {}, progId);
        store.setValue(key + QStringLiteral("\\Version"), {}, library.versionText());
        store.setValue(key + QStringLiteral("\\TypeLib"), {}, library.id.toString());
        if (cls.control) {
            // Created without values, since this marker is only the key's presence.
            store.createKey(key + QStringLiteral("\\Control"));
            if (cls.toolboxBitmap != 0)
                store.setValue(key + QStringLiteral("\\ToolboxBitmap32"), {},
                               libraryFile + u',' + QString::number(cls.toolboxBitmap));
            store.setValue(key + QStringLiteral("\\MiscStatus"), {}, QString::number(cls.miscStatus));
        }
        store.setValue(programmaticIdKey(progId), {}, cls.name);
        store.setValue(programmaticIdKey(progId) + QStringLiteral("\\CLSID"), {}, cls.classId.toString());

        // Interface names derive from the class name: class C gives _C for its default interface
        // and __C for its event interface.
        registerInterface(store, library, cls.defaultInterface, u'_' + cls.name);
        if (cls.eventInterface)
            registerInterface(store, library, *cls.eventInterface, QStringLiteral("__") + cls.name);
    }
}

void unregisterLibrary(RegistrationStore& store, const TypeLibrary& library)
{
    for (const ClassInfo& cls : library.classes) {
        store.removeKey(classKey(cls.classId));
        store.removeKey(programmaticIdKey(library.programmaticId(cls)));
        store.removeKey(interfaceKey(cls.defaultInterface));
        if (cls.eventInterface)
            store.removeKey(interfaceKey(*cls.eventInterface));
    }
    // Removes only this version's key; the parent TypeLib\{lib} was never stored on its own, so
    // hasKey stops finding it once no version key remains under it.
    store.removeKey(typeLibraryKey(library));
}

} // namespace platform::com
