#pragma once

#include "platform/com/Object.h"

#include <vector>

namespace kpcontrols {

// A class this build of the library can make.
struct ImplementedClass {
    platform::com::Guid classId;
    platform::com::Ref<platform::com::Object> (*create)();
};

// The classes whose code has landed. Registration writes every public class
// of the type library, but a class factory is handed out only for a class
// listed here, so a host cannot create a class before it is built. Each new
// control adds its line in ImplementedClasses.cpp.
const std::vector<ImplementedClass>& implementedClasses();

const ImplementedClass* findImplementedClass(const platform::com::Guid& classId);

} // namespace kpcontrols
