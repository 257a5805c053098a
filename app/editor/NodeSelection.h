#pragma once

#include <QPoint>
#include <QString>
#include <QtGlobal>

namespace platform {
class TreeModel;
class TreeNode;
} // namespace platform

namespace ostrel {

class BlockModel;

// What the main window remembers between the tree's and the palette's mouse
// events: the start of a possible drag and the node of the pop-up menu.
struct TreeMouseState {
    // A palette picture is being dragged.
    bool paletteDrag = false;
    // The node under the last left press while dragging is enabled; null
    // over empty space.
    platform::TreeNode* dragSourceNode = nullptr;
    // Screen position of the last press while dragging is enabled.
    QPoint mouseDownPoint;
    // The pointer has moved past the drag threshold since the press.
    bool dragArmed = false;
    // A node of the tree is being dragged.
    bool treeDragging = false;
    // Index in the tree's node collection of the node the pop-up menu is for.
    qint16 popupNodeIndex = 0;
};

// The code-flow tree's press, node click and the pop-up menu's Delete.
class NodeSelection {
public:
    NodeSelection(BlockModel& model, platform::TreeModel& tree, TreeMouseState& mouse);

    // `button` 1 left, 2 right; `hit` the node under the pointer or null.
    // True when the pop-up menu with Delete is to be shown for `hit`.
    bool oTree_MouseDown(int button, platform::TreeNode* hit);

    // Makes the node the selected block: the selection record and the
    // attribute view. Refreshing the view and hiding the editors is the
    // window's part.
    void oTree_NodeClick(platform::TreeNode* node);

    // Removes the pop-up menu's node with everything that belongs to it.
    void mnuDelete_Click();

    // The collapsed node that hides the highlighted node from sight: the
    // outermost collapsed one above it, which the tree shows in its place.
    // Null while the highlighted node is in sight or nothing is highlighted.
    platform::TreeNode* collapsedOverHighlight() const;

    // A block node: a node of a block in the block table, as opposed to the
    // placeholder, an ELSE part or an end part.
    static bool isBlockNode(const platform::TreeNode* node);
    // The same for a node of the tree table, by its key and its image.
    static bool isBlockNode(const QString& key, const QString& image);

    // Highlights START, the tree's first node, and shows its block in the
    // attribute view and the selection record, as a click on it would: the
    // highlight, the view and the block an edit writes to stay one.
    static void selectStart(BlockModel& model, platform::TreeModel& tree);

private:
    // Removes `node` with its subtree, forgetting a drag source inside it.
    void removeNode(platform::TreeNode* node);

    BlockModel& m_model;
    platform::TreeModel& m_tree;
    TreeMouseState& m_mouse;
};

} // namespace ostrel
