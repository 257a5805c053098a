// The editor's work on large programs, on the real model tables, tree and
// project files: dropping blocks one by one, flatten and rebuild of the tree,
// and Save and Open of the project. Prints `name value unit` lines, medians
// of several runs, with a growth series at 250, 500, 1,000 and 2,000 blocks.
// The machine is shared, so the medians take enough runs to ride out the
// other work on it.
#include "app/editor/CodeFlowTree.h"
#include "app/editor/EndOfRunTimer.h"
#include "app/editor/ProjectFiles.h"
#include "app/editor/ProjectReset.h"
#include "app/editor/Settings.h"
#include "app/editor/clsCRC.h"
#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/NodeCaptions.h"
#include "bench/BenchTiming.h"
#include "platform/controls/TreeModel.h"
#include "tests/support/FakeMainSurface.h"
#include "tests/support/FakeServices.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using platform::TreeNode;
using platform::TreeRelationship;

struct Project {
    ostrel::ModelTables tables;
    ostrel::EditorState state;
    ostrel::BlockModel model{tables, state};
    platform::TreeModel tree;
    ostrel::NodeCaptions captions{model, tree};
    ostrel::CodeFlowTree flow{tree, tables, state, captions};
    ostrel::testing::FakeMainSurface surface;
    ostrel::DragTimers dragTimers;
    ostrel::ProjectReset reset{model, flow, surface, dragTimers};
    ostrel::EndOfRunTimer endOfRunTimer{surface};
    ostrel::clsCRC projectCrc;
    ostrel::Settings settings;
    ostrel::ProjectFiles files{model, flow, reset, surface, endOfRunTimer, projectCrc, settings};

    Project() { reset.refreshAll(); }

    // A block placed as the drop handler places a palette drop.
    TreeNode* drop(const QString& kind, TreeNode* at, TreeRelationship how)
    {
        const qint16 n = ++state.nextComponentId;
        const QString key = ostrel::componentKey(n);
        TreeNode* node = tree.add(at, how, key, QString(), kind, kind);
        model.addComponentRow(key, key, kind);
        model.LoadAttrValues(n);
        captions.setToolTip(n);
        if (kind.startsWith("IF")) {
            ++state.nextComponentId;
            TreeNode* els = tree.add(node, TreeRelationship::Next, ostrel::elseKey(n), "", "ELS", "ELS");
            captions.setToolTip4Other(els->key(), els->image());
            TreeNode* end = tree.add(els, TreeRelationship::Next, ostrel::endPartKey(n), "", "ENDIF", "ENDIF");
            captions.setToolTip4Other(end->key(), end->image());
        } else if (kind.startsWith("WH")) {
            ++state.nextComponentId;
            TreeNode* end =
                tree.add(node, TreeRelationship::Next, ostrel::endPartKey(n), "", "END" + kind, "END" + kind);
            captions.setToolTip4Other(end->key(), end->image());
        }
        return node;
    }

    // Ten blocks: plain blocks on the top level, an IF with blocks in both
    // branches and a loop nested in its ELSE branch.
    void addPattern()
    {
        TreeNode* end = tree.find("DRAGDROP");
        for (const char* kind : {"VARIABLE", "VAROPERATOR", "TIMER", "LED"})
            drop(kind, end, TreeRelationship::Previous);
        TreeNode* check = drop("IFVAR", end, TreeRelationship::Previous);
        drop("MOTOR", check, TreeRelationship::Child);
        TreeNode* otherwise = check->next();
        drop("LCD", otherwise, TreeRelationship::Child);
        TreeNode* loop = drop("WHILECNT", otherwise, TreeRelationship::Child);
        drop("COUNTER", loop, TreeRelationship::Child);
        drop("UART", loop, TreeRelationship::Child);
    }

    void addBlocks(int blocks)
    {
        for (int i = 0; i < blocks / 10; ++i)
            addPattern();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::FakeServices services;
    using bench::medianMs;
    using bench::printFigure;
    // An argument picks the figures whose names begin with it, so that one
    // of them can be profiled on its own.
    const std::string only = argc > 1 ? argv[1] : "";
    auto wanted = [&](const std::string& name) { return name.compare(0, only.size(), only) == 0; };

    const std::vector<int> sizes = bench::sized<std::vector<int>>({250, 500, 1000, 2000}, {20});
    for (int blocks : sizes) {
        if (!wanted("drop_" + std::to_string(blocks) + "_ms"))
            continue;
        const double dropMs = medianMs(9, [&](bench::Stopwatch& watch) {
            Project p;
            watch.start();
            p.addBlocks(blocks);
            watch.stop();
        });
        printFigure("drop_" + std::to_string(blocks) + "_ms", dropMs, "ms");
    }
    for (int blocks : sizes) {
        if (!wanted("flatten_rebuild_" + std::to_string(blocks) + "_ms"))
            continue;
        Project p;
        p.addBlocks(blocks);
        const double ms = medianMs(15, [&](bench::Stopwatch& watch) {
            watch.start();
            p.flow.flattenTree();
            p.flow.initTree();
            if (!p.flow.buildTreeFromGrid().ok())
                std::abort();
            watch.stop();
        });
        printFigure("flatten_rebuild_" + std::to_string(blocks) + "_ms", ms, "ms");
    }

    if (!wanted("save_1000_ms") && !wanted("open_1000_ms"))
        return 0;
    QTemporaryDir dir;
    const QString file = dir.filePath("bench.orx");
    auto p = std::make_unique<Project>();
    const int savedBlocks = bench::sized(1000, 20);
    p->addBlocks(savedBlocks);
    const double saveMs = medianMs(15, [&](bench::Stopwatch& watch) {
        watch.start();
        if (!p->files.saveProject(file))
            std::abort();
        watch.stop();
    });
    if (wanted("save_1000_ms"))
        printFigure("save_1000_ms", saveMs, "ms");
    if (!wanted("open_1000_ms"))
        return 0;
    const double openMs = medianMs(15, [&](bench::Stopwatch& watch) {
        services.answerNextFileDialog(file);
        watch.start();
        p->files.open();
        watch.stop();
        if (p->files.txtFilename() != file || p->tree.count() < savedBlocks)
            std::abort();
    });
    printFigure("open_1000_ms", openMs, "ms");
    return 0;
}
