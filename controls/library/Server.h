#pragma once

#include "platform/com/RegistrationStore.h"
#include "platform/com/Result.h"
#include "platform/com/TypeInfo.h"

namespace kpcontrols {

// The library as an in-process component server: what the four exported
// entry points do (controls/library/entry/EntryPoints.cpp), callable
// in-process for tests.

// Loads `store`, writes the library's registration with `libraryFile` as its
// in-process server, and saves the store. A store that cannot be read is
// left untouched.
platform::com::Result registerServer(platform::com::RegistrationStore& store, const QString& libraryFile);
// Loads `store`, removes what registerServer wrote, and saves it.
platform::com::Result unregisterServer(platform::com::RegistrationStore& store);

// The factory of a registered and implemented class, or the library's
// resources for the type library's own identifier (see
// platform/com/EntryPoints.h). `*object` carries one reference.
platform::com::Result getClassObject(const platform::com::Guid& classId,
                                     const platform::com::Guid& interfaceId, void** object);

// result::Ok when no instance of the library's classes lives and no factory
// lock is held, result::False otherwise.
platform::com::Result canUnloadNow();

} // namespace kpcontrols
