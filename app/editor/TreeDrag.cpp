/*
 * Handles the tree's mouse and drag events for dragging a node. A left-button move over a node
 * arms the drag once the pointer passes the threshold, and a later move begins it through the
 * DragController. Each drag-over sets the drop highlight, then updateDragFeedback starts or stops
 * the expand and scroll timers. Their ticks expand the highlighted collapsed node, or scroll one
 * line and report the pointer again. The state is shared through TreeMouseState, EditorState and
 * DragTimers, whose timer pointers may be empty.
 */
#include "app/editor/TreeDrag.h"

#include "app/editor/NodeSelection.h"
#include "app/editor/ProjectReset.h"
#include "app/editor/XTimer.h"
#include "app/model/ModelTables.h"
#include "platform/controls/DragController.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"

#include <cstdlib>

namespace ostrel {

namespace {

// A timer that was never created is skipped rather than dereferenced.
void setEnabled(const std::shared_ptr<XTimer>& timer, bool enabled)
{
    if (timer)
        timer->setEnabled(enabled);
}

bool collapsedWithChildren(const platform::TreeNode* node)
{
    return !node->expanded() && node->children() >= 1;
}

// A missing bar gives no flags, so the tree counts as unable to scroll on that axis.
int barFlags(const std::optional<platform::TreeView::ScrollBarInfo>& bar, int towardsStart, int towardsEnd)
{
    if (!bar)
        return 0;
    int flags = 0;
    if (bar->position > 0)
        flags += towardsStart;
    // With minimum 0, maximum 99 and page 20, the end is reached at position 80: position 79 still
    // sets towardsEnd, while 80 does not.
    if (bar->position < bar->maximum - bar->page - bar->minimum + 1)
        flags += towardsEnd;
    return flags;
}

} // namespace

TreeDrag::TreeDrag(EditorState& state, TreeMouseState& mouse, platform::TreeView& oTree, DragTimers& timers,
                   platform::DragController& drag)
    : m_state(state), m_mouse(mouse), m_oTree(oTree), m_timers(timers), m_drag(drag)
{
}

platform::TreeModel& TreeDrag::tree() const
{
    return *m_oTree.model();
}

platform::WindowRect TreeDrag::clientRect() const
{
    const QSize size = m_oTree.viewport()->size();
    return {0, 0, size.width(), size.height()};
}

QPoint TreeDrag::cursorClientPos() const
{
    // The cursor is read globally and mapped into the viewport, so the pixels match clientRect.
    return m_oTree.viewport()->mapFromGlobal(platform::cursorPos());
}

void TreeDrag::oTree_MouseMove(Qt::MouseButtons buttons, QPoint clientPos)
{
    // Anything thrown on the way, beginDrag included, only clears treeDragging; dragArmed is left
    // as it is.
    try {
        // 1.
        if (!m_state.dragEnabled || buttons != Qt::LeftButton)
            return;
        // 2.
        if (!m_oTree.hitTest(clientPos))
            return;
        // 3.
        if (m_mouse.dragArmed) {
            // dragArmed stays set until mouse up, so every later left-button move over a node
            // comes here and calls beginDrag again.
            m_mouse.treeDragging = true;
            m_drag.beginDrag(&m_oTree);
            return;
        }
        // 4. The drag itself begins at the next move over a node.
        if (m_mouse.dragSourceNode) {
            // Either axis reaching its threshold arms the drag. With both thresholds at 4 and the
            // press at (100,100), the cursor at (104,101) arms it because 4 >= 4.
            const QPoint cursor = platform::cursorPos();
            if (std::abs(cursor.x() - m_mouse.mouseDownPoint.x()) >= m_state.dragThresholdX ||
                std::abs(cursor.y() - m_mouse.mouseDownPoint.y()) >= m_state.dragThresholdY)
                m_mouse.dragArmed = true;
        }
    } catch (...) {
        // 5.
        m_mouse.treeDragging = false;
    }
}

void TreeDrag::oTree_MouseUp()
{
    m_mouse.dragArmed = false;
    m_mouse.treeDragging = false;
    // Only a drag whose source is this tree is ended here; a palette drag is left to its own
    // source.
    if (m_drag.source() == &m_oTree)
        m_drag.endDrag();
    setEnabled(m_timers.moDragExpand, false);
    setEnabled(m_timers.moDragScroll, false);
}

void TreeDrag::oTree_DragOver(QPoint clientPos)
{
    if (!m_state.dragEnabled)
        return;
    // hitTest may find no node, which is then stored as the highlight.
    tree().setDropHighlight(m_oTree.hitTest(clientPos));
    updateDragFeedback();
}

void TreeDrag::updateDragFeedback()
{
    // Palette drags stop here, so they get the highlight only.
    if (!m_mouse.dragArmed || !m_mouse.treeDragging)
        return;
    // 1. Moving on from one collapsed parent to another does not restart the
    // expand timer's second.
    if (platform::TreeNode* hover = tree().dropHighlight()) {
        // Enabling a timer that already runs changes nothing, so the expand second restarts only
        // when the timer was off. Moving onto an expanded node, or one with no children, stops it.
        if (hover->index() != m_lastHoverIndex)
            setEnabled(m_timers.moDragExpand, collapsedWithChildren(hover));
        m_lastHoverIndex = hover->index();
    }
    // 2.
    const int edges = edgeHitFlags(clientRect(), m_state.scrollMargin, cursorClientPos());
    const int scrollable = scrollableFlags(m_oTree);
    // Near the top while already scrolled to the top, the Top flag is missing from scrollable, so
    // the timer stops.
    setEnabled(m_timers.moDragScroll, (edges & scrollable) != 0);
}

int TreeDrag::edgeHitFlags(const platform::WindowRect& rect, int margin, QPoint point)
{
    // In a 200x100 rect with margin 10, (195,50) gives Right (4) and (5,5) gives Left+Top (3). x =
    // 200 lies outside and gives 0.
    if (point.x() < rect.left || point.x() >= rect.right || point.y() < rect.top || point.y() >= rect.bottom)
        return 0;
    int flags = 0;
    if (point.x() <= rect.left + margin)
        flags += Left;
    if (point.y() <= rect.top + margin)
        flags += Top;
    if (point.x() >= rect.right - margin)
        flags += Right;
    if (point.y() >= rect.bottom - margin)
        flags += Bottom;
    return flags;
}

int TreeDrag::scrollableFlags(const platform::TreeView& window)
{
    // The four flags are distinct bits, so adding them is the same as or-ing them.
    return barFlags(window.scrollBarInfo(Qt::Horizontal), Left, Right) +
           barFlags(window.scrollBarInfo(Qt::Vertical), Top, Bottom);
}

void TreeDrag::scrollTree(int code)
{
    using Direction = platform::TreeView::ScrollDirection;
    switch (code) {
    case 2:
        m_oTree.scrollLine(Direction::LineUp);
        break;
    case 3:
        m_oTree.scrollLine(Direction::LineDown);
        break;
    case 8:
        m_oTree.scrollLine(Direction::LineLeft);
        break;
    case 9:
        m_oTree.scrollLine(Direction::LineRight);
        break;
    default:
        break;
    }
}

void TreeDrag::moDragExpand_Tick()
{
    platform::TreeNode* hover = tree().dropHighlight();
    // The expansion also needs a drag source node; without one the tick only stops the timer.
    if (hover && m_mouse.dragSourceNode && collapsedWithChildren(hover))
        hover->setExpanded(true);
    // One expansion per start of the timer.
    setEnabled(m_timers.moDragExpand, false);
}

void TreeDrag::moDragScroll_Tick()
{
    // 1.
    if (!m_mouse.treeDragging) {
        setEnabled(m_timers.moDragScroll, false);
        return;
    }
    // 2. In the tree's middle or outside it the timer keeps running idle.
    const int edges = edgeHitFlags(clientRect(), m_state.scrollMargin, cursorClientPos());
    if (edges == 0)
        return;
    // 3. One step towards the first edge that the pointer is near and the
    // tree can scroll to.
    const int scrollable = scrollableFlags(m_oTree);
    const struct {
        int edge;
        int code;
    } kSteps[] = {{Left, 8}, {Right, 9}, {Top, 2}, {Bottom, 3}};
    for (const auto& step : kSteps) {
        if ((edges & step.edge) && (scrollable & step.edge)) {
            scrollTree(step.code);
            // The nodes moved under a pointer that did not, and no move event
            // says so: the tree hears of it as of a drag-over where the
            // pointer rests, so that the highlight names the node a drop
            // there would take.
            m_drag.pointerMoved(platform::cursorPos());
            return;
        }
    }
    // 4.
    setEnabled(m_timers.moDragScroll, false);
}

} // namespace ostrel
