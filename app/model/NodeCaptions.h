#pragma once

#include <QString>

#include <functional>

namespace platform {
class TreeModel;
class TreeNode;
} // namespace platform

namespace ostrel {

class BlockModel;

// The captions (node texts) of the code-flow tree: a one-line summary of a
// block built from its stored attribute values, and fixed words for ELSE
// parts and end parts. Captions are never stored; they are computed again
// whenever a node is made, an attribute is committed or the tree is rebuilt.
class NodeCaptions {
public:
    NodeCaptions(const BlockModel& model, platform::TreeModel& tree);

    // Caption of block n from its kind and stored values ("" for kinds
    // without one and for keys without a block-table row).
    QString blockCaption(qint16 n) const;
    // Caption of an ELSE part or end part by its image; "" for other images.
    static QString partCaption(const QString& image);

    // Sets the text of block n's node; nothing when the tree has no such node.
    void setToolTip(qint16 n);
    // The same for a block's node that the caller holds, whose key is the
    // block's key as the program writes it: the node is not looked up again.
    void setBlockNodeCaption(platform::TreeNode* node);
    // Sets a held ELSE part's or end part's node to the caption of its
    // image, as setToolTip4Other does: nothing for a node without a key,
    // which no look-up finds.
    void setPartNodeCaption(platform::TreeNode* node);
    // Sets the text of the node `key` to the part caption of `Image`; nothing
    // when the tree has no such node.
    void setToolTip4Other(const QString& key, const QString& Image);
    // Refreshes every node's caption in the order of the node collection;
    // the drop placeholder keeps its text.
    void setToolTip4All();
    // The same, passing over the nodes for which `isCurrent` answers true:
    // a caller that has just captioned them from the same values spares
    // working their captions out twice.
    void setToolTip4All(const std::function<bool(const platform::TreeNode*)>& isCurrent);

private:
    QString captionOfKey(const QString& key) const;

    const BlockModel& m_model;
    platform::TreeModel& m_tree;
};

} // namespace ostrel
