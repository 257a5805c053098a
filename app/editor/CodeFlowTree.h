#pragma once

#include "app/loader/ProgramTree.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace platform {
class TextTable;
class TreeModel;
class TreeNode;
} // namespace platform

namespace ostrel {

struct ModelTables;
struct EditorState;
class NodeCaptions;

// Why a rebuild refused its tree table, and where.
struct RebuildResult {
    enum class Problem {
        None,
        WrongColumnCount,  // the table does not have its four columns
        DuplicateKey,      // a key occurs twice, or is a root's key
        BadBlockKey,       // a block row whose key carries no block number
        MissingEndPart,    // an IF or WHILE block is never closed
        MisplacedRoot,     // START, the placeholder or END is not in its row
        MissingBlock,      // a block the block table has no row for
        WrongBlockKind,    // a block of another kind than its block-table row
        MisplacedPart,     // an ELSIF, ELSE or end part outside the block it belongs to
    };
    Problem problem = Problem::None;
    int row = 0;   // the offending row of the tree table (0 when none)
    QString key;   // its key

    bool ok() const { return problem == Problem::None; }
    // A sentence the caller can show or report.
    QString message() const;
};

// The code-flow tree `oTree` and its tree table `treeGrid`: the three roots
// every project starts with, flattening the tree into the table in program
// order, and rebuilding the tree from the table.
//
// Shape: the root level holds START, the program's top-level nodes, the drop
// placeholder and the END root. An IF block is its IF node, its ELSIF nodes,
// its ELSE part and its end part as siblings, the branches their children; a
// WHILE block its WHILE node (body as children) and its end part.
class CodeFlowTree : public ProgramTree {
public:
    CodeFlowTree(platform::TreeModel& tree, ModelTables& tables, EditorState& state, NodeCaptions& captions);

    platform::TreeModel& tree() { return m_tree; }
    // The start root that initTree last created.
    platform::TreeNode* startNode() const { return m_startNode; }

    // Clears the tree and adds START, the placeholder and END; sets
    // nextComponentId to 1.
    void initTree();

    // Rewrites treeGrid from the tree; sets uartUsed / lcdUsed when the tree
    // holds a UART / LCD block (never clears them).
    void flattenTree() override;
    // Appends the rows of `objNode`, its following siblings and all their
    // descendants, in program order.
    void TraverseTree(platform::TreeNode* objNode);
    // The key of the block that the end part `objNodeKey` closes: the first
    // previous sibling whose image begins with "IF" (endType "IF") or equals
    // endType ("WHILE1", "WHILECNT"); "" when none.
    QString setEndPartStart(const QString& objNodeKey, const QString& endType) const;

    // Rebuilds the program part of the tree from treeGrid after initTree,
    // recounts nextComponentId and refreshes every caption. A malformed
    // table is refused as a whole: the tree keeps only its roots,
    // nextComponentId is unchanged, and the result says why.
    RebuildResult buildTreeFromGrid();
    // The same for a table that checkTreeTable has just passed, without
    // checking it again: Open checks the file's table before it touches the
    // project, then builds from the same text.
    void buildTreeFromCheckedGrid();
    // initTree and buildTreeFromGrid for a table flattened from this tree
    // (a zoom step, a move): the node the tree highlighted is highlighted
    // again, as the attribute view still shows its block.
    RebuildResult rebuildFromGrid();
    // What buildTreeFromGrid would answer for `treeGrid` without building
    // anything: a table that passes this check is always built in full.
    static RebuildResult checkTreeTable(const platform::TextTable& treeGrid);
    // What a tree table read from a file must hold besides: START, the
    // placeholder and END in the rows the rebuild passes over, and for every
    // block row, START and END included, a block-table row of the same kind
    // (FINISH for END), the first row of its key as the compiler finds it. A
    // table the program flattens always passes; one that fails would show
    // blocks that the rebuild drops or the compiler does not see as shown.
    static RebuildResult checkTreeTableAgainstBlocks(const platform::TextTable& treeGrid,
                                                     const platform::TextTable& componentGrid);
    // What a tree table read from a file must hold besides: every ELSIF and
    // ELSE part in an open IF block before that block's ELSE part, and every
    // end part closing the innermost open block of its own family. The
    // rebuild would place any of them somewhere, and the robot halts at a
    // part that no block of its own leads to.
    static RebuildResult checkBlockParts(const platform::TextTable& treeGrid);

    void expandAll();
    void collapseAll();

private:

    platform::TreeModel& m_tree;
    ModelTables& m_tables;
    EditorState& m_state;
    NodeCaptions& m_captions;
    platform::TreeNode* m_startNode = nullptr;
    // Open IF and WHILE nodes during a rebuild, innermost last; grows as
    // deep as the program nests.
    std::vector<platform::TreeNode*> m_nodeStack;
};

} // namespace ostrel
