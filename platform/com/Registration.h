#pragma once

#include "platform/com/RegistrationStore.h"
#include "platform/com/TypeInfo.h"

namespace platform::com {

// What a self-registering library writes into a registration store, from its
// type library: the type library itself, and for each class its class
// identifier with the library file as in-process server and apartment
// threading, its programmatic identifier (library name, a point, class
// name) both ways, its version, its interfaces, and for controls the control
// marker, the toolbox picture (file and resource id) and the misc-status
// value. Classes for the library's own use are simply not passed in.
//
// Store layout (values are text; '@' is a key's default value):
//   TypeLib\{lib}\1.0             @=description, Name, Flags (control), Locale (hex)
//   TypeLib\{lib}\1.0\File        @=library file
//   CLSID\{cls}                   @=class name
//   CLSID\{cls}\InprocServer32    @=library file, ThreadingModel=Apartment
//   CLSID\{cls}\ProgID            @=kpControls4.C
//   CLSID\{cls}\Version           @=1.0
//   CLSID\{cls}\TypeLib           @={lib}
//   CLSID\{cls}\Control                         (controls only)
//   CLSID\{cls}\ToolboxBitmap32   @=file,30005  (controls only)
//   CLSID\{cls}\MiscStatus        @=131473      (decimal; controls only)
//   kpControls4.C                 @=class name
//   kpControls4.C\CLSID           @={cls}
//   Interface\{iid}               @=interface name
//   Interface\{iid}\TypeLib       @={lib}, Version=1.0
void registerLibrary(RegistrationStore& store, const TypeLibrary& library, const QString& libraryFile);

// Removes everything registerLibrary wrote for `library`.
void unregisterLibrary(RegistrationStore& store, const TypeLibrary& library);

// Store keys of a class, shared by registration and look-up.
QString classKey(const Guid& classId);
QString inprocServerKey(const Guid& classId);
QString programmaticIdKey(const QString& programmaticId);

} // namespace platform::com
