#pragma once

#include "app/editor/CodeFlowTree.h"
#include "app/editor/ProjectReset.h"
#include "app/model/BlockKey.h"
#include "app/model/BlockModel.h"
#include "app/model/ComponentType.h"
#include "app/model/NodeCaptions.h"
#include "platform/controls/TreeModel.h"
#include "tests/support/FakeMainSurface.h"
#include "tests/support/FakeServices.h"

#include <gtest/gtest.h>

namespace ostrel::testing {

// A new project as the main window holds it: tables, tree, captions, reset,
// on a fake surface and fake system timers.
class EditorFixture : public ::testing::Test {
protected:
    EditorFixture()
        : model(tables, state), captions(model, oTree), flow(oTree, tables, state, captions),
          reset(model, flow, surface, dragTimers)
    {
        services.setDragThreshold(QSize(4, 5));
        reset.refreshAll();
    }

    // A block dropped from the palette, placed relative to the node `at` as
    // the drop handler places it; returns the block's number.
    int drop(const QString& kind, platform::TreeNode* at,
             platform::TreeRelationship how = platform::TreeRelationship::Previous)
    {
        const int n = ++state.nextComponentId;
        const QString key = componentKey(n);
        model.addComponentRow(key, key, kind);
        model.LoadAttrValues(static_cast<qint16>(n));
        platform::TreeNode* node = oTree.add(at, how, key, QString(), kind, kind);
        captions.setToolTip(static_cast<qint16>(n));
        if (ComponentType::isIfKind(kind)) {
            ++state.nextComponentId;
            platform::TreeNode* els = oTree.add(node, platform::TreeRelationship::Next, elseKey(n), QString(),
                                                ComponentType::ELS, ComponentType::ELS);
            oTree.add(els, platform::TreeRelationship::Next, endPartKey(n), QString(), ComponentType::ENDIF,
                      ComponentType::ENDIF);
        } else if (kind.startsWith(QLatin1String("WH"))) {
            ++state.nextComponentId;
            oTree.add(node, platform::TreeRelationship::Next, endPartKey(n), QString(), "END" + kind, "END" + kind);
        }
        return n;
    }

    // Dropped on the placeholder: the block goes in front of it.
    int dropAtEnd(const QString& kind) { return drop(kind, node("DRAGDROP")); }
    // Dropped into the branch or body of `parentKey`, as its last child.
    int dropInto(const QString& kind, const QString& parentKey)
    {
        return drop(kind, node(parentKey), platform::TreeRelationship::Child);
    }

    platform::TreeNode* node(const QString& key) const
    {
        platform::TreeNode* n = oTree.find(key);
        EXPECT_NE(n, nullptr) << key.toStdString();
        return n;
    }

    // The tree table's rows from row 1 as "key image refStart" lines.
    QStringList treeRows() const
    {
        QStringList out;
        for (int r = 1; r < tables.treeGrid.rows(); ++r)
            out << (tables.treeGrid.text(r, 1) + " " + tables.treeGrid.text(r, 2) + " " + tables.treeGrid.text(r, 3))
                       .trimmed();
        return out;
    }

    // The tree as indented "key image" lines in pre-order.
    QStringList treeShape() const
    {
        QStringList out;
        for (platform::TreeNode* n : oTree.preOrder(false)) {
            int depth = 0;
            for (platform::TreeNode* p = n->parent(); p; p = p->parent())
                ++depth;
            out << QString(depth * 2, ' ') + n->key() + " " + n->image();
        }
        return out;
    }

    testsupport::FakeServices services;
    ModelTables tables;
    EditorState state;
    BlockModel model;
    platform::TreeModel oTree;
    NodeCaptions captions;
    CodeFlowTree flow;
    FakeMainSurface surface;
    DragTimers dragTimers;
    ProjectReset reset;
};

} // namespace ostrel::testing
