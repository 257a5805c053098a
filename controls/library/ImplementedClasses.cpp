/*
 * Holds the two tables of classes this build can create: the public classes keyed by class id, and
 * the private classes keyed by name with their event interfaces. Class factories and constituent
 * lookup both go through these tables, so a control missing from a table cannot be created by
 * either route.
 */
#include "controls/library/ClassRegistry.h"

#include "controls/chrome/GradientRect.h"
#include "controls/chrome/kp3DRect.h"
#include "controls/chrome/kpGradLine.h"
#include "controls/chrome/kpLine.h"
#include "controls/chrome/kpMenu.h"
#include "controls/chrome/kpSBCenter.h"
#include "controls/chrome/kpSBtop.h"
#include "controls/chrome/kpClientWin.h"
#include "controls/chrome/kpSideTab.h"
#include "controls/chrome/kpTitleBar.h"
#include "controls/chrome/kpToolButton.h"
#include "controls/chrome/kpWinTab.h"
#include "controls/chrome/kpWinTabs.h"
#include "controls/grid/FernGrid3.h"
#include "controls/grid/kpDatePicker.h"
#include "controls/grid/kpMonthView.h"
#include "controls/grid/kpYearView.h"

namespace kpcontrols {

const std::vector<ImplementedClass>& implementedClasses()
{
    // Built once on first use and never changed after, so the pointers findImplementedClass
    // returns stay valid.
    static const std::vector<ImplementedClass> classes = {
        {kpToolButton::kClassId, &kpToolButton::create},
        {clsGrad::kClassId, &clsGrad::create},
        {kpGradLine::kClassId, &kpGradLine::create},
        {kpSBCenter::kClassId, &kpSBCenter::create},
        {kpSideTab::kClassId, &kpSideTab::create},
        {kpWinTab::kClassId, &kpWinTab::create},
        {kpWinTabs::kClassId, &kpWinTabs::create},
        {FernGrid3::kClassId, &FernGrid3::create},
        {kpDatePicker::kClassId, &kpDatePicker::create},
        {kpMonthView::kClassId, &kpMonthView::create},
        {kpYearView::kClassId, &kpYearView::create},
        {kpTitleBar::kClassId, &kpTitleBar::create},
        {kpSBtop::kClassId, &kpSBtop::create},
        {kpMenu::kClassId, &kpMenu::create},
        {kpLine::kClassId, &kpLine::create},
        {kp3DRect::kClassId, &kp3DRect::create},
    };
    return classes;
}

const std::vector<PrivateClass>& privateClasses()
{
    // The only private class, sited by its name and raising events through its own interface.
    static const std::vector<PrivateClass> classes = {
        {QStringLiteral("kpClientWin"), &kpClientWin::create, kpClientWin::kEventInterfaceId},
    };
    return classes;
}

// A linear scan by class id; it returns the first match, or nullptr when the id is not listed.
const ImplementedClass* findImplementedClass(const platform::com::Guid& classId)
{
    for (const auto& c : implementedClasses())
        if (c.classId == classId)
            return &c;
    return nullptr;
}

} // namespace kpcontrols
