#pragma once

#include "platform/services/Services.h"

#include <QPoint>
#include <QtGlobal>

namespace platform {
class DragController;
class TreeModel;
class TreeView;
} // namespace platform

namespace ostrel {

struct DragTimers;
struct EditorState;
struct TreeMouseState;

// Dragging a node of the code-flow tree up to the drop: the threshold that
// arms a drag after a press, the start and end of the drag, the drop
// highlight under the pointer, the expansion of a collapsed node after the
// pointer has rested on it (moDragExpand, 1000 ms) and the scrolling of the
// tree while the pointer is near one of its edges (moDragScroll, 200 ms).
// Palette drags get the highlight only.
class TreeDrag {
public:
    // Flags of edgeHitFlags and scrollableFlags: which edges the pointer is
    // near, and towards which edges the tree can scroll.
    enum Edge { Left = 1, Top = 2, Right = 4, Bottom = 8 };

    TreeDrag(EditorState& state, TreeMouseState& mouse, platform::TreeView& oTree, DragTimers& timers,
             platform::DragController& drag);

    // The tree's mouse events; `clientPos` in the tree's client pixels.
    void oTree_MouseMove(Qt::MouseButtons buttons, QPoint clientPos);
    void oTree_MouseUp();
    // Any drag over the tree, from the palette too.
    void oTree_DragOver(QPoint clientPos);

    void moDragExpand_Tick();
    void moDragScroll_Tick();

    // Starts or stops the two timers for where the pointer now is; only
    // while a node of the tree is dragged.
    void updateDragFeedback();

    // Which edges of `rect` lie within `margin` pixels of `point`; 0 when the
    // point is outside (right and bottom are exclusive).
    static int edgeHitFlags(const platform::WindowRect& rect, int margin, QPoint point);
    // Towards which edges the tree's content can still scroll.
    static int scrollableFlags(const platform::TreeView& window);
    // One line: 2 up, 3 down, 8 left, 9 right.
    void scrollTree(int code);

private:
    platform::TreeModel& tree() const;
    platform::WindowRect clientRect() const;
    QPoint cursorClientPos() const;

    EditorState& m_state;
    TreeMouseState& m_mouse;
    platform::TreeView& m_oTree;
    DragTimers& m_timers;
    platform::DragController& m_drag;
    // Index of the node that was the drop highlight at the previous
    // feedback; kept across drags, so a drag that starts over the last
    // highlighted node does not start the expand timer until it moves on.
    int m_lastHoverIndex = 0;
};

} // namespace ostrel
