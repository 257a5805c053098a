#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace platform {

class TreeModel;

// One node of a tree view. Nodes are owned by their TreeModel; a pointer
// stays valid until the node (or an ancestor) is removed or the tree is
// cleared.
class TreeNode {
public:
    QString key() const { return m_key; }
    QString text() const { return m_text; }
    void setText(const QString& text);
    // Image keys into the view's image list.
    QString image() const { return m_image; }
    void setImage(const QString& image);
    QString selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QString& image);

    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);

    // 1-based position in the tree's node collection: insertion order,
    // compacted when nodes are removed.
    int index() const { return m_index + 1; }

    int children() const { return m_childCount; }
    TreeNode* child() const { return m_firstChild; } // first child or null
    TreeNode* lastChild() const { return m_lastChild; }
    TreeNode* parent() const; // null on the root level
    TreeNode* previous() const { return m_prev; }
    TreeNode* next() const { return m_next; }
    TreeNode* firstSibling() const;
    TreeNode* lastSibling() const;

    TreeModel* tree() const { return m_tree; }

private:
    friend class TreeModel;
    TreeModel* m_tree = nullptr;
    QString m_key, m_text, m_image, m_selectedImage;
    bool m_expanded = false;
    int m_index = 0;
    int m_childCount = 0;
    TreeNode* m_parent = nullptr; // the hidden root for root-level nodes
    TreeNode* m_prev = nullptr;
    TreeNode* m_next = nullptr;
    TreeNode* m_firstChild = nullptr;
    TreeNode* m_lastChild = nullptr;
};

// Where a new node goes relative to an existing one.
enum class TreeRelationship {
    Last,     // last node on the relative's level (the root level without a relative)
    Next,     // directly after the relative, as its sibling
    Previous, // directly before the relative, as its sibling
    Child,    // last child of the relative
};

// Presentation settings of a tree view, kept with the data so that the code
// that sets them up can run without a window.
struct TreeViewSettings {
    bool linesAndButtons = true; // tree lines with plus/minus buttons
    bool pictures = true;
    bool rootLines = true;       // lines at the root level
    int indentation = 19;        // pixels per level
    bool hideSelection = true;   // false: selection stays visible without focus
    bool hotTracking = false;
};

// The data of a tree view: nodes with keys, texts, images and an expanded
// flag, found by key or by index. Errors are raised as RuntimeError with
// the numbers below, so callers can tell a duplicate key from a bad index.
class TreeModel : public QObject {
    Q_OBJECT
public:
    static constexpr int kIndexOutOfBounds = 35600;
    static constexpr int kElementNotFound = 35601;
    static constexpr int kKeyNotUnique = 35602;
    static constexpr int kInvalidRelationship = 35603;

    explicit TreeModel(QObject* parent = nullptr);
    ~TreeModel() override;

    // Adds a node. `relative` may be null only for Last (root level). An
    // empty key means a node without a key; a key already in the tree raises
    // kKeyNotUnique and adds nothing.
    TreeNode* add(TreeNode* relative, TreeRelationship relationship, const QString& key,
                  const QString& text, const QString& image, const QString& selectedImage = {});

    // Removes the node and everything below it.
    void remove(TreeNode* node);
    void clear();

    int count() const { return static_cast<int>(m_nodes.size()); }
    // Node by 1-based index; raises kIndexOutOfBounds.
    TreeNode* item(int index) const;
    // Node by key, null when the tree has none.
    TreeNode* find(const QString& key) const;
    // Node by key; raises kElementNotFound when the tree has none.
    TreeNode* itemByKey(const QString& key) const;
    // First node on the root level, null in an empty tree.
    TreeNode* firstRoot() const { return m_root->m_firstChild; }

    // The node drawn as the target of a drag, or null.
    TreeNode* dropHighlight() const { return m_dropHighlight; }
    void setDropHighlight(TreeNode* node);

    TreeNode* selectedItem() const { return m_selected; }
    void setSelectedItem(TreeNode* node);

    TreeViewSettings settings() const { return m_settings; }
    void setSettings(const TreeViewSettings& settings);

    // Nodes in pre-order: each node before its children, skipping the
    // children of collapsed nodes when `visibleOnly`.
    std::vector<TreeNode*> preOrder(bool visibleOnly) const;

signals:
    // Nodes were added, removed or moved.
    void structureChanged();
    // Every node was removed: pointers to nodes held elsewhere are void.
    void cleared();
    // A node's text, images or expanded flag changed, or the highlights.
    void nodeChanged(platform::TreeNode* node);

private:
    friend class TreeNode;
    void link(TreeNode* node, TreeNode* parent, TreeNode* before);
    void unlink(TreeNode* node);
    void collect(TreeNode* node, std::vector<TreeNode*>& out) const;
    void renumber();

    std::unique_ptr<TreeNode> m_root;             // hidden parent of the root level
    std::vector<std::unique_ptr<TreeNode>> m_nodes; // insertion order
    QHash<QString, TreeNode*> m_byKey;
    TreeNode* m_dropHighlight = nullptr;
    TreeNode* m_selected = nullptr;
    TreeViewSettings m_settings;
};

} // namespace platform
