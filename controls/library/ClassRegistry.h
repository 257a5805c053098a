#pragma once

#include "platform/com/Object.h"

#include <QString>

#include <optional>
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

// A class for the library's own use: not in the type library and never
// registered, so no host can create it; the library's controls site it by
// its name.
struct PrivateClass {
    QString name;
    platform::com::Ref<platform::com::Object> (*create)();
    std::optional<platform::com::Guid> eventInterface;
};

const std::vector<PrivateClass>& privateClasses();

} // namespace kpcontrols
