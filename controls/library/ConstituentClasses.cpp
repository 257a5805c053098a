/*
 * Resolves a programmatic identifier to a factory and event interface for a constituent control.
 * The text after the library prefix is looked up first among the type library's public classes,
 * which are allowed only if this build implements them, and then among the private classes by
 * name. Every other case throws error 429.
 */
#include "controls/library/ConstituentClasses.h"

#include "controls/library/ClassRegistry.h"
#include "controls/library/TypeLibrary.h"
#include "platform/com/Creation.h"
#include "platform/core/RuntimeError.h"

namespace kpcontrols {

namespace {

[[noreturn]] void raiseCannotCreate(const QString& programmaticId)
{
    throw platform::RuntimeError(platform::com::kCannotCreateObjectError,
                                 QStringLiteral("Can't create object: %1").arg(programmaticId));
}

} // namespace

platform::forms::ConstituentClass constituentClass(const QString& programmaticId)
{
    const platform::com::TypeLibrary& library = typeLibrary();
    const QString prefix = library.name + QLatin1Char('.');
    // The library prefix is matched without regard to case.
    if (!programmaticId.startsWith(prefix, Qt::CaseInsensitive))
        raiseCannotCreate(programmaticId);
    const QStringView className = QStringView(programmaticId).mid(prefix.size());

    // A public class the build does not implement stops here and never falls through to the
    // private names.
    if (const platform::com::ClassInfo* info = library.findClass(className)) {
        if (const ImplementedClass* implemented = findImplementedClass(info->classId))
            return {implemented->create, info->eventInterface};
        raiseCannotCreate(programmaticId);
    }
    // Private names are compared without regard to case, in table order, so the first match wins.
    for (const PrivateClass& c : privateClasses())
        if (className.compare(c.name, Qt::CaseInsensitive) == 0)
            return {c.create, c.eventInterface};
    raiseCannotCreate(programmaticId);
}

} // namespace kpcontrols
