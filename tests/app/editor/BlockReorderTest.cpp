/*
 * Checks copyGrid, which moves a block's rows in the flattened tree table so they sit right behind
 * a target row, leaving the tree itself as it is. Each case builds a program with drops, flattens
 * it, moves one key behind another and compares the table's key column row by row. A block opened
 * by an IF or WHILE kind travels with every row up to the end part whose Ref.Start names it, so
 * ELSIF, ELSE and nested blocks go along. Only a rebuild from the table turns the new row order
 * into moved nodes, and a refused move returns false.
 */
#include "app/editor/BlockReorder.h"

#include "EditorFixture.h"

using namespace ostrel;

// Every move goes through keysAfterMove, which also checks that the table keeps its size and title
// row.
class BlockReorderTest : public ostrel::testing::EditorFixture {
protected:
    // Moves and returns the program rows' keys in table order.
    QStringList keysAfterMove(const QString& target, const QString& dragged)
    {
        // Flattening from the tree on each call means each move starts from the tree's order, not
        // from the previous move's table: the second move in APlainBlockMovesAlone starts again
        // from 2, 3, 4, 5.
        flow.flattenTree();
        const int rows = tables.treeGrid.rows();
        EXPECT_TRUE(copyGrid(tables, oTree, target, dragged));
        // A move only reorders rows, so the row count stays and the title row stays first.
        EXPECT_EQ(tables.treeGrid.rows(), rows);
        EXPECT_EQ(tables.treeGrid.text(0, 3), "Ref.Start");
        return keys();
    }
    QStringList keys() const
    {
        QStringList out;
        // Row 0 holds the column titles, so keys start at row 1; column 1 is NodeKey.
        for (int r = 1; r < tables.treeGrid.rows(); ++r)
            out << tables.treeGrid.text(r, 1);
        return out;
    }
};

TEST_F(BlockReorderTest, APlainBlockMovesAlone)
{
    // Dropped at the end, each block gets the next number shown alongside, so before any move the
    // table reads 0, 2, 3, 4, 5, DRAGDROP, 1.
    dropAtEnd("LED");    // 2
    dropAtEnd("BUZZER"); // 3
    dropAtEnd("TIMER");  // 4
    dropAtEnd("MOTOR");  // 5, row 5
    // compArray(5) lands right behind compArray(2), and 3 and 4 each shift down one row.
    EXPECT_EQ(keysAfterMove("compArray(2)", "compArray(5)"),
              QStringList({"compArray(0)", "compArray(2)", "compArray(5)", "compArray(3)", "compArray(4)",
                           "DRAGDROP", "compArray(1)"}));
    // Behind a row that comes after it: the rows between move up.
    EXPECT_EQ(keysAfterMove("compArray(4)", "compArray(2)"),
              QStringList({"compArray(0)", "compArray(3)", "compArray(4)", "compArray(2)", "compArray(5)",
                           "DRAGDROP", "compArray(1)"}));
}

TEST_F(BlockReorderTest, AnIfBlockMovesThroughItsOwnEndPart)
{
    dropAtEnd("LED");                   // 2
    dropAtEnd("BUZZER");                // 3
    dropAtEnd("IFVAR");                 // 4, else(5), endPartArray(5)
    dropInto("IFCNT", "compArray(4)");  // 6, else(7), endPartArray(7)
    dropInto("ELSIF", "compArray(6)");  // 8 (any row inside)
    // The block opened by IFVAR 4 ends at endPartArray(5), so these seven rows move as one, the
    // nested IFCNT block and its ELSIF with them.
    const QStringList block = {"compArray(4)", "compArray(6)", "compArray(8)", "else(7)", "endPartArray(7)",
                               "else(5)", "endPartArray(5)"};
    const QStringList expected =
        QStringList{"compArray(0)"} + block + QStringList{"compArray(2)", "compArray(3)", "DRAGDROP", "compArray(1)"};
    EXPECT_EQ(keysAfterMove("compArray(0)", "compArray(4)"), expected);
    // Midway: the block's rows keep their Ref.Start cells as they move.
    EXPECT_EQ(tables.treeGrid.text(8, 3), "compArray(4)");
    // Row 8 is endPartArray(5) and row 6 is endPartArray(7), so each end part still names its own
    // opener after the move.
    EXPECT_EQ(tables.treeGrid.text(6, 3), "compArray(6)");
}

TEST_F(BlockReorderTest, AnIfBlockTakesItsElsifElseAndEndPartAlong)
{
    dropAtEnd("IFSENSOR");                                                  // 2, else(3), endPartArray(3)
    dropInto("LED", "compArray(2)");                                        // 4
    // Placed as Next, the ELSIF is a sibling of the IFSENSOR, not its child, yet it lies inside
    // the rows up to endPartArray(3) and moves with them.
    drop("ELSIF", node("compArray(2)"), platform::TreeRelationship::Next); // 5
    dropInto("BUZZER", "compArray(5)");                                     // 6
    dropInto("MOTOR", "else(3)");                                           // 7
    dropAtEnd("TIMER");                                                     // 8
    dropAtEnd("UART");                                                      // 9
    // Moving 2 behind 8 carries LED 4, ELSIF 5 with BUZZER 6, the ELSE part with MOTOR 7 and the
    // end part, leaving UART 9 after them.
    EXPECT_EQ(keysAfterMove("compArray(8)", "compArray(2)"),
              QStringList({"compArray(0)", "compArray(8)", "compArray(2)", "compArray(4)", "compArray(5)",
                           "compArray(6)", "else(3)", "compArray(7)", "endPartArray(3)", "compArray(9)", "DRAGDROP",
                           "compArray(1)"}));
    // Rebuilding from the moved table shows the nesting survived: each child is indented under the
    // same block as before.
    flow.initTree();
    ASSERT_TRUE(flow.buildTreeFromGrid().ok());
    EXPECT_EQ(treeShape(), QStringList({"compArray(0) START", "compArray(8) TIMER", "compArray(2) IFSENSOR",
                                        "  compArray(4) LED", "compArray(5) ELSIF", "  compArray(6) BUZZER",
                                        "else(3) ELS", "  compArray(7) MOTOR", "endPartArray(3) ENDIF",
                                        "compArray(9) UART", "DRAGDROP DRAGDROP", "compArray(1) END"}));
}

TEST_F(BlockReorderTest, BehindTheRowInFrontOfItNothingChanges)
{
    dropAtEnd("LED");
    dropAtEnd("WHILE1"); // 3, endPartArray(4): the last program row
    flow.flattenTree();
    const QString before = tables.treeGrid.clipText();
    // compArray(3) already follows compArray(2), so the move reports success and the table text
    // stays the same.
    ASSERT_TRUE(copyGrid(tables, oTree, "compArray(2)", "compArray(3)"));
    EXPECT_EQ(tables.treeGrid.clipText(), before);
    // To the top: the placeholder and END stay in the last two rows.
    EXPECT_EQ(keysAfterMove("compArray(0)", "compArray(3)"),
              QStringList({"compArray(0)", "compArray(3)", "endPartArray(4)", "compArray(2)", "DRAGDROP",
                           "compArray(1)"}));
}

TEST_F(BlockReorderTest, AWhileBlockMovedBehindTheLastRowOfALoopBody)
{
    dropAtEnd("WHILECNT");              // 2, endPartArray(3)
    dropInto("LED", "compArray(2)");    // 4
    dropAtEnd("WHILE1");                // 5, endPartArray(6)
    // Dropped behind LED 4, the last body row, the WHILE1 block with its end part lands inside the
    // WHILECNT body, ahead of endPartArray(3).
    EXPECT_EQ(keysAfterMove("compArray(4)", "compArray(5)"),
              QStringList({"compArray(0)", "compArray(2)", "compArray(4)", "compArray(5)", "endPartArray(6)",
                           "endPartArray(3)", "DRAGDROP", "compArray(1)"}));
}

TEST_F(BlockReorderTest, UnmetPreconditionsLeaveTheTableAlone)
{
    dropAtEnd("IFVAR");               // 2
    dropInto("LED", "compArray(2)");  // 4
    flow.flattenTree();
    const QString before = tables.treeGrid.clipText();
    struct Case {
        const char* name;
        const char* target;
        const char* dragged;
    };
    // Each case must fail before writing anything, so every one is compared against the single
    // snapshot taken before the loop.
    const Case cases[] = {
        {"target inside the moved block", "compArray(4)", "compArray(2)"},
        {"target is the moved row", "compArray(4)", "compArray(4)"},
        {"unknown target", "compArray(50)", "compArray(4)"},
        {"unknown moved key", "compArray(0)", "compArray(51)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(copyGrid(tables, oTree, c.target, c.dragged));
        EXPECT_EQ(tables.treeGrid.clipText(), before);
    }
    // An IF block whose end part row lost its Ref.Start.
    tables.treeGrid.setText(tables.treeGrid.findRow(1, "endPartArray(3)"), 3, "");
    // Without its Ref.Start the end part no longer names compArray(2), so the block's last row
    // cannot be found and the move is refused.
    EXPECT_FALSE(copyGrid(tables, oTree, "compArray(0)", "compArray(2)"));
}

TEST_F(BlockReorderTest, AMoveThenRebuildMovesTheNodes)
{
    dropAtEnd("LED");                 // 2
    dropAtEnd("IFSWITCH");            // 3, else(4), endPartArray(4)
    dropInto("BUZZER", "else(4)");    // 5
    flow.flattenTree();
    // Only the table changes here; initTree and buildTreeFromGrid then make the IFSWITCH block the
    // first program node, ahead of LED.
    ASSERT_TRUE(copyGrid(tables, oTree, "compArray(0)", "compArray(3)"));
    flow.initTree();
    ASSERT_TRUE(flow.buildTreeFromGrid().ok());
    EXPECT_EQ(treeShape(), QStringList({"compArray(0) START", "compArray(3) IFSWITCH", "else(4) ELS",
                                        "  compArray(5) BUZZER", "endPartArray(4) ENDIF", "compArray(2) LED",
                                        "DRAGDROP DRAGDROP", "compArray(1) END"}));
}
