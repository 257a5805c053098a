#include "controls/library/ClassRegistry.h"

#include "controls/chrome/GradientRect.h"
#include "controls/chrome/kpToolButton.h"
#include "controls/library/demo/DemoButton.h"

namespace kpcontrols {

const std::vector<ImplementedClass>& implementedClasses()
{
    static const std::vector<ImplementedClass> classes = {
        // Stand-in for the demo and the tests until the tool button lands;
        // remove together with its registration in Server.cpp.
        {DemoButton::classInfo().classId, &DemoButton::create},
        {kpToolButton::kClassId, &kpToolButton::create},
        {clsGrad::kClassId, &clsGrad::create},
    };
    return classes;
}

const ImplementedClass* findImplementedClass(const platform::com::Guid& classId)
{
    for (const auto& c : implementedClasses())
        if (c.classId == classId)
            return &c;
    return nullptr;
}

} // namespace kpcontrols
