#pragma once

#include <functional>
#include <memory>

namespace ostrel {

class BlockModel;
class CodeFlowTree;
class MainSurface;
class XTimer;

// The tree's drag timers, replaced by every new-project reset.
struct DragTimers {
    std::shared_ptr<XTimer> moDragExpand; // auto-expand, 1000 ms
    std::shared_ptr<XTimer> moDragScroll; // auto-scroll, 200 ms
    // The main window's Tick handlers, given to every new pair of timers.
    std::function<void()> moDragExpand_Tick;
    std::function<void()> moDragScroll_Tick;
};

// `refreshAll`: puts the whole model into the state of a new, empty project:
// every table back to its titles, the catalogue refilled, START and FINISH
// in the block table with START's attributes, the tree back to its three
// roots, fresh drag timers and drag parameters, caption "Ostrel", status
// "Ready...", and the attribute view showing START.
class ProjectReset {
public:
    ProjectReset(BlockModel& model, CodeFlowTree& tree, MainSurface& surface, DragTimers& timers);

    void refreshAll();
    // Highlights the tree's first node, START, and shows its block in the
    // attribute view and the selection record, as a click on it would.
    void showStart();

    static constexpr int kScrollMargin = 32;

private:
    BlockModel& m_model;
    CodeFlowTree& m_tree;
    MainSurface& m_surface;
    DragTimers& m_timers;
};

} // namespace ostrel
