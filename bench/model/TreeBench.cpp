// Flatten and rebuild of a 2,000-block code-flow tree, and attribute reads
// over all its blocks, on the real model tables and tree model.
#include "app/editor/CodeFlowTree.h"
#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/NodeCaptions.h"
#include "app/model/TableLayouts.h"
#include "platform/controls/TreeModel.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using platform::TreeNode;
using platform::TreeRelationship;

// Members are initialised in declaration order, and each later one is built from references to
// earlier ones (model from tables and state, captions from model and tree, flow from four of
// them), so reordering these fields would hand out references to objects not yet constructed.
struct Project {
    ostrel::ModelTables tables;
    ostrel::EditorState state;
    ostrel::BlockModel model{tables, state};
    platform::TreeModel tree;
    ostrel::NodeCaptions captions{model, tree};
    ostrel::CodeFlowTree flow{tree, tables, state, captions};
    // Counts calls to drop, not tree nodes: an IF-kind block adds three nodes and a WH-kind block
    // two.
    int blocks = 0;

    Project()
    {
        ostrel::resetTableLayouts(tables);
        model.LoadAttrValues(0);
        model.setAttrValue(0, "UART Baud Rate", "57600");
        flow.initTree();
    }

    // A block placed as the drop handler places it.
    TreeNode* drop(const QString& kind, TreeNode* at, TreeRelationship how)
    {
        // The id is incremented before use, and IF and WH kinds also use up the following number,
        // so an IF given 5 leaves the next block with 7.
        const qint16 n = ++state.nextComponentId;
        const QString key = ostrel::componentKey(n);
        model.addComponentRow(key, key, kind);
        model.LoadAttrValues(n);
        TreeNode* node = tree.add(at, how, key, QString(), kind, kind);
        captions.setToolTip(n);
        ++blocks;
        if (kind.startsWith("IF")) {
            ++state.nextComponentId;
            // ELS follows the IF node as its next sibling and ENDIF follows ELS; both are keyed by
            // the block's number n, e.g. a WHILECNT block instead gets one ENDWHILECNT node after
            // it.
            TreeNode* els = tree.add(node, TreeRelationship::Next, ostrel::elseKey(n), "", "ELS", "ELS");
            tree.add(els, TreeRelationship::Next, ostrel::endPartKey(n), "", "ENDIF", "ENDIF");
        } else if (kind.startsWith("WH")) {
            ++state.nextComponentId;
            tree.add(node, TreeRelationship::Next, ostrel::endPartKey(n), "", "END" + kind, "END" + kind);
        }
        return node;
    }
};

// Ten blocks: plain blocks on the top level, an IF with blocks in both
// branches and a loop nested in its ELSE branch.
void addPattern(Project& p)
{
    // Top-level blocks go in as Previous of the DRAGDROP node; the branches are filled as Child of
    // the IF, of its ELS node and of the loop.
    TreeNode* end = p.tree.find("DRAGDROP");
    for (const char* kind : {"VARIABLE", "VAROPERATOR", "TIMER", "LED"})
        p.drop(kind, end, TreeRelationship::Previous);
    TreeNode* check = p.drop("IFVAR", end, TreeRelationship::Previous);
    p.drop("MOTOR", check, TreeRelationship::Child);
    // The ELS node that drop chained directly after the IF.
    TreeNode* otherwise = check->next();
    p.drop("LCD", otherwise, TreeRelationship::Child);
    TreeNode* loop = p.drop("WHILECNT", otherwise, TreeRelationship::Child);
    p.drop("COUNTER", loop, TreeRelationship::Child);
    p.drop("UART", loop, TreeRelationship::Child);
}

// Returns the middle of the sorted run times, the fifth of 9 runs; runs must be at least 1, since
// the vector is indexed even when empty.
double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Project p;
    const auto build = std::chrono::steady_clock::now();
    // 200 patterns of ten blocks make 2,000 blocks; the build is timed once, not as a median.
    for (int i = 0; i < 200; ++i)
        addPattern(p);
    const double buildMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - build).count();

    const double flattenMs = medianMs(9, [&] { p.flow.flattenTree(); });
    // Read after the flatten runs, so it counts the rows flattenTree left in the tree table.
    const int rows = p.tables.treeGrid.rows();
    const double rebuildMs = medianMs(9, [&] {
        p.flow.flattenTree();
        p.flow.initTree();
        // A failed rebuild aborts the run, so no timing is printed for a broken tree.
        if (!p.flow.buildTreeFromGrid().ok())
            std::abort();
    });

    // Every attribute of every block, as the compiler reads them.
    std::vector<std::pair<qint16, QString>> reads;
    const platform::TextTable& store = p.tables.attrValuesGrid;
    // Row 0 is skipped here and in the printed count; column 0 holds the block key, turned into
    // its number, and column 2 the attribute name.
    for (int r = 1; r < store.rows(); ++r)
        reads.emplace_back(ostrel::blockNumberOfKey(store.text(r, 0)), store.text(r, 2));
    // Summing the value sizes keeps the reads' results in use; main returns sink < 0, which is 0
    // for this non-negative sum.
    qsizetype sink = 0;
    const double readMs = medianMs(5, [&] {
        for (const auto& [n, name] : reads)
            sink += p.model.getAttrValue(n, name).size();
    });

    std::printf("blocks %d, tree nodes %d, tree table rows %d, attribute rows %d\n", p.blocks, p.tree.count(),
                rows, store.rows() - 1);
    std::printf("dropping the blocks:            %8.1f ms\n", buildMs);
    std::printf("flattenTree:                    %8.2f ms\n", flattenMs);
    std::printf("flatten + initTree + rebuild:   %8.1f ms\n", rebuildMs);
    std::printf("getAttrValue, %zu reads:       %8.1f ms (%.2f us a read)\n", reads.size(), readMs,
                readMs * 1000.0 / static_cast<double>(reads.size()));
    return sink < 0;
}
