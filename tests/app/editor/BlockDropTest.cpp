#include "tests/app/editor/DragFixture.h"

#include <vector>

namespace ostrel::testing {

namespace {

namespace K = ComponentType;

const QString kProgram =
    "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 "
    "DRAGDROP END";

class BlockDropTest : public DragFixture {
protected:
    int attributeRowsOf(const QString& key) const
    {
        int count = 0;
        for (int r = 1; r < tables.attrValuesGrid.rows(); ++r)
            count += tables.attrValuesGrid.text(r, AttrCol::Id) == key ? 1 : 0;
        return count;
    }
    int catalogueRowsOf(const QString& kind) const
    {
        int count = 0;
        for (int r = 1; r < tables.compPropGrid.rows(); ++r)
            count += tables.compPropGrid.text(r, CatalogueCol::Type) == kind ? 1 : 0;
        return count;
    }

    // A left click on a node: the view shows its block.
    void click(const QString& key)
    {
        pointer.press(client(), at(key));
        pointer.releaseAt(client(), at(key));
    }
    // The pop-up menu's Delete on a node, opened by a right click.
    void deleteFromPopup(const QString& key)
    {
        pointer.press(client(), at(key), Qt::RightButton);
        pointer.releaseAt(client(), at(key));
        selection.mnuDelete_Click();
    }

    // What Save would write, and what the next drop would number.
    struct Project {
        QString outline, blockTable, store, treeTable;
        qint16 nextComponentId;
    };
    Project project()
    {
        flow.flattenTree();
        return {outline(), tables.componentGrid.clipText(), tables.attrValuesGrid.clipText(),
                tables.treeGrid.clipText(), state.nextComponentId};
    }
    void expectProjectAsItWas(const Project& before)
    {
        const Project now = project();
        EXPECT_EQ(now.outline.toStdString(), before.outline.toStdString());
        EXPECT_EQ(now.blockTable.toStdString(), before.blockTable.toStdString());
        EXPECT_EQ(now.store.toStdString(), before.store.toStdString());
        EXPECT_EQ(now.treeTable.toStdString(), before.treeTable.toStdString());
        EXPECT_EQ(now.nextComponentId, before.nextComponentId);
    }

    // The tree highlights one node, the selected one or the drop target,
    // and it is the node whose block the view shows.
    void expectOneHighlightTheViewShows()
    {
        QStringList highlighted;
        for (platform::TreeNode* n : oTree.preOrder(false))
            if (n == oTree.dropHighlight() || n == oTree.selectedItem())
                highlighted << n->key();
        ASSERT_EQ(highlighted.size(), 1) << highlighted.join(", ").toStdString();
        EXPECT_EQ(tables.propGrid.text(PropRow::Id, 1), highlighted.front());
    }
};

} // namespace

TEST_F(BlockDropTest, ANewBlockLandsWhereTheNodeUnderThePointerSays)
{
    enum class Outcome { Placed, Refused };
    struct Case {
        const char* kind;
        const char* target;
        Outcome outcome;
        const char* program; // after the drop, when a node was placed
    };
    const Case kCases[] = {
        {"LED", "compArray(0)", Outcome::Placed,
         "START LED#11 IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 "
         "DRAGDROP END"},
        {"LED", "DRAGDROP", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 LED#11 "
         "DRAGDROP END"},
        {"LED", "compArray(2)", Outcome::Placed,
         "START IFVAR#2{LED#5 LED#11} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 "
         "DRAGDROP END"},
        {"LED", "compArray(4)", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#4{LED#11} ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 "
         "DRAGDROP END"},
        {"LED", "else(3)", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6 LED#11} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 "
         "DRAGDROP END"},
        {"LED", "compArray(8)", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10 LED#11} ENDWHILE1 "
         "DRAGDROP END"},
        {"LED", "endPartArray(3)", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF LED#11 TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 "
         "DRAGDROP END"},
        {"LED", "endPartArray(9)", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 LED#11 "
         "DRAGDROP END"},
        {"LED", "compArray(7)", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 LED#11 WHILE1#8{MOTOR#10} ENDWHILE1 "
         "DRAGDROP END"},
        {"LED", "compArray(5)", Outcome::Placed,
         "START IFVAR#2{LED#5 LED#11} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 "
         "DRAGDROP END"},
        {"ELSIF", "compArray(2)", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#11 ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 "
         "DRAGDROP END"},
        {"ELSIF", "compArray(4)", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#4 ELSIF#11 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 "
         "DRAGDROP END"},
        {"IFSENSOR", "compArray(7)", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 IFSENSOR#11 ELS ENDIF WHILE1#8{MOTOR#10} "
         "ENDWHILE1 "
         "DRAGDROP END"},
        {"IFVAR", "else(3)", Outcome::Placed,
         "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6 IFVAR#11 ELS ENDIF} ENDIF TIMER#7 WHILE1#8{MOTOR#10} "
         "ENDWHILE1 "
         "DRAGDROP END"},
        {"WHILECNT", "compArray(5)", Outcome::Placed,
         "START IFVAR#2{LED#5 WHILECNT#11 ENDWHILECNT} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 "
         "WHILE1#8{MOTOR#10} "
         "ENDWHILE1 DRAGDROP END"},
        {"ELSIF", "compArray(0)", Outcome::Refused, nullptr},
        {"ELSIF", "DRAGDROP", Outcome::Refused, nullptr},
        {"ELSIF", "else(3)", Outcome::Refused, nullptr},
        {"ELSIF", "compArray(8)", Outcome::Refused, nullptr},
        {"ELSIF", "endPartArray(3)", Outcome::Refused, nullptr},
        {"ELSIF", "compArray(7)", Outcome::Refused, nullptr},
        {"LED", "compArray(1)", Outcome::Refused, nullptr},
        {"ELSIF", "compArray(1)", Outcome::Refused, nullptr},
        {"IFVAR", "compArray(1)", Outcome::Refused, nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.kind) + " on " + c.target);
        buildProgram();
        ASSERT_EQ(outline(), kProgram);
        const int blockRows = tables.componentGrid.rows();
        const int attrRows = tables.attrValuesGrid.rows();
        const QString kind = QString::fromLatin1(c.kind);
        const QString newKey = componentKey(11);

        dropFromPalette(kind, QString::fromLatin1(c.target));

        EXPECT_FALSE(mouse.paletteDrag);
        EXPECT_FALSE(drag.dragging());
        switch (c.outcome) {
        case Outcome::Placed:
            EXPECT_EQ(outline(), QString::fromLatin1(c.program));
            EXPECT_EQ(model.getCompType(newKey), kind);
            // One block row, also for an IF or WHILE block with its parts.
            EXPECT_EQ(tables.componentGrid.rows(), blockRows + 1);
            EXPECT_EQ(node(newKey)->text(), captions.blockCaption(11));
            // The parts that come with an IF or WHILE block carry their words.
            for (const QString& partKey : {elseKey(11), endPartKey(11)}) {
                if (const platform::TreeNode* part = oTree.find(partKey))
                    EXPECT_EQ(part->text(), NodeCaptions::partCaption(part->image()))
                        << partKey.toStdString();
            }
            // The attribute rows are the new block's own; its parts' number has none.
            EXPECT_EQ(attributeRowsOf(newKey), catalogueRowsOf(kind));
            EXPECT_EQ(attributeRowsOf(componentKey(12)), 0);
            EXPECT_EQ(tables.attrValuesGrid.rows(), attrRows + catalogueRowsOf(kind));
            EXPECT_EQ(state.nextComponentId, K::isOpeningKind(kind) ? 12 : 11);
            EXPECT_TRUE(state.isModified);
            EXPECT_EQ(oTree.dropHighlight(), nullptr);
            EXPECT_TRUE(node(QString::fromLatin1(c.target))->expanded());
            break;
        case Outcome::Refused:
            // No node, so no number, no rows and no highlight left behind.
            EXPECT_EQ(outline(), kProgram);
            EXPECT_EQ(tables.componentGrid.rows(), blockRows);
            EXPECT_EQ(tables.attrValuesGrid.rows(), attrRows);
            EXPECT_EQ(state.nextComponentId, 10);
            EXPECT_FALSE(state.isModified);
            EXPECT_EQ(oTree.dropHighlight(), nullptr);
            break;
        }
    }
}

TEST_F(BlockDropTest, ACountedLoopTakesBlocksInItsBodyAndBehindItsEndPart)
{
    // The program above with a WHILECNT block #11 before the placeholder;
    // a new block is #13.
    const QString kBefore =
        "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 ";
    struct Case {
        const char* dragged; // a palette kind, or the key of a node to move
        const char* target;
        const char* program; // from the WHILECNT block on
        bool modified;
    };
    const Case kCases[] = {
        {"LED", "compArray(11)", "WHILECNT#11{LED#13} ENDWHILECNT DRAGDROP END", true},
        {"LED", "endPartArray(12)", "WHILECNT#11 ENDWHILECNT LED#13 DRAGDROP END", true},
        {"ELSIF", "compArray(11)", "WHILECNT#11 ENDWHILECNT DRAGDROP END", false},
        {"compArray(7)", "compArray(11)", "WHILECNT#11{TIMER#7} ENDWHILECNT DRAGDROP END", true},
        {"compArray(7)", "endPartArray(12)", "WHILECNT#11 ENDWHILECNT TIMER#7 DRAGDROP END", true},
        {"compArray(11)", "endPartArray(12)", "WHILECNT#11 ENDWHILECNT DRAGDROP END", false},
        {"endPartArray(12)", "compArray(7)", "WHILECNT#11 ENDWHILECNT DRAGDROP END", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.dragged) + " onto " + c.target);
        buildProgram();
        ASSERT_EQ(dropAtEnd(K::WHILECNT), 11);
        flow.expandAll();
        state.isModified = false;
        settle();
        const QString dragged = QString::fromLatin1(c.dragged);
        const QString target = QString::fromLatin1(c.target);

        if (palette.count(dragged))
            dropFromPalette(dragged, target);
        else
            moveNode(dragged, target);

        // A moved TIMER leaves its place in front of the WHILE1 block.
        QString before = kBefore;
        if (QString::fromLatin1(c.program).contains("TIMER#7"))
            before.remove("TIMER#7 ");
        const QString expected = before + QString::fromLatin1(c.program);
        EXPECT_EQ(outline().toStdString(), expected.toStdString());
        EXPECT_EQ(state.isModified, c.modified);
    }
}

TEST_F(BlockDropTest, APaletteDropOnEmptySpaceOrOutsideTheTreeLeavesNothingBehind)
{
    struct Case {
        const char* name;
        QWidget* over;
        QPoint at;
    };
    buildProgram();
    const Case kCases[] = {
        {"empty space in the tree", client(), {400, 600}},
        {"outside the tree", &window, {800, 100}},
        {"back on the picture", palette.at(K::LED), {5, 5}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const int blockRows = tables.componentGrid.rows();
        pointer.press(palette.at(K::LED), {5, 5});
        pointer.moveTo(client(), at(componentKey(7)));
        ASSERT_EQ(oTree.dropHighlight(), node(componentKey(7)));
        pointer.releaseAt(c.over, c.at);

        EXPECT_FALSE(mouse.paletteDrag);
        EXPECT_FALSE(drag.dragging());
        EXPECT_EQ(oTree.dropHighlight(), nullptr);
        EXPECT_EQ(outline(), kProgram);
        EXPECT_EQ(tables.componentGrid.rows(), blockRows);
        EXPECT_EQ(state.nextComponentId, 10);
        EXPECT_FALSE(state.isModified);
        EXPECT_FALSE(dragTimers.moDragExpand->Enabled());
        EXPECT_FALSE(dragTimers.moDragScroll->Enabled());
    }
    // The next press on a node moves that node; nothing comes from the palette.
    moveNode(componentKey(7), QStringLiteral("compArray(0)"));
    EXPECT_TRUE(outline().startsWith("START TIMER#7 IFVAR#2"));
    EXPECT_EQ(tables.componentGrid.rows(), 10);
}

TEST_F(BlockDropTest, BlockNumbersStopAt32767)
{
    struct Case {
        qint16 lastNumber;
        const char* kind;
        bool placed;
    };
    const Case kCases[] = {
        {32765, "IFVAR", true},  // 32766 and its parts 32767
        {32766, "IFVAR", false}, // its parts would need 32768
        {32766, "LED", true},
        {32767, "LED", false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.lastNumber) + " " + c.kind);
        buildProgram();
        state.nextComponentId = c.lastNumber;
        const int blockRows = tables.componentGrid.rows();

        dropFromPalette(QString::fromLatin1(c.kind), QStringLiteral("DRAGDROP"));

        EXPECT_FALSE(mouse.paletteDrag);
        if (c.placed) {
            const int n = c.lastNumber + 1;
            EXPECT_NE(oTree.find(componentKey(n)), nullptr);
            EXPECT_EQ(state.nextComponentId, K::isIfKind(QString::fromLatin1(c.kind)) ? n + 1 : n);
        } else {
            EXPECT_EQ(outline(), kProgram);
            EXPECT_EQ(tables.componentGrid.rows(), blockRows);
            EXPECT_EQ(state.nextComponentId, c.lastNumber);
            EXPECT_FALSE(state.isModified);
            EXPECT_EQ(oTree.dropHighlight(), nullptr);
        }
    }
}

TEST_F(BlockDropTest, AMoveAfterTheLastBlockNumberLeavesNoNumberToHandOut)
{
    struct Case {
        qint16 lastNumber;
        const char* kind; // takes the last number, or the last two
    };
    const Case kCases[] = {{32766, "LED"}, {32765, "IFVAR"}, {32765, "WHILECNT"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind);
        buildProgram();
        state.nextComponentId = c.lastNumber;
        dropFromPalette(QString::fromLatin1(c.kind), QStringLiteral("DRAGDROP"));
        ASSERT_EQ(state.nextComponentId, 32767);
        // The move rebuilds the tree and counts the numbers again.
        moveNode(componentKey(7), QStringLiteral("compArray(0)"));
        ASSERT_TRUE(outline().startsWith("START TIMER#7 IFVAR#2"));
        const QString program = outline();
        const int blockRows = tables.componentGrid.rows();
        state.isModified = false;

        dropFromPalette(K::LED, QStringLiteral("DRAGDROP"));

        EXPECT_EQ(outline(), program);
        EXPECT_EQ(tables.componentGrid.rows(), blockRows);
        EXPECT_EQ(state.nextComponentId, 32767);
        EXPECT_FALSE(state.isModified);
    }
}

TEST_F(BlockDropTest, AMovedBlockLandsBehindTheTargetsRow)
{
    struct Case {
        const char* moved;
        const char* target;
        const char* program;
    };
    const Case kCases[] = {
        // START: the first block of the program.
        {"compArray(7)", "compArray(0)",
         "START TIMER#7 IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF WHILE1#8{MOTOR#10} ENDWHILE1 DRAGDROP "
         "END"},
        // An IF, ELSIF, ELS or WHILE node: the first block of its branch or body.
        {"compArray(7)", "compArray(2)",
         "START IFVAR#2{TIMER#7 LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF WHILE1#8{MOTOR#10} ENDWHILE1 DRAGDROP "
         "END"},
        {"compArray(7)", "compArray(4)",
         "START IFVAR#2{LED#5} ELSIF#4{TIMER#7} ELS{BUZZER#6} ENDIF WHILE1#8{MOTOR#10} ENDWHILE1 DRAGDROP "
         "END"},
        {"compArray(7)", "else(3)",
         "START IFVAR#2{LED#5} ELSIF#4 ELS{TIMER#7 BUZZER#6} ENDIF WHILE1#8{MOTOR#10} ENDWHILE1 DRAGDROP "
         "END"},
        {"compArray(7)", "compArray(8)",
         "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF WHILE1#8{TIMER#7 MOTOR#10} ENDWHILE1 DRAGDROP "
         "END"},
        // A plain block: the next block after it, under the same parent.
        {"compArray(10)", "compArray(5)",
         "START IFVAR#2{LED#5 MOTOR#10} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 WHILE1#8 ENDWHILE1 DRAGDROP END"},
        // An end part: after the block it closes, at that block's level.
        {"compArray(10)", "endPartArray(3)",
         "START IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF MOTOR#10 TIMER#7 WHILE1#8 ENDWHILE1 DRAGDROP END"},
        {"compArray(6)", "endPartArray(9)",
         "START IFVAR#2{LED#5} ELSIF#4 ELS ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 BUZZER#6 DRAGDROP END"},
        // IF and WHILE blocks move whole.
        {"compArray(2)", "endPartArray(9)",
         "START TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF DRAGDROP "
         "END"},
        {"compArray(8)", "else(3)",
         "START IFVAR#2{LED#5} ELSIF#4 ELS{WHILE1#8{MOTOR#10} ENDWHILE1 BUZZER#6} ENDIF TIMER#7 DRAGDROP "
         "END"},
        {"compArray(8)", "compArray(0)",
         "START WHILE1#8{MOTOR#10} ENDWHILE1 IFVAR#2{LED#5} ELSIF#4 ELS{BUZZER#6} ENDIF TIMER#7 DRAGDROP "
         "END"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.moved) + " onto " + c.target);
        buildProgram();
        const int blockRows = tables.componentGrid.rows();
        const int attrRows = tables.attrValuesGrid.rows();

        moveNode(QString::fromLatin1(c.moved), QString::fromLatin1(c.target));

        EXPECT_EQ(outline(), QString::fromLatin1(c.program));
        EXPECT_TRUE(state.isModified);
        // The block keeps its rows; only its place changes.
        EXPECT_EQ(tables.componentGrid.rows(), blockRows);
        EXPECT_EQ(tables.attrValuesGrid.rows(), attrRows);
        EXPECT_EQ(oTree.dropHighlight(), nullptr);
        EXPECT_FALSE(drag.dragging());
        EXPECT_FALSE(mouse.dragArmed);
        EXPECT_FALSE(mouse.treeDragging);
    }
}

TEST_F(BlockDropTest, AnIfBlockWithoutItsElsePartMovesOntoAnotherBlocksElsePart)
{
    buildProgram();
    const int other = dropAtEnd(K::IFCNT); // 11, with else(12)
    oTree.remove(node(componentKey(4)));
    oTree.remove(node(elseKey(2)));
    flow.expandAll();
    ASSERT_EQ(outline(), "START IFVAR#2{LED#5} ENDIF TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 IFCNT#11 ELS ENDIF "
                         "DRAGDROP END");

    moveNode(componentKey(2), elseKey(other));

    EXPECT_EQ(outline(),
              "START TIMER#7 WHILE1#8{MOTOR#10} ENDWHILE1 IFCNT#11 ELS{IFVAR#2{LED#5} ENDIF} ENDIF "
              "DRAGDROP END");
}

TEST_F(BlockDropTest, ARefusedMoveLeavesTheTreeAndTheTablesAsTheyWere)
{
    struct Case {
        const char* moved;
        const char* target;
    };
    const Case kCases[] = {
        // The roots never move.
        {"compArray(0)", "compArray(7)"},
        {"compArray(1)", "compArray(7)"},
        {"DRAGDROP", "compArray(7)"},
        // A part moves only with its block.
        {"compArray(4)", "compArray(7)"},
        {"else(3)", "compArray(7)"},
        {"endPartArray(3)", "compArray(7)"},
        {"endPartArray(9)", "compArray(7)"},
        // Nothing goes behind the placeholder or END.
        {"compArray(7)", "DRAGDROP"},
        {"compArray(7)", "compArray(1)"},
        // Onto itself.
        {"compArray(7)", "compArray(7)"},
        {"compArray(2)", "compArray(2)"},
        // Into itself: its branches and body, its own parts.
        {"compArray(2)", "compArray(5)"},
        {"compArray(8)", "compArray(10)"},
        {"compArray(2)", "compArray(4)"},
        {"compArray(2)", "else(3)"},
        {"compArray(2)", "endPartArray(3)"},
        {"compArray(2)", "compArray(6)"},
        {"compArray(8)", "endPartArray(9)"},
        // Behind the row in front of it: where it already stands.
        {"compArray(7)", "endPartArray(3)"},
        {"compArray(8)", "compArray(7)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.moved) + " onto " + c.target);
        buildProgram();
        flow.flattenTree();
        const QString treeTable = tables.treeGrid.clipText();
        const QString blockTable = tables.componentGrid.clipText();
        const QString store = tables.attrValuesGrid.clipText();

        moveNode(QString::fromLatin1(c.moved), QString::fromLatin1(c.target));

        EXPECT_EQ(outline(), kProgram);
        EXPECT_EQ(tables.treeGrid.clipText(), treeTable);
        EXPECT_EQ(tables.componentGrid.clipText(), blockTable);
        EXPECT_EQ(tables.attrValuesGrid.clipText(), store);
        EXPECT_FALSE(state.isModified);
        EXPECT_EQ(state.nextComponentId, 10);
        EXPECT_EQ(oTree.dropHighlight(), nullptr);
    }
}

// A drop or move that places nothing leaves the project as Save would
// write it, the next block number and the modified mark as they were, and
// one highlighted node: the one whose block the view shows, also once a
// later delete has moved the view to START.
TEST_F(BlockDropTest, ADropOrMoveThatPlacesNothingLeavesTheProjectAsItWas)
{
    struct Case {
        QString dragged; // a palette kind, or the key of a node to move
        QString target;
    };
    std::vector<Case> cases = {
        // An ELSIF goes only right after an IF node or another ELSIF.
        {"ELSIF", "else(3)"},
        {"ELSIF", "compArray(0)"},
        {"ELSIF", "DRAGDROP"},
        {"ELSIF", "compArray(8)"},
        {"ELSIF", "endPartArray(9)"},
        {"ELSIF", "compArray(7)"},
        // A block onto its own child, its own parts and their branches.
        {"compArray(2)", "compArray(5)"},
        {"compArray(8)", "compArray(10)"},
        {"compArray(2)", "compArray(4)"},
        {"compArray(2)", "else(3)"},
        {"compArray(2)", "endPartArray(3)"},
        {"compArray(2)", "compArray(6)"},
        {"compArray(8)", "endPartArray(9)"},
        // Nothing behind the placeholder or END; parts and roots stay.
        {"compArray(7)", "DRAGDROP"},
        {"compArray(7)", "compArray(1)"},
        {"else(3)", "compArray(7)"},
        {"endPartArray(9)", "compArray(5)"},
        {"compArray(0)", "compArray(7)"},
        // Onto itself, or behind the row it already follows.
        {"compArray(7)", "compArray(7)"},
        {"compArray(7)", "endPartArray(3)"},
    };
    // END takes no block of any kind.
    for (const QString& kind : K::paletteKinds())
        cases.push_back({kind, componentKey(1)});

    for (const Case& c : cases) {
        for (const bool modified : {false, true}) {
            SCOPED_TRACE(c.dragged.toStdString() + " onto " + c.target.toStdString() +
                         (modified ? ", unsaved" : ", saved"));
            buildProgram();
            click(componentKey(6));
            state.isModified = modified;
            const Project before = project();

            if (palette.count(c.dragged))
                dropFromPalette(c.dragged, c.target);
            else
                moveNode(c.dragged, c.target);

            expectProjectAsItWas(before);
            EXPECT_EQ(state.isModified, modified);
            expectOneHighlightTheViewShows();

            deleteFromPopup(c.target == componentKey(7) ? componentKey(5) : componentKey(7));
            EXPECT_EQ(oTree.selectedItem(), oTree.firstRoot());
            expectOneHighlightTheViewShows();
        }
    }
}

TEST_F(BlockDropTest, ANodeDroppedOnItselfEndsTheDragNormally)
{
    buildProgram();
    startNodeDrag(componentKey(7));
    ASSERT_TRUE(drag.dragging());
    // The drop alone, before the tree's mouse-up.
    drag.pointerReleased(client()->mapToGlobal(at(componentKey(7))));
    EXPECT_EQ(oTree.dropHighlight(), nullptr);
    EXPECT_EQ(mouse.dragSourceNode, nullptr);
    EXPECT_FALSE(mouse.dragArmed);
    EXPECT_FALSE(mouse.treeDragging);

    // A refused move leaves no highlight, and the drag state for the
    // mouse-up to clear.
    startNodeDrag(componentKey(7));
    drag.pointerReleased(client()->mapToGlobal(at(QStringLiteral("DRAGDROP"))));
    EXPECT_EQ(oTree.dropHighlight(), nullptr);
    EXPECT_EQ(mouse.dragSourceNode, node(componentKey(7)));
    EXPECT_TRUE(mouse.dragArmed);
    EXPECT_TRUE(mouse.treeDragging);
    pointer.releaseAt(client(), at(QStringLiteral("DRAGDROP")));

    // A completed move leaves the flags for the mouse-up too, but not the
    // pressed node: the rebuild has replaced it.
    startNodeDrag(componentKey(7));
    drag.pointerReleased(client()->mapToGlobal(at(QStringLiteral("compArray(0)"))));
    ASSERT_TRUE(outline().startsWith("START TIMER#7"));
    EXPECT_EQ(mouse.dragSourceNode, nullptr);
    EXPECT_TRUE(mouse.dragArmed);
    EXPECT_TRUE(mouse.treeDragging);
}

TEST_F(BlockDropTest, SubtreeAndOwnPartTests)
{
    buildProgram();
    struct Case {
        const char* target;
        const char* of;
        bool inSubtree;
        bool ownPart;
    };
    const Case kCases[] = {
        {"compArray(5)", "compArray(2)", true, false},     {"compArray(2)", "compArray(2)", false, false},
        {"compArray(6)", "compArray(2)", false, false}, // below its ELSE part, not below the IF node
        {"compArray(6)", "else(3)", true, false},          {"compArray(4)", "compArray(2)", false, true},
        {"else(3)", "compArray(2)", false, true},          {"endPartArray(3)", "compArray(2)", false, true},
        {"endPartArray(9)", "compArray(2)", false, false}, // another block's end part
        {"endPartArray(9)", "compArray(8)", false, true},  {"compArray(7)", "compArray(7)", false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.target) + " of " + c.of);
        const platform::TreeNode* target = node(QString::fromLatin1(c.target));
        const platform::TreeNode* of = node(QString::fromLatin1(c.of));
        EXPECT_EQ(BlockDrop::isInSubtree(target, of), c.inSubtree);
        EXPECT_EQ(BlockDrop::isConnectedSibling(of, target), c.ownPart);
    }
}

} // namespace ostrel::testing
