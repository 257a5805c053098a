/*
 * Handles the code-flow tree's presses, node clicks and the pop-up Delete on the shared TreeModel,
 * BlockModel tables and TreeMouseState. A right press stores the index of the menu's node, and
 * Delete later reads it back. Deleting an IF or WHILE node also removes its sibling parts up to
 * its end part.
 */
#include "app/editor/NodeSelection.h"

#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/ComponentType.h"
#include "platform/controls/TreeModel.h"
#include "platform/services/Services.h"

namespace ostrel {

namespace {

bool isEndPart(const QString& image)
{
    return image == ComponentType::ENDIF || image == ComponentType::ENDWHILE1 || image == ComponentType::ENDWHILECNT;
}

// The end part that closes an IF or WHILE node, empty for any other node.
QString endPartOf(const QString& image)
{
    if (ComponentType::isIfKind(image))
        return ComponentType::ENDIF;
    if (image == ComponentType::WHILECNT)
        return ComponentType::ENDWHILECNT;
    if (image == ComponentType::WHILE1)
        return ComponentType::ENDWHILE1;
    return {};
}

// True when node is subtree itself or lies anywhere below it, which it finds by walking up the
// parent chain.
bool isInside(const platform::TreeNode* node, const platform::TreeNode* subtree)
{
    for (const platform::TreeNode* n = node; n; n = n->parent())
        if (n == subtree)
            return true;
    return false;
}

} // namespace

NodeSelection::NodeSelection(BlockModel& model, platform::TreeModel& tree, TreeMouseState& mouse)
    : m_model(model), m_tree(tree), m_mouse(mouse)
{
}

bool NodeSelection::isBlockNode(const platform::TreeNode* node)
{
    return isBlockNode(node->key(), node->image());
}

bool NodeSelection::isBlockNode(const QString& key, const QString& image)
{
    // The placeholder is recognised by its key, and ELSE and end parts by their image.
    return key != ComponentType::DRAGDROP && image != ComponentType::ELS && !isEndPart(image);
}

void NodeSelection::selectStart(BlockModel& model, platform::TreeModel& tree)
{
    // Needs a non-empty tree, because the first root is dereferenced without a check.
    platform::TreeNode* start = tree.firstRoot();
    tree.setSelectedItem(start);
    model.showBlock(blockNumberOfKey(start->key()));
}

bool NodeSelection::oTree_MouseDown(int button, platform::TreeNode* hit)
{
    // The placeholder and the keys componentKey(1) and componentKey(0) get no menu. Returning here
    // also skips the drag record for a right press.
    if (hit && button == 2 && hit->key() != ComponentType::DRAGDROP && hit->key() != componentKey(1) &&
        hit->key() != componentKey(0)) {
        m_mouse.popupNodeIndex = static_cast<qint16>(hit->index());
        return true;
    }
    if (m_model.state().dragEnabled) {
        m_mouse.mouseDownPoint = platform::cursorPos();
        if (button == 1)
            m_mouse.dragSourceNode = hit;
    }
    return false;
}

void NodeSelection::oTree_NodeClick(platform::TreeNode* node)
{
    m_mouse.paletteDrag = false;
    platform::TextTable& props = m_model.tables().propGrid;
    props.setText(PropRow::Id, 1, node->key());
    props.setText(PropRow::Name, 1, m_model.getCompName(node->key()));
    if (isBlockNode(node)) {
        props.setText(PropRow::Type, 1, m_model.getCompType(node->key()));
        m_model.LoadAttributes(blockNumberOfKey(node->key()));
    } else {
        m_model.tables().attributeGrid.setRows(1);
    }
}

platform::TreeNode* NodeSelection::collapsedOverHighlight() const
{
    const platform::TreeNode* highlighted = m_tree.selectedItem();
    if (!highlighted)
        return nullptr;
    platform::TreeNode* outermost = nullptr;
    // The loop does not stop at the first collapsed ancestor. For a node in a collapsed WHILE
    // inside a collapsed IF, it ends with the IF.
    for (platform::TreeNode* n = highlighted->parent(); n; n = n->parent())
        if (!n->expanded())
            outermost = n;
    return outermost;
}

void NodeSelection::removeNode(platform::TreeNode* node)
{
    // Cleared before the removal so that the stored drag source never points at a deleted node.
    if (m_mouse.dragSourceNode && isInside(m_mouse.dragSourceNode, node))
        m_mouse.dragSourceNode = nullptr;
    m_tree.remove(node);
}

void NodeSelection::mnuDelete_Click()
{
    platform::TreeNode* k = m_tree.item(m_mouse.popupNodeIndex);
    const QString endPart = endPartOf(k->image());
    if (!endPart.isEmpty()) {
        // Only siblings are searched, and nested blocks are children of a branch. For IF, ELSE,
        // ENDIF, the ELSE goes with its branch, then the ENDIF, then the IF.
        platform::TreeNode* end = k->next();
        while (end && end->image() != endPart)
            end = end->next();
        // Without its end part the block's extent is unknown: its siblings
        // stay, rather than everything up to the END root going with it.
        if (end) {
            while (k->next() != end)
                removeNode(k->next());
            removeNode(end);
        }
    }
    // An end part chosen from the menu stays in place.
    if (!isEndPart(k->image())) {
        removeNode(k);
        // The view shows START now; the highlight and the selection record
        // go with it.
        selectStart(m_model, m_tree);
    }
    m_model.state().isModified = true;
}

} // namespace ostrel
