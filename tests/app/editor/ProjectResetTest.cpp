/*
 * Checks what the editor holds right after EditorFixture has set it up, and that reset.refreshAll
 * rebuilds that same new project after edits. Grids, model defaults, editor state, caption, status
 * text, column widths and both drag timers are compared with fixed values. The second test also
 * checks that refreshAll swaps in fresh drag timers and leaves the old one stopped.
 */
#include "EditorFixture.h"

#include "app/editor/XTimer.h"

using namespace ostrel;

class ProjectResetTest : public ostrel::testing::EditorFixture {};

TEST_F(ProjectResetTest, LeavesANewProject)
{
    EXPECT_EQ(tables.componentGrid.rows(), 3);
    EXPECT_EQ(tables.attrValuesGrid.rows(), 3);
    EXPECT_EQ(tables.treeGrid.rows(), 1);
    EXPECT_EQ(tables.compPropGrid.rows(), 49);
    EXPECT_EQ(tables.propGrid.rows(), 6);
    EXPECT_EQ(model.getAttrValue(0, "UART Baud Rate"), "57600");
    EXPECT_EQ(model.getAttrValue(0, "LCD INIT"), "No");
    EXPECT_FALSE(state.isModified);
    EXPECT_EQ(state.nextComponentId, 1);
    EXPECT_TRUE(state.dragEnabled);
    EXPECT_EQ(state.scrollMargin, 32);
    EXPECT_EQ(state.dragThresholdX, 4);
    EXPECT_EQ(state.dragThresholdY, 5);
    EXPECT_EQ(surface.caption(), "Ostrel");
    EXPECT_EQ(surface.statusText(), "Ready...");
    EXPECT_EQ(tables.attributeGrid.clipText(), "Attribute\tValue\rLCD INIT\tNo\rUART Baud Rate\t57600");
    EXPECT_EQ(tables.propGrid.clipText(),
              "Property\tValue\rId\tcompArray(0)\rName\tStart\rType\tSTART\rTop\t\rLeft\t");
    EXPECT_EQ(tables.treeGrid.colWidth(1), 1800);
    EXPECT_EQ(tables.componentGrid.colWidth(0), 300);
    EXPECT_EQ(tables.attrValuesGrid.colWidth(3), 1200);
    EXPECT_EQ(tables.propGrid.colWidth(1), 1450);
    EXPECT_EQ(dragTimers.moDragExpand->Interval(), 1000);
    EXPECT_EQ(dragTimers.moDragScroll->Interval(), 200);
    EXPECT_FALSE(dragTimers.moDragExpand->Enabled());
    EXPECT_FALSE(dragTimers.moDragScroll->Enabled());
}

TEST_F(ProjectResetTest, ASecondResetForgetsTheProjectAndReplacesTheTimers)
{
    const QString blocks = tables.componentGrid.clipText();
    const QString store = tables.attrValuesGrid.clipText();
    const QString catalogue = tables.compPropGrid.clipText();
    dropAtEnd("VARIABLE");
    dropAtEnd("IFVAR");
    tables.treeGrid.setRows(7);
    model.showBlock(2);
    int ticks = 0;
    // The handler is kept in dragTimers rather than in the timer, so the timer built by refreshAll
    // still calls it and counts into ticks.
    dragTimers.moDragScroll_Tick = [&] { ++ticks; };
    const auto oldScroll = dragTimers.moDragScroll;
    oldScroll->setEnabled(true);
    EXPECT_EQ(services.activeTimerCount(), 1);

    reset.refreshAll();
    EXPECT_NE(dragTimers.moDragScroll, oldScroll);
    EXPECT_EQ(services.activeTimerCount(), 0); // the old timer does not go on ticking
    EXPECT_EQ(tables.componentGrid.clipText(), blocks);
    EXPECT_EQ(tables.attrValuesGrid.clipText(), store);
    EXPECT_EQ(tables.compPropGrid.clipText(), catalogue); // the IFVAR list reads "List()" again
    EXPECT_EQ(tables.treeGrid.rows(), 1);
    EXPECT_EQ(oTree.count(), 3);
    EXPECT_EQ(tables.propGrid.text(1, 1), "compArray(0)");
    EXPECT_FALSE(state.isModified);

    dragTimers.moDragScroll->setEnabled(true);
    services.advance(450);
    // With a 200 ms interval, 450 ms gives ticks at 200 and 400. None of them come from the
    // discarded timer.
    EXPECT_EQ(ticks, 2);
}
