/*
 * Tests the tree's selection, press and delete handling on the editor fixture's fresh project. The
 * fixture's drop helpers build programs of blocks together with their else and end parts.
 * NodeSelection shares the model, the tree and a TreeMouseState record with the test, so results
 * are read from that record, the property grid, the attribute grid and the tree's shape. A
 * parameterized suite builds one program with every family nested and checks, for each kind of
 * node deleted, which keys vanish and which remain.
 */
#include "app/editor/NodeSelection.h"

#include "tests/app/editor/EditorFixture.h"

#include <algorithm>
#include <map>

namespace ostrel::testing {

namespace {

class NodeSelectionTest : public EditorFixture {
protected:
    // mouse is declared before selection, so it is built first and can be handed to the selection.
    NodeSelectionTest() : selection(model, oTree, mouse) {}

    // A right-button press (2) must offer the pop-up before its Delete item is used; the assertion
    // stops the helper when the node gets no pop-up.
    void deleteNode(const QString& key)
    {
        ASSERT_TRUE(selection.oTree_MouseDown(2, node(key)));
        selection.mnuDelete_Click();
    }
    // Each attribute-grid row as "name=value", header row included.
    QStringList viewRows() const
    {
        QStringList rows;
        for (int r = 0; r < tables.attributeGrid.rows(); ++r)
            rows << tables.attributeGrid.text(r, 0) + "=" + tables.attributeGrid.text(r, 1);
        return rows;
    }
    // The value column of a property-grid row.
    QString prop(int row) const { return tables.propGrid.text(row, 1); }

    TreeMouseState mouse;
    NodeSelection selection;
};

TEST_F(NodeSelectionTest, ClickFillsTheSelectionRecordAndTheAttributeView)
{
    const int led = dropAtEnd(ComponentType::LED);
    const int loop = dropAtEnd(ComponentType::WHILE1);
    // Set beforehand to show that a click on a node clears it.
    mouse.paletteDrag = true;

    selection.oTree_NodeClick(node(componentKey(led)));
    EXPECT_EQ(prop(PropRow::Id), componentKey(led));
    EXPECT_EQ(prop(PropRow::Name), componentKey(led));
    EXPECT_EQ(prop(PropRow::Type), "LED");
    EXPECT_FALSE(mouse.paletteDrag);
    const int ledRows = tables.attributeGrid.rows();
    EXPECT_GT(ledRows, 1);
    // Loading the LED's attributes directly yields the same rows as clicking it, so the click
    // loads that block's attributes.
    model.LoadAttributes(static_cast<qint16>(led));
    const QStringList ledView = viewRows();
    selection.oTree_NodeClick(node(componentKey(led)));
    EXPECT_EQ(viewRows(), ledView);

    // Parts other than blocks: the kind and the view are not theirs.
    for (const QString& key : {endPartKey(loop), QStringLiteral("DRAGDROP")}) {
        SCOPED_TRACE(key.toStdString());
        selection.oTree_NodeClick(node(key));
        EXPECT_EQ(prop(PropRow::Id), key);
        EXPECT_EQ(prop(PropRow::Name), "");
        EXPECT_EQ(prop(PropRow::Type), "LED");
        EXPECT_EQ(tables.attributeGrid.rows(), 1);
    }

    // componentKey(0) is the START block, which has a name, a type and attributes of its own.
    selection.oTree_NodeClick(node(componentKey(0)));
    EXPECT_EQ(prop(PropRow::Name), "Start");
    EXPECT_EQ(prop(PropRow::Type), "START");
    EXPECT_GT(tables.attributeGrid.rows(), 1);
}

// A left press (1) records the node and the cursor position as the drag start, and a press on
// nothing clears it. A right press on a block returns true and records the pop-up node's index.
// START, END, the placeholder and empty space offer no pop-up.
TEST_F(NodeSelectionTest, PressesRememberTheDragStartAndRightClicksOfferDeleteOnBlocksOnly)
{
    const int led = dropAtEnd(ComponentType::LED);
    services.setCursorPos(QPoint(40, 50));
    EXPECT_FALSE(selection.oTree_MouseDown(1, node(componentKey(led))));
    EXPECT_EQ(mouse.dragSourceNode, node(componentKey(led)));
    EXPECT_EQ(mouse.mouseDownPoint, QPoint(40, 50));

    EXPECT_FALSE(selection.oTree_MouseDown(1, nullptr));
    EXPECT_EQ(mouse.dragSourceNode, nullptr);

    // The pop-up's press leaves the drag start alone.
    mouse.dragSourceNode = node(componentKey(led));
    services.setCursorPos(QPoint(90, 90));
    // The right press moves the cursor but leaves both the drag source and the point recorded at
    // (40, 50).
    EXPECT_TRUE(selection.oTree_MouseDown(2, node(componentKey(led))));
    EXPECT_EQ(mouse.popupNodeIndex, node(componentKey(led))->index());
    EXPECT_EQ(mouse.dragSourceNode, node(componentKey(led)));
    EXPECT_EQ(mouse.mouseDownPoint, QPoint(40, 50));

    for (const QString& key : {componentKey(0), componentKey(1), QStringLiteral("DRAGDROP")}) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_FALSE(selection.oTree_MouseDown(2, node(key)));
    }
    EXPECT_FALSE(selection.oTree_MouseDown(2, nullptr));
}

// Deleting the IF removes its whole subtree: ELSIF parts, both branches with their nested blocks,
// and the end part. The component and attribute-value grids keep their row counts, the project is
// marked modified, and START becomes selected.
TEST_F(NodeSelectionTest, DeletingAnIfBlockTakesItsBranchesNestedBlocksAndEndPart)
{
    const int before = dropAtEnd(ComponentType::LED);
    const int ifBlock = dropAtEnd(ComponentType::IFVAR);
    const int after = dropAtEnd(ComponentType::BUZZER);
    // Two ELSIF parts in front of the ELSE part, a WHILE1 block in the else
    // branch and a LED in the then branch.
    const int elsif1 = drop(ComponentType::ELSIF, node(elseKey(ifBlock)));
    const int elsif2 = drop(ComponentType::ELSIF, node(elseKey(ifBlock)));
    const int nestedLoop = dropInto(ComponentType::WHILE1, elseKey(ifBlock));
    dropInto(ComponentType::LED, componentKey(ifBlock));
    dropInto(ComponentType::TIMER, componentKey(elsif1));
    // Counted after every drop; deletion takes nodes out of the tree but leaves the grids' row
    // counts as they are.
    const int blockRows = tables.componentGrid.rows();
    const int storeRows = tables.attrValuesGrid.rows();
    selection.oTree_NodeClick(node(componentKey(nestedLoop)));
    // Cleared so that only the deletion can set it again.
    state.isModified = false;

    deleteNode(componentKey(ifBlock));

    EXPECT_EQ(treeShape(),
              (QStringList{"compArray(0) START", "compArray(" + QString::number(before) + ") LED",
                           "compArray(" + QString::number(after) + ") BUZZER", "DRAGDROP DRAGDROP",
                           "compArray(1) END"}));
    EXPECT_EQ(oTree.find(componentKey(elsif2)), nullptr);
    EXPECT_EQ(tables.componentGrid.rows(), blockRows);
    EXPECT_EQ(tables.attrValuesGrid.rows(), storeRows);
    EXPECT_TRUE(state.isModified);
    // The view and the selection record both show START.
    EXPECT_EQ(prop(PropRow::Id), componentKey(0));
    EXPECT_EQ(prop(PropRow::Type), "START");
}

TEST_F(NodeSelectionTest, DeletingPartsOfABlockLeavesTheRestOfIt)
{
    const int ifBlock = dropAtEnd(ComponentType::IFCNT);
    const int elsif = drop(ComponentType::ELSIF, node(elseKey(ifBlock)));
    dropInto(ComponentType::LED, elseKey(ifBlock));
    const int loop = dropAtEnd(ComponentType::WHILECNT);
    dropInto(ComponentType::MOTOR, componentKey(loop));

    deleteNode(elseKey(ifBlock));
    EXPECT_NE(oTree.find(componentKey(ifBlock)), nullptr);
    EXPECT_NE(oTree.find(componentKey(elsif)), nullptr);
    EXPECT_NE(oTree.find(endPartKey(ifBlock)), nullptr);
    EXPECT_EQ(oTree.find(elseKey(ifBlock)), nullptr);

    // An end part removes nothing but still marks the project modified.
    const QStringList shape = treeShape();
    state.isModified = false;
    // Deleting an end part leaves the tree shape unchanged, yet still sets the modified flag.
    deleteNode(endPartKey(loop));
    EXPECT_EQ(treeShape(), shape);
    EXPECT_TRUE(state.isModified);

    deleteNode(componentKey(loop));
    EXPECT_EQ(oTree.find(componentKey(loop)), nullptr);
    EXPECT_EQ(oTree.find(endPartKey(loop)), nullptr);
    deleteNode(componentKey(ifBlock));
    // Once both blocks are gone, only START, the placeholder and END remain.
    EXPECT_EQ(treeShape(), (QStringList{"compArray(0) START", "DRAGDROP DRAGDROP", "compArray(1) END"}));
}

// One program with every family nested, and what deleting each kind of
// node takes with it.
struct DeleteCase {
    // Label of the node deleted, looked up in the fixture's keys map.
    const char* target;
    // Labels that must be absent from the tree after the delete; kept lists labels that must still
    // be present.
    std::vector<const char*> gone;
    std::vector<const char*> kept;
};

// Lets gtest print a case by its target label alone.
void PrintTo(const DeleteCase& c, std::ostream* os)
{
    *os << c.target;
}

class DeleteByNodeKind : public NodeSelectionTest, public ::testing::WithParamInterface<DeleteCase> {
protected:
    // Builds the same program for every case, so the labels in each DeleteCase refer to the same
    // nodes.
    DeleteByNodeKind()
    {
        // IFVAR: a nested IFLDR in its then-branch, an ELSIF with a LED, an
        // ELSE branch holding a WHILECNT; after it a WHILE1 with a BUZZER.
        const int outer = dropAtEnd(ComponentType::IFVAR);
        const int elsif = drop(ComponentType::ELSIF, node(elseKey(outer)));
        const int inner = dropInto(ComponentType::IFLDR, componentKey(outer));
        const int led = dropInto(ComponentType::LED, componentKey(elsif));
        const int counted = dropInto(ComponentType::WHILECNT, elseKey(outer));
        const int loop = dropAtEnd(ComponentType::WHILE1);
        const int buzzer = dropInto(ComponentType::BUZZER, componentKey(loop));
        keys = {{"IF", componentKey(outer)},
                {"ELSIF", componentKey(elsif)},
                {"ELS", elseKey(outer)},
                {"ENDIF", endPartKey(outer)},
                {"inner IF", componentKey(inner)},
                {"inner ELS", elseKey(inner)},
                {"inner ENDIF", endPartKey(inner)},
                {"LED", componentKey(led)},
                {"WHILECNT", componentKey(counted)},
                {"ENDWHILECNT", endPartKey(counted)},
                {"WHILE1", componentKey(loop)},
                {"BUZZER", componentKey(buzzer)},
                {"ENDWHILE1", endPartKey(loop)}};
    }
    // Maps each readable label to the node's key in this program.
    std::map<std::string, QString> keys;
};

TEST_P(DeleteByNodeKind, TakesWhatBelongsToTheNodeAndLeavesTheRest)
{
    const DeleteCase& c = GetParam();
    state.isModified = false;
    // keys.at throws on a label missing from the map, which fails the test instead of looking up
    // an empty key.
    deleteNode(keys.at(c.target));
    for (const char* part : c.gone)
        EXPECT_EQ(oTree.find(keys.at(part)), nullptr) << part;
    for (const char* part : c.kept)
        EXPECT_NE(oTree.find(keys.at(part)), nullptr) << part;
    EXPECT_TRUE(state.isModified);
}

// ENDIF deletes nothing. ELS takes its branch, including the nested WHILECNT and its end part.
// ELSIF takes only its LED. The inner IF leaves the outer IF's parts in place.
INSTANTIATE_TEST_SUITE_P(
    EveryFamily, DeleteByNodeKind,
    ::testing::Values(DeleteCase{"IF",
                                 {"IF", "ELSIF", "ELS", "ENDIF", "inner IF", "inner ENDIF", "LED", "WHILECNT",
                                  "ENDWHILECNT"},
                                 {"WHILE1", "BUZZER", "ENDWHILE1"}},
                      DeleteCase{"inner IF",
                                 {"inner IF", "inner ELS", "inner ENDIF"},
                                 {"IF", "ELSIF", "ELS", "ENDIF", "LED"}},
                      DeleteCase{"ELSIF", {"ELSIF", "LED"}, {"IF", "inner IF", "ELS", "WHILECNT", "ENDIF"}},
                      DeleteCase{"ELS", {"ELS", "WHILECNT", "ENDWHILECNT"}, {"IF", "ELSIF", "LED", "ENDIF"}},
                      DeleteCase{"WHILECNT", {"WHILECNT", "ENDWHILECNT"}, {"ELS", "ENDIF"}},
                      DeleteCase{"WHILE1", {"WHILE1", "BUZZER", "ENDWHILE1"}, {"IF", "ENDIF"}},
                      DeleteCase{"BUZZER", {"BUZZER"}, {"WHILE1", "ENDWHILE1"}},
                      DeleteCase{"ENDIF", {}, {"IF", "ELSIF", "ELS", "ENDIF", "WHILE1"}}),
    [](const ::testing::TestParamInfo<DeleteCase>& info) {
        // gtest test names allow only letters, digits and underscores, so spaces in labels such as
        // "inner IF" become underscores.
        std::string name = info.param.target;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

// An IF whose end part was removed beforehand is deleted together with its then-branch, while its
// ELSE part stays. A drag source inside the deleted subtree is forgotten.
TEST_F(NodeSelectionTest, ABlockWithoutItsEndPartIsRemovedAloneAndForgetsTheDragSource)
{
    const int ifBlock = dropAtEnd(ComponentType::IFIR);
    const int led = dropInto(ComponentType::LED, componentKey(ifBlock));
    // Leaves only the IF, with its LED, and the ELS part.
    oTree.remove(node(endPartKey(ifBlock)));
    services.setCursorPos(QPoint(1, 1));
    // A left press makes the LED, which lies inside the IF, the drag source.
    selection.oTree_MouseDown(1, node(componentKey(led)));

    deleteNode(componentKey(ifBlock));

    EXPECT_EQ(mouse.dragSourceNode, nullptr);
    // The surviving ELSE part is listed under the number one above the IF's; for example, an IF
    // block numbered 2 leaves "else(3) ELS".
    EXPECT_EQ(treeShape(),
              (QStringList{"compArray(0) START", "else(" + QString::number(ifBlock + 1) + ") ELS",
                           "DRAGDROP DRAGDROP", "compArray(1) END"}));
}

} // namespace

} // namespace ostrel::testing
