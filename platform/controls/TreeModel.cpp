/*
 * Keeps a tree of nodes in three structures at once. The nodes' parent, sibling and child pointers
 * form the shape, m_nodes owns the nodes in insertion order, and m_byKey maps non-empty keys to
 * nodes. A hidden root node is the parent of every root-level node, so link and unlink need no
 * special case for the top level. add and remove keep the three in step, and remove renumbers the
 * survivors so item's 1-based index stays dense. Node setters and model changes are reported
 * through nodeChanged or structureChanged.
 */
#include "platform/controls/TreeModel.h"

#include "platform/core/RuntimeError.h"

#include <algorithm>
#include <unordered_set>

namespace platform {

void TreeNode::setText(const QString& text)
{
    // Unchanged text returns with no signal; setImage and setSelectedImage have no such check and
    // signal on every call.
    if (m_text == text)
        return;
    m_text = text;
    emit m_tree->nodeChanged(this);
}

void TreeNode::setImage(const QString& image)
{
    m_image = image;
    emit m_tree->nodeChanged(this);
}

void TreeNode::setSelectedImage(const QString& image)
{
    m_selectedImage = image;
    emit m_tree->nodeChanged(this);
}

void TreeNode::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    // Expanding or collapsing changes which nodes are visible rows, so the whole structure is
    // reported, not just this node.
    emit m_tree->structureChanged();
}

TreeNode* TreeNode::parent() const
{
    // Root-level nodes have the hidden root as parent; mapping it to null lets a walk up through
    // parent() stop at the root level.
    return m_parent == m_tree->m_root.get() ? nullptr : m_parent;
}

TreeNode* TreeNode::firstSibling() const
{
    // Goes through the parent, which is the hidden root for root-level nodes, so it works on every
    // level.
    return m_parent->m_firstChild;
}

TreeNode* TreeNode::lastSibling() const
{
    return m_parent->m_lastChild;
}

TreeModel::TreeModel(QObject* parent) : QObject(parent), m_root(std::make_unique<TreeNode>())
{
    m_root->m_tree = this;
}

TreeModel::~TreeModel() = default;

// Puts node among parent's children directly before `before`, or at the end when before is null.
// With children A, C and before = C, B gets prev A and next C, A's next and C's prev become B, and
// the count goes from 2 to 3. node must be unlinked and before a child of parent.
void TreeModel::link(TreeNode* node, TreeNode* parent, TreeNode* before)
{
    node->m_parent = parent;
    node->m_next = before;
    node->m_prev = before ? before->m_prev : parent->m_lastChild;
    if (node->m_prev)
        node->m_prev->m_next = node;
    else
        parent->m_firstChild = node;
    if (before)
        before->m_prev = node;
    else
        parent->m_lastChild = node;
    ++parent->m_childCount;
}

// The node's own children stay attached to it; only its place among its siblings is cut out, with
// the parent's first or last pointer patched at either end.
void TreeModel::unlink(TreeNode* node)
{
    TreeNode* parent = node->m_parent;
    if (node->m_prev)
        node->m_prev->m_next = node->m_next;
    else
        parent->m_firstChild = node->m_next;
    if (node->m_next)
        node->m_next->m_prev = node->m_prev;
    else
        parent->m_lastChild = node->m_prev;
    --parent->m_childCount;
    node->m_prev = node->m_next = nullptr;
    node->m_parent = nullptr;
}

TreeNode* TreeModel::add(TreeNode* relative, TreeRelationship relationship, const QString& key,
                         const QString& text, const QString& image, const QString& selectedImage)
{
    // A node from another model is refused before anything changes.
    if (relative && relative->m_tree != this)
        throw RuntimeError(kElementNotFound, QStringLiteral("Element not found"));
    // Without a relative only Last has a meaning (the root level); Next, Previous and Child all
    // need one.
    if (!relative && relationship != TreeRelationship::Last)
        throw RuntimeError(kInvalidRelationship, QStringLiteral("Invalid relationship"));
    auto owned = std::make_unique<TreeNode>();
    TreeNode* node = owned.get();
    // One hash look-up both refuses a key in use and makes the key's slot,
    // which is filled once the node is linked.
    TreeNode** slot = nullptr;
    if (!key.isEmpty()) {
        const qsizetype keys = m_byKey.size();
        slot = &m_byKey[key];
        // operator[] inserts a null entry for a new key, so an unchanged size means the key was
        // already there.
        if (m_byKey.size() == keys)
            throw RuntimeError(kKeyNotUnique, QStringLiteral("Key is not unique in collection"));
    }
    node->m_tree = this;
    node->m_key = key;
    node->m_text = text;
    node->m_image = image;
    node->m_selectedImage = selectedImage;
    // m_index is 0-based and the node is pushed onto m_nodes below, so the count before the push
    // is its position; the first node gets 0, shown by index() as 1.
    node->m_index = count();

    switch (relationship) {
    case TreeRelationship::Last:
        // With a relative, Last goes at the end of the relative's own level, not among its
        // children.
        link(node, relative ? relative->m_parent : m_root.get(), nullptr);
        break;
    case TreeRelationship::Next:
        // A relative with no next sibling gives a null before, which link treats as appending.
        link(node, relative->m_parent, relative->m_next);
        break;
    case TreeRelationship::Previous:
        link(node, relative->m_parent, relative);
        break;
    case TreeRelationship::Child:
        link(node, relative, nullptr);
        break;
    }

    m_nodes.push_back(std::move(owned));
    if (slot)
        *slot = node;
    emit structureChanged();
    return node;
}

void TreeModel::collect(TreeNode* node, std::vector<TreeNode*>& out) const
{
    out.push_back(node);
    for (TreeNode* c = node->m_firstChild; c; c = c->m_next)
        collect(c, out);
}

void TreeModel::renumber()
{
    for (size_t i = 0; i < m_nodes.size(); ++i)
        m_nodes[i]->m_index = static_cast<int>(i);
}

void TreeModel::remove(TreeNode* node)
{
    if (!node || node->m_tree != this || node == m_root.get())
        throw RuntimeError(kElementNotFound, QStringLiteral("Element not found"));
    std::vector<TreeNode*> doomed;
    collect(node, doomed);
    // Unlinking the top node is enough: the descendants keep their links among themselves and are
    // freed together below.
    unlink(node);
    std::unordered_set<TreeNode*> set(doomed.begin(), doomed.end());
    for (TreeNode* n : doomed) {
        if (!n->m_key.isEmpty())
            m_byKey.remove(n->m_key);
    }
    // The drop highlight and the selection are cleared when they lie in the removed subtree, so
    // neither keeps a freed node.
    if (set.count(m_dropHighlight))
        m_dropHighlight = nullptr;
    if (set.count(m_selected))
        m_selected = nullptr;
    // Destroying the unique_ptrs frees the nodes; the survivors keep their order.
    std::erase_if(m_nodes, [&](const std::unique_ptr<TreeNode>& n) { return set.count(n.get()) != 0; });
    // Survivors shift down: removing index 2 of 4 nodes turns the old 3 and 4 into 2 and 3.
    renumber();
    emit structureChanged();
}

void TreeModel::clear()
{
    m_dropHighlight = nullptr;
    m_selected = nullptr;
    m_byKey.clear();
    // The root is not in m_nodes, so its child pointers are reset by hand before the nodes are
    // freed.
    m_root->m_firstChild = m_root->m_lastChild = nullptr;
    m_root->m_childCount = 0;
    m_nodes.clear();
    // cleared comes first so listeners drop the node pointers they hold before structureChanged.
    emit cleared();
    emit structureChanged();
}

TreeNode* TreeModel::item(int index) const
{
    // Valid indexes are 1 to count(); 0 and any index in an empty tree raise.
    if (index < 1 || index > count())
        throw RuntimeError(kIndexOutOfBounds, QStringLiteral("Index out of bounds"));
    return m_nodes[static_cast<size_t>(index - 1)].get();
}

TreeNode* TreeModel::find(const QString& key) const
{
    // An unknown key gives null; add never stores an empty key, so an empty key gives null too.
    return m_byKey.value(key, nullptr);
}

TreeNode* TreeModel::itemByKey(const QString& key) const
{
    TreeNode* node = find(key);
    if (!node)
        throw RuntimeError(kElementNotFound, QStringLiteral("Element not found"));
    return node;
}

void TreeModel::setDropHighlight(TreeNode* node)
{
    if (m_dropHighlight == node)
        return;
    m_dropHighlight = node;
    // Only the new node, possibly null, is named; the node that lost the highlight is not.
    emit nodeChanged(node);
}

void TreeModel::setSelectedItem(TreeNode* node)
{
    if (m_selected == node)
        return;
    m_selected = node;
    emit nodeChanged(node);
}

void TreeModel::setSettings(const TreeViewSettings& settings)
{
    m_settings = settings;
    emit structureChanged();
}

std::vector<TreeNode*> TreeModel::preOrder(bool visibleOnly) const
{
    std::vector<TreeNode*> out;
    out.reserve(m_nodes.size());
    // Iterative walk: deep programs must not exhaust the call stack.
    std::vector<TreeNode*> stack;
    // Siblings are pushed last to first so the first comes off the stack first; the children at
    // the loop below are pushed the same way.
    for (TreeNode* r = m_root->m_lastChild; r; r = r->m_prev)
        stack.push_back(r);
    while (!stack.empty()) {
        TreeNode* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        // A collapsed node is listed, but its children are not pushed.
        if (visibleOnly && !n->m_expanded)
            continue;
        for (TreeNode* c = n->m_lastChild; c; c = c->m_prev)
            stack.push_back(c);
    }
    return out;
}

} // namespace platform
