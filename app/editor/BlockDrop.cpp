#include "app/editor/BlockDrop.h"

#include "app/editor/BlockReorder.h"
#include "app/editor/CodeFlowTree.h"
#include "app/editor/NodeSelection.h"
#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/ComponentType.h"
#include "app/model/NodeCaptions.h"
#include "platform/controls/TreeModel.h"
#include "platform/controls/TreeView.h"
#include "platform/core/RuntimeError.h"

#include <optional>

namespace ostrel {

using platform::TreeNode;
using platform::TreeRelationship;
namespace K = ComponentType;

namespace {

bool isWhileKind(const QString& kind)
{
    return kind.startsWith(QLatin1String("WHILE"));
}

bool isRootKey(const QString& key)
{
    return key == componentKey(0) || key == componentKey(1) || key == K::DRAGDROP;
}

// Only IF blocks, WHILE blocks and plain blocks move; a part moves only
// with its whole block.
bool isFixedImage(const QString& image)
{
    return image == K::ELSIF || image == K::ELS || K::isEndPartKind(image) || image == K::START ||
           image == K::END || image == K::DRAGDROP;
}

// Where a new block goes relative to the node it is dropped on; empty for
// END, which takes nothing.
std::optional<TreeRelationship> relationshipFor(const QString& targetImage)
{
    if (targetImage == K::START)
        return TreeRelationship::Next;
    if (targetImage == K::DRAGDROP)
        return TreeRelationship::Previous;
    if (K::isIfKind(targetImage) || targetImage == K::ELSIF || targetImage == K::ELS ||
        targetImage == K::WHILE1 || targetImage == K::WHILECNT)
        return TreeRelationship::Child;
    if (targetImage == K::END)
        return std::nullopt;
    return TreeRelationship::Next;
}

// Where a new block of `kind` goes, or empty when the node takes no such
// block: END takes none, and an ELSIF goes only right after an IF node or
// another ELSIF.
std::optional<TreeRelationship> placementFor(const QString& kind, const QString& targetImage)
{
    if (kind == K::ELSIF) {
        if (K::isIfKind(targetImage) || targetImage == K::ELSIF)
            return TreeRelationship::Next;
        return std::nullopt;
    }
    return relationshipFor(targetImage);
}

// The siblings after an IF or WHILE node up to and including its own end
// part: its ELSIF nodes, its ELSE part and its end part. Calls `visit` on
// each until it answers true; answers whether one did.
template <typename Visit> bool anyOwnPart(const TreeNode* srcNode, Visit visit)
{
    const QString endKey = endPartKey(blockNumberOfKey(srcNode->key()));
    for (const TreeNode* sibling = srcNode->next(); sibling; sibling = sibling->next()) {
        if (visit(sibling))
            return true;
        if (sibling->key() == endKey)
            return false;
    }
    return false;
}

} // namespace

BlockDrop::BlockDrop(BlockModel& model, NodeCaptions& captions, CodeFlowTree& codeFlow, TreeMouseState& mouse,
                     platform::TreeView& oTree)
    : m_model(model), m_captions(captions), m_codeFlow(codeFlow), m_mouse(mouse), m_oTree(oTree)
{
}

platform::TreeModel& BlockDrop::tree() const
{
    return m_codeFlow.tree();
}

void BlockDrop::oTree_DragDrop(const QString& sourceName, QPoint clientPos)
{
    // 1.
    if (!m_model.state().dragEnabled)
        return;
    // 2.
    TreeNode* target = m_oTree.hitTest(clientPos);
    tree().setDropHighlight(target);
    // 3.
    if (!target) {
        m_mouse.paletteDrag = false;
        endNormally();
        return;
    }
    // 4.
    if (m_mouse.paletteDrag)
        dropNewBlock(sourceName, target);
    else
        moveBlock(target);
}

void BlockDrop::endNormally()
{
    tree().setDropHighlight(nullptr);
    m_mouse.dragSourceNode = nullptr;
    m_mouse.treeDragging = false;
    m_mouse.dragArmed = false;
}

void BlockDrop::refuse()
{
    // A highlight left on the target would stand beside the node whose block
    // the view shows, as if the drop had gone there.
    tree().setDropHighlight(nullptr);
}

TreeNode* BlockDrop::insert(TreeNode* relative, TreeRelationship relationship, const QString& key,
                            const QString& image)
{
    try {
        return tree().add(relative, relationship, key, QString(), image, image);
    } catch (const platform::RuntimeError&) {
        // A node the tree does not accept is skipped; the drop goes on.
        return nullptr;
    }
}

void BlockDrop::dropNewBlock(const QString& kind, TreeNode* target)
{
    EditorState& state = m_model.state();
    // 1. A block number never goes past 16 bits: a drop that would need one
    // places nothing, as a drop on END does, rather than wrap to negative
    // numbers that collide with existing keys.
    m_mouse.paletteDrag = false;
    const bool hasParts = K::isIfKind(kind) || kind.startsWith(QLatin1String("WH"));
    if (state.nextComponentId > kLastBlockNumber - (hasParts ? 2 : 1)) {
        refuse();
        return;
    }
    // 2. A drop that places no node changes nothing: it takes no number,
    // appends no rows (Save would write them for a block no node shows) and
    // leaves the modified mark as it was.
    const std::optional<TreeRelationship> relationship = placementFor(kind, target->image());
    if (!relationship) {
        refuse();
        return;
    }
    state.nextComponentId = static_cast<qint16>(state.nextComponentId + 1);
    const qint16 n = state.nextComponentId;
    // 4. A key the tree does not take keeps its number used, so the next
    // drop does not try it again.
    const QString key = componentKey(n);
    TreeNode* node = insert(target, *relationship, key, kind);
    if (!node) {
        refuse();
        return;
    }
    // 3.
    state.isModified = true;
    // 5. - 6.
    m_model.addComponentRow(key, key, kind);
    m_model.LoadAttrValues(n);
    // 8.
    m_captions.setToolTip(n);
    // 9.
    if (K::isIfKind(kind)) {
        state.nextComponentId = static_cast<qint16>(state.nextComponentId + 1);
        if (TreeNode* els = insert(node, TreeRelationship::Next, elseKey(n), K::ELS)) {
            m_captions.setToolTip4Other(els->key(), els->image());
            if (TreeNode* end = insert(els, TreeRelationship::Next, endPartKey(n), K::ENDIF))
                m_captions.setToolTip4Other(end->key(), end->image());
        }
    } else if (kind.startsWith(QLatin1String("WH"))) {
        state.nextComponentId = static_cast<qint16>(state.nextComponentId + 1);
        if (TreeNode* end = insert(node, TreeRelationship::Next, endPartKey(n), QStringLiteral("END") + kind))
            m_captions.setToolTip4Other(end->key(), end->image());
    }
    // 10. - 11.
    target->setExpanded(true);
    endNormally();
}

void BlockDrop::moveBlock(TreeNode* target)
{
    TreeNode* moved = m_mouse.dragSourceNode;
    // 1. - 4. A refused move changes nothing: neither the modified mark nor
    // the highlight stays behind.
    if (!moved || isRootKey(moved->key()) || target->image() == K::DRAGDROP || target->image() == K::END ||
        isFixedImage(moved->image())) {
        refuse();
        return;
    }
    // 5.
    if (target->key() == moved->key()) {
        endNormally();
        return;
    }
    // 6.
    if (isInSubtree(target, moved)) {
        refuse();
        return;
    }
    // 8. Never into the block's own parts or their branches.
    if (K::isIfKind(moved->image()) || isWhileKind(moved->image())) {
        const bool belowOwnPart = anyOwnPart(moved, [target](const TreeNode* part) {
            return (part->image() == K::ELSIF || part->image() == K::ELS) && isInSubtree(target, part);
        });
        if (isConnectedSibling(moved, target) || belowOwnPart) {
            refuse();
            return;
        }
    }
    // 9. A block dropped behind the row in front of it stays where it was:
    // nothing moved, so nothing is rebuilt and the project is as it was.
    const QString targetKey = target->key();
    const QString movedKey = moved->key();
    m_codeFlow.flattenTree();
    const QString order = m_model.tables().treeGrid.clipText();
    if (!copyGrid(m_model.tables(), tree(), targetKey, movedKey) ||
        m_model.tables().treeGrid.clipText() == order) {
        refuse();
        return;
    }
    // 7. Only a move that took place changes the project.
    m_model.state().isModified = true;
    // The rebuild replaces every node; the one the press named is gone.
    m_mouse.dragSourceNode = nullptr;
    m_codeFlow.rebuildFromGrid();
}

bool BlockDrop::isInSubtree(const TreeNode* target, const TreeNode* moved)
{
    // 1. - 3.
    for (const TreeNode* child = moved->child(); child; child = child->next()) {
        if (child == target || isInSubtree(target, child))
            return true;
    }
    return false;
}

bool BlockDrop::isConnectedSibling(const TreeNode* srcNode, const TreeNode* destNode)
{
    // 1.
    const QString destImage = destNode->image();
    if (destImage != K::ELS && !K::isEndPartKind(destImage) && destImage != K::ELSIF)
        return false;
    // 2.
    if (!K::isIfKind(srcNode->image()) && !isWhileKind(srcNode->image()))
        return false;
    // 3. - 4.
    return anyOwnPart(srcNode,
                      [destNode](const TreeNode* sibling) { return sibling->key() == destNode->key(); });
}

} // namespace ostrel
