/*
 * Checks the grid painter's layout numbers: row height, check box size, text and image offsets,
 * header height, text flags, the count of visible rows, and the mapping from pixels to rows,
 * columns and cell bounds. Each test builds a PaintFixture, sets grid properties, and either calls
 * CalcMetrics or reads values the painter works out on demand, comparing them with hand-computed
 * pixels. Out-of-range row or column indices are expected to raise runtime error 9, read through
 * errorOf.
 */
#include "controls/grid/GridParts.h"
#include "platform/controls/ImageListObject.h"
#include "platform/core/RuntimeError.h"
#include "tests/controls/grid/PaintFixture.h"

#include <gtest/gtest.h>

namespace {

using gridtest::errorOf;
using gridtest::PaintFixture;
using namespace kpcontrols;

// Builds a square image list of `count` pictures, the first red and the rest blue.
platform::com::Ref<platform::ImageListObject> imagesOf(int size, int count = 2)
{
    auto list = platform::ImageListObject::create(QSize(size, size));
    for (int i = 0; i < count; ++i) {
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(i == 0 ? Qt::red : Qt::blue);
        list->add(picture);
    }
    return list;
}

// One row of the metrics table: the minimum row height, check boxes on or off and the image size
// go in; the rest are the expected painter fields.
struct MetricsCase {
    qint32 rowHeightMin;
    bool checkBoxes;
    int imageSize; // 0: no image list
    qint32 rowHeight;
    qint32 checkSize;
    qint32 textLeft;
    qint32 imageLeft;
    qint32 imageTop;
};

TEST(GridMetrics, FollowRowHeightCheckBoxesAndImages)
{
    // In the fifth case a 16-pixel image in a 21-pixel row gets a top of (21 - 16) / 2 = 2.5, kept
    // as 2, and text starts at 21, 18 pixels past the image's left of 3; with check boxes as well
    // the image moves to 16 and the text to 16 + 18 = 34.
    const MetricsCase cases[] = {
        {0, false, 0, 16, 12, 3, 3, 0},
        {14, false, 0, 14, 10, 3, 3, 0},
        {17, false, 0, 17, 16, 3, 3, 0},   // every height above 16 gives 16, not 13
        {0, true, 0, 16, 12, 12, 12, 0},   // the check box occupies x 3 to 12
        {21, false, 16, 21, 16, 21, 3, 2}, // 2.5 rounds to 2; text 18 behind the image
        {21, true, 16, 21, 16, 34, 16, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowHeightMin * 100 + c.checkBoxes * 10 + c.imageSize);
        PaintFixture f;
        // The list is built even for size 0, but it is given to the grid only when imageSize is
        // non-zero.
        auto list = imagesOf(c.imageSize == 0 ? 16 : c.imageSize);
        if (c.imageSize)
            f.g().setImageList(platform::com::ObjectRef(list.get()));
        f.g().setRowHeightMin(c.rowHeightMin);
        f.g().setCheckBoxes(c.checkBoxes);
        // CalcMetrics is called so the fields read below reflect the properties just set.
        f.painter().CalcMetrics();
        EXPECT_EQ(f.painter().RowHeightPixels(), c.rowHeight);
        EXPECT_EQ(f.painter().lCheckSize, c.checkSize);
        EXPECT_EQ(f.painter().lTextLeft, c.textLeft);
        EXPECT_EQ(f.painter().lImageLeft, c.imageLeft);
        EXPECT_EQ(f.painter().lImageTop, c.imageTop);
    }
}

TEST(GridMetrics, ASubPixelRowHeightIsOnePixel)
{
    PaintFixture f;
    // With twips as scale units, 15 to a pixel, a minimum of 5 is a third of a pixel; the row
    // height is raised to 1 and ItemsVisible must then run without raising.
    f.g().setScaleUnits(1); // twips: 5 twips are a third of a pixel
    f.g().setRowHeightMin(5);
    EXPECT_EQ(f.painter().RowHeightPixels(), 1);
    f.g().AddItem(QStringLiteral("a"));
    EXPECT_NO_THROW(f.painter().ItemsVisible());
}

TEST(GridMetrics, TheHeaderFitsTheFontAndTheRows)
{
    struct Case {
        qint32 rowHeightMin;
        qint32 header;
    };
    // With no minimum a 13-pixel font gives a 17-pixel header; a 21-pixel minimum row height lifts
    // it to 21.
    const Case cases[] = {{0, 17}, {21, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rowHeightMin);
        PaintFixture f;
        f.g().setFont(gridtest::fontOfHeight(13)); // "A" of 13 pixels
        f.g().setRowHeightMin(c.rowHeightMin);
        // HeaderHeight works the value out on demand, and CalcMetrics stores the same value in
        // lHeaderHeight.
        EXPECT_EQ(f.painter().HeaderHeight(), c.header);
        f.painter().CalcMetrics();
        EXPECT_EQ(f.painter().lHeaderHeight, c.header);
    }
}

TEST(GridMetrics, AFontPutMeasuresTheHeaderAtOnce)
{
    PaintFixture f;
    f.g().setFont(gridtest::fontOfHeight(13));
    // Setting a font updates lHeaderHeight at once, without CalcMetrics: a 13-pixel font gives 17
    // and a 20-pixel one gives 24, 4 above the font each time.
    EXPECT_EQ(f.painter().lHeaderHeight, 17);
    f.g().setFont(gridtest::fontOfHeight(20));
    EXPECT_EQ(f.painter().lHeaderHeight, 24);
}

TEST(GridMetrics, TextFlagsFollowDisplayEllipsis)
{
    PaintFixture f;
    f.painter().CalcMetrics();
    // Turning DisplayEllipsis off drops the 0x40000 part of the flags and keeps 0x20.
    EXPECT_EQ(f.painter().lTextFlags, 0x40020u);
    f.g().setDisplayEllipsis(false);
    f.painter().CalcMetrics();
    EXPECT_EQ(f.painter().lTextFlags, 0x20u);
}

// Rows below a header of 17 pixels in a client area of `height` pixels.
struct VisibleCase {
    int height;
    qint32 border;
    qint32 visible;
};

TEST(GridGeometry, ItemsVisibleCountsHalfVisibleRows)
{
    // Rows are 16 pixels here: 120 pixels hold 7.5 rows, counted as 8, and 104 hold 6.5, counted
    // as 6, so a half row rounds to the even count; 128 hold exactly 8.
    const VisibleCase cases[] = {
        {17 + 120, fgBorderNone, 8}, // 7.5 rows
        {17 + 104, fgBorderNone, 6}, // 6.5 rows
        {17 + 128, fgBorderNone, 8},
        {17 + 124, fgSingle, 8},     // the border takes 4 of the client area
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        PaintFixture f(200, c.height);
        f.g().setFont(gridtest::fontOfHeight(13));
        f.g().setBorderStyle(c.border);
        // The frame's border narrows the client area; the extent makes up for it.
        const int frame = c.border == fgSingle ? 4 : 0;
        // The extent is in twips, 15 to a pixel, so the control is 200 by height + frame pixels
        // and scaleHeight still equals height once a single border takes its 4.
        f.g().setExtent(200 * 15.0, (c.height + frame) * 15.0);
        EXPECT_EQ(f.g().scaleHeight(), c.height);
        EXPECT_EQ(f.painter().ItemsVisible(), c.visible);
    }
}

TEST(GridGeometry, RowAtYColumnAtXAndRowTop)
{
    PaintFixture f;
    f.g().setFont(gridtest::fontOfHeight(13)); // header 17
    f.g().AddColumn(QStringLiteral("A"), 50);
    f.g().AddColumn(QStringLiteral("B"), 40);
    f.g().AddColumn(QStringLiteral("C"), 30);
    // Column B is hidden so that the X lookups skip it.
    f.g().setColVisible(1, false);
    f.addRows({"a", "b", "c"});
    f.g().setRowHeightMin(30); // the next row is taller
    f.g().AddItem(QStringLiteral("d"));
    // Rows a to c keep the 16-pixel height, while d, added while the minimum was 30, stays 30 high
    // after the minimum is reset.
    f.g().setRowHeightMin(0);

    struct YCase {
        float y;
        qint32 row;
    };
    // Up to y 17 is header; past it the offset from 17 is rounded and laid against the row
    // heights, so 33 (offset 16) starts row 1, 65 (offset 48) starts the taller row 3, and 95
    // (offset 78 = 48 + 30) lies past the last row.
    const YCase ys[] = {
        {0, -1}, {17, -1},      // the header, to its bottom edge
        {17.4f, 0},             // below the header: the offset rounds to 0
        {18, 0}, {32, 0}, {33, 1}, {64, 2}, {65, 3}, {94, 3}, {95, -1},
    };
    for (const auto& c : ys) {
        SCOPED_TRACE(c.y);
        EXPECT_EQ(f.painter().RowAtY(c.y), c.row);
    }

    struct XCase {
        float x;
        qint32 col;
    };
    // Column A spans x 1 to 50 and B is hidden, so C follows at 51 to 80; 0 and 81 hit no column.
    const XCase xs[] = {{0, -1}, {1, 0}, {50, 0}, {51, 2}, {80, 2}, {81, -1}};
    for (const auto& c : xs) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(f.painter().ColumnAtX(c.x), c.col);
    }

    EXPECT_EQ(f.painter().RowTop(0), 17);
    EXPECT_EQ(f.painter().RowTop(3), 17 + 48);
    EXPECT_EQ(f.painter().RowTop(4), 17 + 48 + 30); // the bottom edge of the last row
    // RowTop accepts 0 to the row count, 4 here, and raises 9 outside that range.
    EXPECT_EQ(errorOf([&] { f.painter().RowTop(5); }), 9);
    EXPECT_EQ(errorOf([&] { f.painter().RowTop(-1); }), 9);
}

TEST(GridGeometry, WithoutColumnHeadersTheHeaderCountsAsARow)
{
    PaintFixture f;
    platform::PropertyBag bag;
    // With ColumnHeaders off, the space above the first row counts as row 0, so y 16 is row 0, 32
    // is row 1 and 48 is past both rows.
    bag.writeProperty(QStringLiteral("ColumnHeaders"), false, true);
    f.g().runReadProperties(bag);
    f.g().AddColumn(QStringLiteral("A"), 50);
    f.addRows({"a", "b"});
    EXPECT_EQ(f.painter().RowAtY(16), 0);
    EXPECT_EQ(f.painter().RowAtY(32), 1);
    EXPECT_EQ(f.painter().RowAtY(48), -1);
}

TEST(GridGeometry, CellBoundsLeaveTheCheckBoxZone)
{
    PaintFixture f;
    f.g().AddColumn(QStringLiteral("A"), 50);
    f.g().AddColumn(QStringLiteral("B"), 40);
    f.g().AddItem(QStringLiteral("a"));
    // Without check boxes column B starts at 50, right after A's 50 pixels.
    EXPECT_EQ(f.painter().CellBounds(1).left, 50);
    f.g().setCheckBoxes(true);
    const auto first = f.painter().CellBounds(0);
    // With check boxes the first cell starts at 15 and loses that width, 50 - 15 = 35, while
    // ColLeft(1) still reports 50.
    EXPECT_EQ(first.left, 15);
    EXPECT_EQ(first.width, 35);
    EXPECT_EQ(f.g().ColLeft(1), 50);
    // A column index past the two columns raises 9 in both CellBounds and CheckBoxRect.
    EXPECT_EQ(errorOf([&] { f.painter().CellBounds(5); }), 9);
    EXPECT_EQ(errorOf([&] { f.painter().CheckBoxRect(3, 0, 0); }), 9);
}

} // namespace
