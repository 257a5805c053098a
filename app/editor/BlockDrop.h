#pragma once

#include <QPoint>
#include <QString>

namespace platform {
class TreeModel;
class TreeNode;
class TreeView;
enum class TreeRelationship;
} // namespace platform

namespace ostrel {

class BlockModel;
class CodeFlowTree;
class NodeCaptions;
struct TreeMouseState;

// A drop on the code-flow tree: a palette picture becomes a new block at the
// node under the pointer; a node of the tree itself is moved behind it by
// reordering the tree table and rebuilding the tree. A drop that is not
// allowed has no effect and shows no message.
class BlockDrop {
public:
    BlockDrop(BlockModel& model, NodeCaptions& captions, CodeFlowTree& codeFlow, TreeMouseState& mouse,
              platform::TreeView& oTree);

    // `sourceName` is the dragged control's name: a palette picture is named
    // after its block kind. `clientPos` is the drop point in the tree's
    // client pixels.
    void oTree_DragDrop(const QString& sourceName, QPoint clientPos);

    // True when `target` lies anywhere below `moved` (not `moved` itself).
    static bool isInSubtree(const platform::TreeNode* target, const platform::TreeNode* moved);
    // True when `destNode` is one of the IF or WHILE block `srcNode`'s own
    // parts: its ELSIF nodes, its ELSE part or its end part.
    static bool isConnectedSibling(const platform::TreeNode* srcNode, const platform::TreeNode* destNode);

    // The greatest block number; a drop that would need a higher one places
    // nothing.
    static constexpr int kLastBlockNumber = 32767;

private:
    void dropNewBlock(const QString& kind, platform::TreeNode* target);
    void moveBlock(platform::TreeNode* target);
    // Adds a node, or null when the tree does not accept it.
    platform::TreeNode* insert(platform::TreeNode* relative, platform::TreeRelationship relationship,
                               const QString& key, const QString& image);
    // The end of a drop that completed or had nothing to do: no highlight,
    // no drag source, no drag.
    void endNormally();
    // The end of a drop that places or moves nothing: no highlight; the
    // drag itself ends with the mouse-up.
    void refuse();
    platform::TreeModel& tree() const;

    BlockModel& m_model;
    NodeCaptions& m_captions;
    CodeFlowTree& m_codeFlow;
    TreeMouseState& m_mouse;
    platform::TreeView& m_oTree;
};

} // namespace ostrel
