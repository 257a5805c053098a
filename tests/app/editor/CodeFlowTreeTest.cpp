/*
 * Exercises the code-flow tree's round trip through the tree table: initTree makes the START,
 * DRAGDROP and END roots, flattenTree writes the nodes in program order with each end part's
 * Ref.Start naming the block it closes, and buildTreeFromGrid rebuilds the nesting from those
 * rows. Programs are built either by drops or by writing rows straight into the table with
 * loadTable, then compared through treeShape, treeRows, captions and the next block number. A
 * rebuild follows initTree, since it places nodes after freshly made roots. A malformed table is
 * refused with a problem and a row, leaving the three roots.
 */
#include "EditorFixture.h"

using namespace ostrel;
using platform::TreeRelationship;

namespace {

// The rows flattenTree writes for buildExample's program, titles excluded; a third word is the
// row's Ref.Start. RebuildCountsTheNextBlockNumber reuses the eight rows between START and the
// placeholder.
const QStringList kExampleRows = {
    "compArray(0) START",
    "compArray(2) IFVAR",
    "compArray(4) LED",
    "else(3) ELS",
    "compArray(5) BUZZER",
    "endPartArray(3) ENDIF compArray(2)",
    "compArray(6) WHILE1",
    "compArray(8) MOTOR",
    "endPartArray(7) ENDWHILE1 compArray(6)",
    "DRAGDROP DRAGDROP",
    "compArray(1) END",
};

} // namespace

// Adds a sample program, a way to write the tree table directly, and an init-then-rebuild that
// prints the failure message.
class CodeFlowTreeTest : public ostrel::testing::EditorFixture {
protected:
    // IFVAR 2 with a LED (4) in its first branch and a BUZZER (5) in its
    // ELSE branch, then a WHILE1 (6) whose body holds a MOTOR (8).
    void buildExample()
    {
        // Each drop returns its block number: IFVAR takes 2 and its else and end part take 3, so
        // the LED inside gets 4, and WHILE1 6 with endPartArray(7) puts the MOTOR at 8.
        ASSERT_EQ(dropAtEnd("IFVAR"), 2);
        ASSERT_EQ(dropInto("LED", "compArray(2)"), 4);
        ASSERT_EQ(dropInto("BUZZER", "else(3)"), 5);
        ASSERT_EQ(dropAtEnd("WHILE1"), 6);
        ASSERT_EQ(dropInto("MOTOR", "compArray(6)"), 8);
    }

    // Writes a tree table from "key image [refStart]" lines after the titles.
    void loadTable(const QStringList& rows)
    {
        // Keeping one row keeps the titles at row 0 and drops any earlier content.
        tables.treeGrid.setRows(1);
        for (const QString& row : rows) {
            // Cells fill columns 1 onward, leaving NodeIndex empty; two words leave Ref.Start
            // empty, and a leading space, as in " ENDIF", gives an empty key.
            const QStringList cells = row.split(' ');
            const int r = tables.treeGrid.appendRow();
            for (int c = 0; c < cells.size(); ++c)
                tables.treeGrid.setText(r, c + 1, cells[c]);
        }
    }

    void reinitAndRebuild()
    {
        flow.initTree();
        const RebuildResult result = flow.buildTreeFromGrid();
        EXPECT_TRUE(result.ok()) << result.message().toStdString();
    }
};

TEST_F(CodeFlowTreeTest, InitTreeMakesTheThreeRoots)
{
    EXPECT_EQ(treeShape(), QStringList({"compArray(0) START", "DRAGDROP DRAGDROP", "compArray(1) END"}));
    // The START root's caption is built from its LCD INIT and UART BAUD RATE values.
    EXPECT_EQ(node("compArray(0)")->text(), "LCD INIT : No   UART BAUD RATE : 57600");
    EXPECT_EQ(node("DRAGDROP")->text(), "");
    // The end root's kind in the block table has no caption, so "END" goes.
    EXPECT_EQ(node("compArray(1)")->text(), "");
    // After initTree the counter stands at 1; a rebuild of a new project sets it to 2.
    EXPECT_EQ(state.nextComponentId, 1);
    EXPECT_EQ(oTree.settings().indentation, 10);
    EXPECT_TRUE(oTree.settings().hotTracking);
    EXPECT_FALSE(oTree.settings().hideSelection);
}

TEST_F(CodeFlowTreeTest, NewProjectFlattensToFourRows)
{
    flow.flattenTree();
    // The titles, then the three roots, cells split by tabs and rows ended by a carriage return;
    // no root has a Ref.Start.
    EXPECT_EQ(tables.treeGrid.clipText(), QStringLiteral("NodeIndex\tNodeKey\tNodeImage\tRef.Start\r"
                                                         "1\tcompArray(0)\tSTART\t\r"
                                                         "2\tDRAGDROP\tDRAGDROP\t\r"
                                                         "3\tcompArray(1)\tEND\t"));
}

TEST_F(CodeFlowTreeTest, FlattenWritesProgramOrderWithTheBlockEachEndPartCloses)
{
    buildExample();
    flow.flattenTree();
    EXPECT_EQ(treeRows(), kExampleRows);
    // "NodeIndex" is the node's place in the collection: insertion order.
    EXPECT_EQ(tables.treeGrid.text(2, 0), QString::number(node("compArray(2)")->index()));
    EXPECT_EQ(tables.treeGrid.text(9, 0), QString::number(node("endPartArray(7)")->index()));
}

TEST_F(CodeFlowTreeTest, NestedEndPartsNameTheirOwnBlocks)
{
    // IFVAR's parts share 3, IFSWITCH's share 5 and WHILECNT's end part takes 7; each end part row
    // names its own opener even with other blocks nested between.
    dropAtEnd("IFVAR");                   // 2, else(3), endPartArray(3)
    dropInto("IFSWITCH", "else(3)");      // 4, else(5), endPartArray(5)
    dropInto("WHILECNT", "compArray(4)"); // 6, endPartArray(7)
    flow.flattenTree();
    EXPECT_EQ(treeRows(), QStringList({"compArray(0) START", "compArray(2) IFVAR", "else(3) ELS",
                                       "compArray(4) IFSWITCH", "compArray(6) WHILECNT",
                                       "endPartArray(7) ENDWHILECNT compArray(6)", "else(5) ELS",
                                       "endPartArray(5) ENDIF compArray(4)", "endPartArray(3) ENDIF compArray(2)",
                                       "DRAGDROP DRAGDROP", "compArray(1) END"}));
}

TEST_F(CodeFlowTreeTest, FlattenSetsButNeverClearsUartAndLcdUsed)
{
    // Flattening sets uartUsed and lcdUsed when it meets those kinds; removing the UART and
    // flattening again leaves the flag set.
    flow.flattenTree();
    EXPECT_FALSE(state.uartUsed);
    EXPECT_FALSE(state.lcdUsed);
    const int uart = dropAtEnd("UART");
    dropAtEnd("LCD");
    flow.flattenTree();
    EXPECT_TRUE(state.uartUsed);
    EXPECT_TRUE(state.lcdUsed);
    oTree.remove(node(componentKey(uart)));
    flow.flattenTree();
    EXPECT_TRUE(state.uartUsed);
}

TEST_F(CodeFlowTreeTest, EndPartStartWalksBackOverSiblingsOnly)
{
    buildExample();
    // Given IF, the walk back from endPartArray(3) finds IFVAR 2, and given WHILE1 the one from
    // endPartArray(7) finds 6; WHILECNT matches nothing there, and a node with no previous sibling
    // or an unknown key gives an empty string.
    EXPECT_EQ(flow.setEndPartStart("endPartArray(3)", "IF"), "compArray(2)");
    EXPECT_EQ(flow.setEndPartStart("endPartArray(7)", "WHILE1"), "compArray(6)");
    EXPECT_EQ(flow.setEndPartStart("endPartArray(7)", "WHILECNT"), "");
    EXPECT_EQ(flow.setEndPartStart("compArray(0)", "IF"), ""); // no previous sibling
    EXPECT_EQ(flow.setEndPartStart("nothing", "IF"), "");
}

TEST_F(CodeFlowTreeTest, CollapseAllThenExpandAllLeavesEveryNodeExpanded)
{
    buildExample();
    // Collapsing first shows that expandAll, not the state the drops left, sets each flag.
    flow.collapseAll();
    for (platform::TreeNode* n : oTree.preOrder(false))
        EXPECT_FALSE(n->expanded());
    flow.expandAll();
    for (platform::TreeNode* n : oTree.preOrder(false))
        EXPECT_TRUE(n->expanded()) << n->key().toStdString();
}

TEST_F(CodeFlowTreeTest, FlattenInitAndRebuildGiveTheSameTree)
{
    buildExample();
    dropInto("IFCNT", "compArray(6)");
    dropInto("ELSIF", "compArray(2)"); // placed as a child here, moved next below
    oTree.remove(node("compArray(11)"));
    // The re-dropped ELSIF takes 12, so the TIMER goes into compArray(12) and number 11 is left
    // unused in the tree.
    drop("ELSIF", node("compArray(2)"), TreeRelationship::Next);
    dropInto("TIMER", "compArray(12)");
    captions.setToolTip4All();
    flow.flattenTree();
    const QStringList shape = treeShape();
    const QStringList rows = treeRows();
    QStringList texts;
    for (platform::TreeNode* n : oTree.preOrder(false))
        texts << n->text();

    // Besides shape and texts, the rebuild must leave each node expanded with its selected image
    // equal to its image, and flattening again must give the same rows.
    reinitAndRebuild();
    EXPECT_EQ(treeShape(), shape);
    QStringList rebuiltTexts;
    for (platform::TreeNode* n : oTree.preOrder(false)) {
        rebuiltTexts << n->text();
        EXPECT_TRUE(n->expanded());
        EXPECT_EQ(n->selectedImage(), n->image());
    }
    EXPECT_EQ(rebuiltTexts, texts);
    flow.flattenTree();
    EXPECT_EQ(treeRows(), rows);
}

// Open writes the tables after initTree has captioned the roots: the rebuild
// must caption the roots again from the new values, and every placed node,
// ELSE parts included, from the values as they stand.
TEST_F(CodeFlowTreeTest, RebuildCaptionsEveryNodeFromTheValuesAsTheyStand)
{
    buildExample();
    flow.flattenTree();
    flow.initTree();
    // Block 0 is START, 4 the LED and 8 the MOTOR; the expected captions below show each new
    // value.
    model.setAttrValue(0, "LCD INIT", "Yes");
    model.setAttrValue(4, "Select Output", "LED2 ON");
    model.setAttrValue(8, "Select Motor", "TURN LEFT");
    ASSERT_TRUE(flow.buildTreeFromGrid().ok());

    struct Case {
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"compArray(0)", "LCD INIT : Yes   UART BAUD RATE : 57600"},
        {"compArray(2)", " == "},
        {"compArray(4)", "LED2 ON"},
        {"else(3)", "ELSE"},
        {"compArray(5)", "OFF"},
        {"endPartArray(3)", "END IF"},
        {"compArray(6)", "INFINITE LOOP"},
        {"compArray(8)", "TURN LEFT, Speed : 0"},
        {"endPartArray(7)", "END INFINITE LOOP"},
        {"DRAGDROP", ""},
        {"compArray(1)", ""},
    };
    // An ELSE part reads ELSE and end parts END IF or END INFINITE LOOP, while the placeholder and
    // the END root stay empty.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_NE(node(c.key), nullptr);
        EXPECT_EQ(node(c.key)->text(), c.text);
    }
}

// An end part without a key is placed but never found by its key, so it
// keeps an empty text, as every refresh by key leaves it.
TEST_F(CodeFlowTreeTest, RebuildLeavesAnEndPartWithoutAKeyUncaptioned)
{
    // The leading space leaves the ENDIF row's key empty, yet the row is still placed, giving six
    // nodes.
    loadTable({"compArray(0) START", "compArray(2) IFVAR", "else(3) ELS", " ENDIF", "DRAGDROP DRAGDROP",
               "compArray(1) END"});
    reinitAndRebuild();
    QStringList texts;
    for (platform::TreeNode* n : oTree.preOrder(false))
        texts << n->image() + ": " + n->text();
    // The IFVAR has no row in the block table here, so no caption either.
    EXPECT_EQ(texts, QStringList({"START: LCD INIT : No   UART BAUD RATE : 57600", "IFVAR: ", "ELS: ELSE",
                                  "ENDIF: ", "DRAGDROP: ", "END: "}));
}

TEST_F(CodeFlowTreeTest, RebuildCountsTheNextBlockNumber)
{
    struct Case {
        const char* name;
        QStringList program; // rows between START and the placeholder
        int next;
    };
    // The counter comes from the table alone: 2 for the bare roots, 10 when the highest number is
    // 8, 5 when it is 3.
    const Case cases[] = {
        {"new project", {}, 2},
        {"example", kExampleRows.mid(1, 8), 10},
        {"lone IFVAR", {"compArray(2) IFVAR", "else(3) ELS", "endPartArray(3) ENDIF compArray(2)"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadTable(QStringList{"compArray(0) START"} + c.program
                  + QStringList{"DRAGDROP DRAGDROP", "compArray(1) END"});
        reinitAndRebuild();
        EXPECT_EQ(state.nextComponentId, c.next);
    }
}

TEST_F(CodeFlowTreeTest, RebuildReturnsToTheEnclosingBranchAfterAnEndPart)
{
    // ELSIF 4 follows IFVAR 2 as a sibling and IFCNT 5 with its parts become the ELSIF's children;
    // after endPartArray(6) the rebuild returns to IFVAR's level for else(3).
    loadTable({"compArray(0) START", "compArray(2) IFVAR", "compArray(4) ELSIF", "compArray(5) IFCNT",
               "else(6) ELS", "endPartArray(6) ENDIF compArray(5)", "else(3) ELS",
               "endPartArray(3) ENDIF compArray(2)", "DRAGDROP DRAGDROP", "compArray(1) END"});
    reinitAndRebuild();
    EXPECT_EQ(treeShape(), QStringList({"compArray(0) START", "compArray(2) IFVAR", "compArray(4) ELSIF",
                                        "  compArray(5) IFCNT", "  else(6) ELS", "  endPartArray(6) ENDIF",
                                        "else(3) ELS", "endPartArray(3) ENDIF", "DRAGDROP DRAGDROP",
                                        "compArray(1) END"}));
    EXPECT_EQ(node("else(6)")->text(), "ELSE");
    EXPECT_EQ(node("endPartArray(3)")->text(), "END IF");
}

TEST_F(CodeFlowTreeTest, EndPartWithoutAnOpenBlockBecomesTheAnchor)
{
    // An end part with no block open stays at top level, and the LED after it follows as its
    // sibling, not its child.
    loadTable({"compArray(0) START", "endPartArray(9) ENDWHILE1", "compArray(2) LED", "DRAGDROP DRAGDROP",
               "compArray(1) END"});
    reinitAndRebuild();
    EXPECT_EQ(treeShape(), QStringList({"compArray(0) START", "endPartArray(9) ENDWHILE1", "compArray(2) LED",
                                        "DRAGDROP DRAGDROP", "compArray(1) END"}));
}

TEST_F(CodeFlowTreeTest, DeeplyNestedProgramsRebuildWithoutALimit)
{
    QStringList program;
    const int depth = 400; // well past the old fixed stack of 150
    for (int i = 0; i < depth; ++i)
        program << QStringLiteral("compArray(%1) WHILE1").arg(2 + 2 * i);
    for (int i = depth - 1; i >= 0; --i)
        program << QStringLiteral("endPartArray(%1) ENDWHILE1 compArray(%2)").arg(3 + 2 * i).arg(2 + 2 * i);
    loadTable(QStringList{"compArray(0) START"} + program + QStringList{"DRAGDROP DRAGDROP", "compArray(1) END"});
    reinitAndRebuild();
    // Three roots plus an opener and end part per level; the deepest opener's parent is the one
    // before it.
    EXPECT_EQ(oTree.count(), 3 + 2 * depth);
    EXPECT_EQ(node(componentKey(2 + 2 * (depth - 1)))->parent()->key(), componentKey(2 + 2 * (depth - 2)));
    flow.flattenTree();
    EXPECT_EQ(treeRows().mid(1, 2 * depth), program);
}

TEST_F(CodeFlowTreeTest, MalformedTablesAreRefusedWithTheTreeLeftAtItsRoots)
{
    using Problem = RebuildResult::Problem;
    struct Case {
        const char* name;
        QStringList program;
        Problem problem;
        int row;
    };
    // Rows count from the titles at 0: a missing end part reports row 2, the IFVAR that never
    // closes; a duplicate reports row 3, the second row carrying the key; compArray(1) inside
    // clashes with the END root's key.
    const Case cases[] = {
        {"missing end part", {"compArray(2) IFVAR", "else(3) ELS", "compArray(4) LED"}, Problem::MissingEndPart, 2},
        {"duplicate key", {"compArray(2) LED", "compArray(2) BUZZER"}, Problem::DuplicateKey, 3},
        {"root key inside", {"compArray(1) LED"}, Problem::DuplicateKey, 2},
        {"block without number", {"compArray(x) LED"}, Problem::BadBlockKey, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        loadTable(QStringList{"compArray(0) START"} + c.program
                  + QStringList{"DRAGDROP DRAGDROP", "compArray(1) END"});
        flow.initTree();
        const RebuildResult result = flow.buildTreeFromGrid();
        EXPECT_EQ(result.problem, c.problem);
        EXPECT_EQ(result.row, c.row);
        EXPECT_FALSE(result.message().isEmpty());
        // A refused rebuild leaves the three roots from initTree and the counter at 1.
        EXPECT_EQ(oTree.count(), 3);
        EXPECT_EQ(state.nextComponentId, 1);
    }

    loadTable({"compArray(0) START", "compArray(2) LED", "DRAGDROP DRAGDROP", "compArray(1) END"});
    // With three columns the table has no Ref.Start column, so the whole table is refused.
    tables.treeGrid.setCols(3);
    flow.initTree();
    EXPECT_EQ(flow.buildTreeFromGrid().problem, Problem::WrongColumnCount);
    EXPECT_EQ(oTree.count(), 3);
}

TEST_F(CodeFlowTreeTest, ADeletedBlocksNumberIsNeverHandedOutAgain)
{
    dropAtEnd("LED");               // 2
    const int doomed = dropAtEnd("BUZZER"); // 3
    // BUZZER 3 is gone before flattening, so the rebuilt table never shows 3, yet the next drop
    // still gets 5, past it.
    oTree.remove(node(componentKey(doomed)));
    flow.flattenTree();
    reinitAndRebuild();
    const int next = dropAtEnd("TIMER");
    EXPECT_GT(next, doomed);
    // The model holds the kind TIMER and its default Unit of Measure under the new number.
    EXPECT_EQ(model.getCompType(componentKey(next)), "TIMER");
    EXPECT_EQ(model.getAttrValue(static_cast<qint16>(next), "Unit of Measure"), "Microsecond");
    // The number a rebuild hands out next is still past the tree's numbers.
    EXPECT_EQ(next, 5);
}
