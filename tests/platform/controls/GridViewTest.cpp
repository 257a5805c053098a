/*
 * Checks that GridView lays out a TextTable in pixels from widths given in twips, finds the cell
 * under a point, keeps the title row fixed while the other rows scroll, turns a click into a
 * signal and a current cell, and paints the area beyond the cells in its own colour. The fixture
 * builds a 40-row, 3-column table whose row 0 holds titles and whose rows 1 to 39 hold their own
 * number in column 0. It shows the table in a 300 by 200 view at 15 twips per pixel.
 */
#include "platform/controls/GridView.h"
#include "platform/controls/TextTable.h"
#include "platform/core/Units.h"

#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using platform::GridView;
using platform::TextTable;

namespace {

struct GridFixture : ::testing::Test {
    GridFixture() : scale(15, 15)
    {
        table.setTitles({"Attribute", "Value", "Extra"});
        table.setColWidth(0, 1750); // 116.67 px -> 117
        table.setColWidth(1, 2400); // 160 px
        for (int r = 1; r < table.rows(); ++r)
            table.setText(r, 0, QString::number(r));
        view.resize(300, 200);
        view.setTable(&table);
        view.show();
    }
    // Members are built in declaration order, so this is built before the table and view and
    // outlives both.
    platform::ScopedTwipsPerPixel scale;
    TextTable table{40, 3};
    GridView view;
};

} // namespace

TEST_F(GridFixture, ColumnsAndRowsAreSizedFromTwips)
{
    EXPECT_EQ(view.colWidthPixels(0), 117);
    EXPECT_EQ(view.colWidthPixels(1), 160);
    EXPECT_EQ(view.colWidthPixels(2), 64); // the default width
    EXPECT_EQ(view.rowHeightPixels(3), 16);
    // Column 1 starts after column 0's 117 px, and row 2 starts at 2 × 16 = 32. Rows run from 0 to
    // 39, so row 40 has no rectangle.
    EXPECT_EQ(view.cellRect(2, 1), QRect(117, 32, 160, 16));
    EXPECT_EQ(view.cellRect(40, 0), QRect());
}

TEST_F(GridFixture, HitTestFindsTheCellUnderAPoint)
{
    struct Case {
        QPoint pos;
        int row, col;
    };
    // Column 0 covers x 0 to 116 and column 1 starts at 117. The point (290, 47) lies in column 2,
    // which starts at 277, and on the last pixel of row 2. The 40 rows end at y 639, so y 643 hits
    // nothing.
    const Case cases[] = {
        {{5, 5}, 0, 0},
        {{116, 17}, 1, 0},
        {{117, 17}, 1, 1},
        {{290, 47}, 2, 2},
        {{5, 40 * 16 + 3}, -1, -1}, // below the last row (out of the view, but no cell either)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1,%2").arg(c.pos.x()).arg(c.pos.y()).toStdString());
        const GridView::Cell cell = view.cellAt(c.pos);
        EXPECT_EQ(cell.row, c.row);
        EXPECT_EQ(cell.col, c.col);
    }
}

TEST_F(GridFixture, FixedRowsStayWhileTheOthersScroll)
{
    // Scrolling 32 px moves row 3 from 48 up to 16, just under the fixed title row. A point at y
    // 20 plus the 32 px offset is 52, which lies inside row 3.
    view.verticalScrollBar()->setValue(32);
    EXPECT_EQ(view.cellRect(0, 0).top(), 0);
    EXPECT_EQ(view.cellRect(3, 0).top(), 16);
    EXPECT_EQ(view.cellAt({5, 20}).row, 3);
    EXPECT_EQ(view.cellAt({5, 5}).row, 0);
}

TEST_F(GridFixture, ClickMakesTheCellCurrent)
{
    int clickedRow = -1;
    QObject::connect(&view, &GridView::cellClicked, [&](int r, int) { clickedRow = r; });
    // x 130 lies in column 1 (117 to 276) and y 40 lies in row 2 (32 to 47).
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(130, 40));
    EXPECT_EQ(clickedRow, 2);
    EXPECT_EQ(view.currentCell().row, 2);
    EXPECT_EQ(view.currentCell().col, 1);
    // A title cell is reported but does not become current.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clickedRow, 0);
    EXPECT_EQ(view.currentCell().row, 2);
}

TEST(GridViewBackground, TheAreaBeyondTheCellsTakesItsOwnColour)
{
    platform::ScopedTwipsPerPixel scale(15, 15);
    TextTable table(3, 2); // 2 × 64 px wide, 3 × 16 px high
    table.setText(1, 0, "x");
    GridView view;
    view.resize(300, 200);
    view.setTable(&table);
    const QColor beyond(0xFF, 0xFF, 0xF4);
    view.setBackColorBkg(beyond);
    view.show();
    // The cells end at x 128 and y 48, so the first two points fall outside them, while (100, 40)
    // lies in row 2, column 1.
    const QImage shot = view.viewport()->grab().toImage();
    const struct {
        const char* where;
        QPoint at;
        QColor colour;
    } kPoints[] = {
        {"right of the last column", {200, 20}, beyond},
        {"below the last row", {20, 120}, beyond},
        {"inside a cell", {100, 40}, view.palette().base().color()},
    };
    for (const auto& c : kPoints) {
        SCOPED_TRACE(c.where);
        EXPECT_EQ(shot.pixelColor(c.at), c.colour);
    }
}
