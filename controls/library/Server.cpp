/*
 * Serves the library's component entry points. Registration loads a RegistrationStore first,
 * writes or removes the type library's entries, and saves the store last. getClassObject hands out
 * a LibraryResources object for the type library's own identifier. For any other identifier it
 * hands out a function-based class factory, but only for a class that is both listed in the type
 * library and implemented. handOut is the shared step that turns a freshly allocated object into
 * one caller-owned interface pointer.
 */
#include "controls/library/Server.h"

#include "controls/library/ClassRegistry.h"
#include "controls/library/ToolboxPictures.h"
#include "controls/library/TypeLibrary.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/Registration.h"

namespace kpcontrols {

namespace com = platform::com;

namespace {

// Gives hosts the type library, the version record and the toolbox pictures through
// LibraryResources, all answered from the library's static data.
class Resources final : public com::LibraryResources {
public:
    Resources() : Object(Counting::NotCounted) {}

    const com::TypeLibrary& typeLibrary() const override { return kpcontrols::typeLibrary(); }
    const com::VersionRecord& versionRecord() const override { return kpcontrols::versionRecord(); }
    QImage bitmap(int resourceId) const override { return toolboxPicture(resourceId); }

    void* queryInterface(const com::Guid& iid) noexcept override
    {
        if (auto* p = com::interfaceCast<com::LibraryResources>(this, iid))
            return p;
        return Object::queryInterface(iid);
    }
};

// Takes over the new object's initial reference, so on NoInterface the object is dropped. On
// success the explicit addRef leaves one reference with the caller.
com::Result handOut(com::Object* object, const com::Guid& interfaceId, void** out)
{
    auto keep = com::adopt(object); // released on return unless handed out
    void* p = object->queryInterface(interfaceId);
    if (!p)
        return com::result::NoInterface;
    object->addRef();
    *out = p;
    return com::result::Ok;
}

} // namespace

com::Result registerServer(com::RegistrationStore& store, const QString& libraryFile)
{
    // An empty file name fails before the store is read.
    if (libraryFile.isEmpty() || !store.load())
        return com::result::RegisterClassFailed;
    com::registerLibrary(store, typeLibrary(), libraryFile);
    return store.save() ? com::result::Ok : com::result::RegisterClassFailed;
}

com::Result unregisterServer(com::RegistrationStore& store)
{
    if (!store.load())
        return com::result::RegisterClassFailed;
    com::unregisterLibrary(store, typeLibrary());
    return store.save() ? com::result::Ok : com::result::RegisterClassFailed;
}

com::Result getClassObject(const com::Guid& classId, const com::Guid& interfaceId, void** object)
{
    if (!object)
        return com::result::InvalidPointer;
    *object = nullptr;
    try {
        if (classId == typeLibrary().id)
            return handOut(new Resources, interfaceId, object);
        // Both tables must know the class: a class missing from either yields ClassNotAvailable.
        if (!typeLibrary().findClass(classId))
            return com::result::ClassNotAvailable;
        const ImplementedClass* implemented = findImplementedClass(classId);
        if (!implemented)
            return com::result::ClassNotAvailable;
        return handOut(new com::FunctionClassFactory(implemented->create), interfaceId, object);
    } catch (const std::bad_alloc&) {
        return com::result::OutOfMemory;
    }
}

com::Result canUnloadNow()
{
    return com::Module::canUnload() ? com::result::Ok : com::result::False;
}

} // namespace kpcontrols
