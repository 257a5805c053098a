#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Result.h"

// The four C entry points every in-process component library exports by
// name. The library implements them; hosts and the regsvr tool find them
// with dlsym.
//
//   Result DllRegisterServer();      writes the library's registration into
//                                    RegistrationStore::defaultPath()
//   Result DllUnregisterServer();    removes it again
//   Result DllGetClassObject(const Guid* classId, const Guid* interfaceId, void** object);
//                                    hands out the class factory of a class
//                                    (ClassFactory::kInterfaceId) with one
//                                    reference that the caller owns; with the
//                                    library's type-library identifier and
//                                    LibraryResources::kInterfaceId it hands
//                                    out the library's resources instead
//   Result DllCanUnloadNow();        result::Ok when no instance and no lock
//                                    is outstanding, result::False otherwise
namespace platform::com {

extern "C" {
using RegisterServerFunction = Result (*)();
using UnregisterServerFunction = Result (*)();
using GetClassObjectFunction = Result (*)(const Guid* classId, const Guid* interfaceId, void** object);
using CanUnloadNowFunction = Result (*)();
}

inline constexpr const char* kRegisterServerName = "DllRegisterServer";
inline constexpr const char* kUnregisterServerName = "DllUnregisterServer";
inline constexpr const char* kGetClassObjectName = "DllGetClassObject";
inline constexpr const char* kCanUnloadNowName = "DllCanUnloadNow";

} // namespace platform::com
