// The library's four exported C entry points; nothing else of the library is
// visible outside it (the link hides every symbol of the static libraries).

#include "platform/com/EntryPoints.h"
#include "controls/library/Server.h"

#include <QFileInfo>

#include <dlfcn.h>

#define KPCONTROLS_EXPORT extern "C" __attribute__((visibility("default")))

using platform::com::Guid;
using platform::com::RegistrationStore;
using platform::com::Result;
namespace result = platform::com::result;

KPCONTROLS_EXPORT Result DllRegisterServer();

namespace {

// The file this code was loaded from: what registration names as the
// classes' in-process server.
QString thisLibraryFile()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&DllRegisterServer), &info) || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath();
}

} // namespace

// No exception may leave a C entry point: any failure becomes a result code.

KPCONTROLS_EXPORT Result DllRegisterServer()
{
    try {
        RegistrationStore store(RegistrationStore::defaultPath());
        return kpcontrols::registerServer(store, thisLibraryFile());
    } catch (...) {
        return result::Unexpected;
    }
}

KPCONTROLS_EXPORT Result DllUnregisterServer()
{
    try {
        RegistrationStore store(RegistrationStore::defaultPath());
        return kpcontrols::unregisterServer(store);
    } catch (...) {
        return result::Unexpected;
    }
}

KPCONTROLS_EXPORT Result DllGetClassObject(const Guid* classId, const Guid* interfaceId, void** object)
{
    if (!classId || !interfaceId || !object)
        return result::InvalidPointer;
    try {
        return kpcontrols::getClassObject(*classId, *interfaceId, object);
    } catch (...) {
        *object = nullptr;
        return result::Unexpected;
    }
}

KPCONTROLS_EXPORT Result DllCanUnloadNow()
{
    return kpcontrols::canUnloadNow();
}
