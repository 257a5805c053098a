/*
 * Checks the tree model behind the tree view. Nodes are placed relative to another node, or as
 * roots when the relative is null. They are found by key, numbered by insertion index and removed
 * with everything below them. Bad requests are refused with a numbered RuntimeError. The two
 * helpers flatten the tree to its keys and turn a thrown RuntimeError into its number, so a test
 * can compare a whole ordering or an error code in one expectation. Each test builds its own
 * model, so the tests share no state.
 */
#include "platform/controls/TreeModel.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

#include <functional>

using platform::RuntimeError;
using platform::TreeModel;
using platform::TreeNode;
using platform::TreeRelationship;

namespace {

// preOrder(false) walks collapsed branches too: it lists parents before their children and
// siblings left to right. The one list therefore captures both nesting and sibling order.
QStringList keysInOrder(const TreeModel& tree)
{
    QStringList out;
    for (TreeNode* n : tree.preOrder(false))
        out << n->key();
    return out;
}

// Returns 0 when f completes, so an expectation against an error constant also fails when nothing
// was thrown. Exceptions other than RuntimeError are not caught and fail the test.
int errorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(TreeModel, AddsRelativeToANode)
{
    TreeModel tree;
    // A null relative with Last appends a root, so a and c become the first two top-level nodes.
    TreeNode* a = tree.add(nullptr, TreeRelationship::Last, "a", "A", "img");
    TreeNode* c = tree.add(nullptr, TreeRelationship::Last, "c", "C", "img");
    // Previous and Next insert beside c among the roots, which gives the root order a, b, c, d.
    tree.add(c, TreeRelationship::Previous, "b", "B", "img");
    tree.add(c, TreeRelationship::Next, "d", "D", "img");
    // A second Child on the same node goes after the first, so a's children read a1 then a2.
    tree.add(a, TreeRelationship::Child, "a1", "", "img");
    tree.add(a, TreeRelationship::Child, "a2", "", "img");
    // Next on a1 puts a1b between a1 and a2. Last on a2 appends a3 at the end of a2's sibling
    // list, not under a2.
    tree.add(tree.find("a1"), TreeRelationship::Next, "a1b", "", "img");
    tree.add(tree.find("a2"), TreeRelationship::Last, "a3", "", "img");
    EXPECT_EQ(keysInOrder(tree), QStringList({"a", "a1", "a1b", "a2", "a3", "b", "c", "d"}));

    TreeNode* a2 = tree.find("a2");
    EXPECT_EQ(a2->parent(), a);
    // children() counts only direct children: a1, a1b, a2 and a3.
    EXPECT_EQ(a->children(), 4);
    EXPECT_EQ(a->child()->key(), "a1");
    EXPECT_EQ(a2->previous()->key(), "a1b");
    EXPECT_EQ(a2->next()->key(), "a3");
    EXPECT_EQ(a2->lastSibling()->key(), "a3");
    EXPECT_EQ(a2->firstSibling()->key(), "a1");
    // Roots have no parent but still form a sibling chain, so c's lastSibling reaches d.
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_EQ(c->lastSibling()->key(), "d");
    EXPECT_EQ(tree.firstRoot(), a);
    EXPECT_EQ(c->text(), "C");
}

TEST(TreeModel, IndexesFollowInsertionOrderAndCloseUpOnRemoval)
{
    TreeModel tree;
    TreeNode* a = tree.add(nullptr, TreeRelationship::Last, "a", "", "");
    TreeNode* b = tree.add(a, TreeRelationship::Previous, "b", "", "");
    tree.add(a, TreeRelationship::Child, "a1", "", "");
    tree.add(tree.find("a1"), TreeRelationship::Child, "a11", "", "");
    TreeNode* z = tree.add(nullptr, TreeRelationship::Last, "z", "", "");
    // Indexes count insertions, not display position: a is 1, b 2, a1 3, a11 4 and z 5, although b
    // is shown before a.
    EXPECT_EQ(b->index(), 2); // inserted second, shown first
    EXPECT_EQ(z->index(), 5);

    tree.setDropHighlight(tree.find("a11"));
    // Removing a also takes a1 and a11, leaving b and z. Their indexes close up to 1 and 2 and
    // keep insertion order.
    tree.remove(a); // with everything below it
    EXPECT_EQ(tree.count(), 2);
    EXPECT_EQ(b->index(), 1);
    EXPECT_EQ(z->index(), 2);
    EXPECT_EQ(tree.item(2), z);
    EXPECT_EQ(tree.find("a11"), nullptr);
    // The drop highlight pointed at a removed descendant, so the removal must clear it rather than
    // leave it pointing at a deleted node.
    EXPECT_EQ(tree.dropHighlight(), nullptr);
    // Removed keys may be used again.
    tree.add(nullptr, TreeRelationship::Last, "a1", "", "");
}

TEST(TreeModel, RefusesDuplicateKeysBadIndexesAndMissingNodes)
{
    TreeModel tree;
    TreeNode* a = tree.add(nullptr, TreeRelationship::Last, "a", "", "");
    // The duplicate is refused even as a sibling of the node holding the key. The count staying at
    // 1 shows nothing was half inserted.
    EXPECT_EQ(errorOf([&] { tree.add(a, TreeRelationship::Next, "a", "", ""); }), TreeModel::kKeyNotUnique);
    EXPECT_EQ(tree.count(), 1);
    // item() is 1-based: both 0 and count() + 1 are out of bounds.
    EXPECT_EQ(errorOf([&] { tree.item(0); }), TreeModel::kIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { tree.item(2); }), TreeModel::kIndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { tree.itemByKey("x"); }), TreeModel::kElementNotFound);
    // Child with a null relative is refused because there is no parent to place the node under.
    EXPECT_EQ(errorOf([&] { tree.add(nullptr, TreeRelationship::Child, "b", "", ""); }),
              TreeModel::kInvalidRelationship);
    // Nodes without a key may repeat.
    tree.add(nullptr, TreeRelationship::Last, "", "", "");
    tree.add(nullptr, TreeRelationship::Last, "", "", "");
    EXPECT_EQ(tree.count(), 3);
}

// A refused add leaves every key where it was and takes none for itself.
TEST(TreeModel, ARefusedAddLeavesTheKeysAsTheyWere)
{
    TreeModel tree;
    TreeModel other;
    TreeNode* a = tree.add(nullptr, TreeRelationship::Last, "a", "first", "");
    TreeNode* stranger = other.add(nullptr, TreeRelationship::Last, "s", "", "");
    // Each case pairs a failing add with the error it must raise. The loop then checks that a, its
    // text and its children are untouched and that neither b nor c was taken.
    struct Case {
        const char* what;
        std::function<void()> add;
        int error;
    };
    const Case cases[] = {
        {"key in use", [&] { tree.add(a, TreeRelationship::Child, "a", "second", ""); }, TreeModel::kKeyNotUnique},
        {"no relative", [&] { tree.add(nullptr, TreeRelationship::Child, "b", "", ""); },
         TreeModel::kInvalidRelationship},
        {"another tree's node", [&] { tree.add(stranger, TreeRelationship::Next, "c", "", ""); },
         TreeModel::kElementNotFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(errorOf(c.add), c.error);
        EXPECT_EQ(tree.count(), 1);
        EXPECT_EQ(tree.find("a"), a);
        EXPECT_EQ(a->text(), "first");
        EXPECT_EQ(a->child(), nullptr);
        EXPECT_EQ(tree.find("b"), nullptr);
        EXPECT_EQ(tree.find("c"), nullptr);
    }
    // After the refusals b and c are accepted, which shows the failed adds reserved neither key.
    TreeNode* b = tree.add(a, TreeRelationship::Child, "b", "", "");
    EXPECT_EQ(tree.find("b"), b);
    TreeNode* c = tree.add(b, TreeRelationship::Next, "c", "", "");
    EXPECT_EQ(tree.find("c"), c);
}

// preOrder(true) yields only visible nodes. a1 is hidden until a is expanded, so a newly added
// node starts collapsed.
TEST(TreeModel, VisiblePreOrderSkipsCollapsedBranches)
{
    TreeModel tree;
    TreeNode* a = tree.add(nullptr, TreeRelationship::Last, "a", "", "");
    tree.add(a, TreeRelationship::Child, "a1", "", "");
    tree.add(nullptr, TreeRelationship::Last, "b", "", "");
    EXPECT_EQ(tree.preOrder(true).size(), 2u);
    a->setExpanded(true);
    EXPECT_EQ(tree.preOrder(true).size(), 3u);
    // clear() resets both the count and the root link.
    tree.clear();
    EXPECT_EQ(tree.count(), 0);
    EXPECT_EQ(tree.firstRoot(), nullptr);
}
