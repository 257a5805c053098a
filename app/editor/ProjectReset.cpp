#include "app/editor/ProjectReset.h"

#include "app/editor/CodeFlowTree.h"
#include "app/editor/NodeSelection.h"
#include "app/loader/MainSurface.h"
#include "app/editor/XTimer.h"
#include "app/model/BlockModel.h"
#include "app/model/TableLayouts.h"
#include "platform/controls/TreeModel.h"

#include "platform/services/Services.h"

namespace ostrel {

ProjectReset::ProjectReset(BlockModel& model, CodeFlowTree& tree, MainSurface& surface, DragTimers& timers)
    : m_model(model), m_tree(tree), m_surface(surface), m_timers(timers)
{
}

void ProjectReset::refreshAll()
{
    EditorState& state = m_model.state();
    // 1.
    state.nextComponentId = 0;
    state.isModified = false;
    // 2. - 7. Every table back to its titles; the catalogue refilled; the
    // START and FINISH rows and the selection record's rows written.
    resetTableLayouts(m_model.tables());
    // 8.
    m_surface.setCaption(QStringLiteral("Ostrel"));
    // 9. - 10.
    m_model.LoadAttrValues(0);
    m_model.setAttrValue(0, QStringLiteral("UART Baud Rate"), QStringLiteral("57600"));
    // 11. - 12. A fresh project has no unsaved changes, although storing
    // START's baud rate marked it.
    m_surface.setStatusText(QStringLiteral("Ready..."));
    state.isModified = false;
    // 13.
    m_tree.initTree();
    // 14. The previous objects' running system timers are stopped, or the
    // timer table would keep them ticking.
    for (auto* timer : {&m_timers.moDragExpand, &m_timers.moDragScroll}) {
        if (*timer)
            (*timer)->setEnabled(false);
        *timer = XTimer::create();
    }
    m_timers.moDragExpand->setTickHandler([this] {
        if (m_timers.moDragExpand_Tick)
            m_timers.moDragExpand_Tick();
    });
    m_timers.moDragScroll->setTickHandler([this] {
        if (m_timers.moDragScroll_Tick)
            m_timers.moDragScroll_Tick();
    });
    // 15. - 17.
    state.dragEnabled = true;
    state.scrollMargin = kScrollMargin;
    const QSize threshold = platform::dragThreshold();
    state.dragThresholdX = threshold.width();
    state.dragThresholdY = threshold.height();
    // 18.
    m_timers.moDragExpand->setInterval(1000);
    m_timers.moDragScroll->setInterval(200);
    // 19.
    showStart();
}

void ProjectReset::showStart()
{
    NodeSelection::selectStart(m_model, m_tree.tree());
}

} // namespace ostrel
