#pragma once

#include "platform/com/ClassFactory.h"
#include "platform/com/EntryPoints.h"
#include "platform/com/Object.h"
#include "platform/com/RegistrationStore.h"
#include "platform/com/TypeInfo.h"

#include <QString>

namespace platform::com {

// Creation of classes through the libraries registered in a store. A
// library is loaded (dlopen) the first time one of its classes is asked for
// and stays loaded for the rest of the process: objects of its code may be
// referenced from anywhere (Qt's type registry among them), so it is never
// unloaded behind them.
//
// Failures raise platform::RuntimeError 429 ("Can't create object") with a
// description that names the class and the reason.
inline constexpr int kCannotCreateObjectError = 429;

// The class identifier registered for a programmatic identifier such as
// "kpControls4.kpToolButton"; nothing when it is not registered.
std::optional<Guid> classIdFromProgrammaticId(const RegistrationStore& store, const QString& programmaticId);

// The library file registered as in-process server of a class.
std::optional<QString> serverFileOfClass(const RegistrationStore& store, const Guid& classId);

Ref<ClassFactory> getClassFactory(const RegistrationStore& store, const Guid& classId);
Ref<Object> createInstance(const RegistrationStore& store, const Guid& classId);
Ref<Object> createInstance(const RegistrationStore& store, const QString& programmaticId);

// A loaded library's entry points.
struct LibraryEntryPoints {
    QString file;
    RegisterServerFunction registerServer = nullptr;
    UnregisterServerFunction unregisterServer = nullptr;
    GetClassObjectFunction getClassObject = nullptr;
    CanUnloadNowFunction canUnloadNow = nullptr;
};

// Loads a library file (once per process) and finds its four entry points.
// Raises RuntimeError 429 when the file cannot be loaded or lacks one.
const LibraryEntryPoints& loadLibrary(const QString& libraryFile);

// The type library, version record and bitmaps a library carries.
Ref<LibraryResources> loadLibraryResources(const QString& libraryFile, const Guid& typeLibraryId);

} // namespace platform::com
