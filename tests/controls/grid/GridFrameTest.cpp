/*
 * Paints the grid into a recording device and checks the calls of one frame: row stripes,
 * selection bands, text and check-box placement, progress bars, grid lines, focus marks, deferred
 * painting while Redraw is off, display formats, and row images. Most tests build a fixture,
 * change the grid, paint, and then filter the recorded calls by kind, rectangle and colour.
 * Expected rectangles are built from the column widths and a 16-pixel row pitch below the header.
 */
#include "controls/grid/GridParts.h"
#include "platform/controls/ImageListObject.h"
#include "platform/forms/Form.h"
#include "platform/core/VariantConvert.h"
#include "tests/controls/grid/PaintFixture.h"

#include <gtest/gtest.h>

namespace {

using gridtest::Call;
using gridtest::Kind;
using gridtest::PaintFixture;
using gridtest::rgb;
using gridtest::systemRgb;
using namespace kpcontrols;
using Events = FernGrid3::Events;
using platform::gdi::Rect;

// Two text columns of 60 and 80 pixels, W = 140.
struct TwoColumns : PaintFixture {
    TwoColumns()
    {
        g().AddColumn(QStringLiteral("First"), 60);
        g().AddColumn(QStringLiteral("Second"), 80);
    }
    int header() { return painter().lHeaderHeight; }
    // Rows step 16 pixels below the header, so position 2 starts at header + 32.
    int rowTop(int position) { return header() + 16 * position; }
    // The colours of the fills that span a row's background, in order.
    std::vector<QColor> rowFills()
    {
        std::vector<QColor> out;
        for (const Call& c : calls(Kind::FillRect))
            if (c.rect.left == 0 && c.rect.right == 140 && c.rect.height() == 15)
                out.push_back(c.color);
        return out;
    }
};

TEST(GridFrame, StripesTakeTheDisplayPositionsParity)
{
    TwoColumns f;
    f.addRows({"a", "b", "c"});
    f.g().setStriped(true);
    f.frame();
    // Positions 0, 1 and 2 give white, stripe, white.
    EXPECT_EQ(f.rowFills(), (std::vector<QColor>{rgb(0xFFFFFF), rgb(0xF5F5F5), rgb(0xFFFFFF)}));

    // Counted from display position 0 whatever the top row is.
    for (int i = 0; i < 20; ++i)
        f.g().AddItem(QStringLiteral("more"));
    // With the top row at display position 1, the first painted row is odd and takes the stripe
    // colour rather than white.
    f.bars().SetScrollValue(GridScrollBars::Vertical, 1);
    f.frame();
    ASSERT_FALSE(f.rowFills().empty());
    EXPECT_EQ(f.rowFills()[0], rgb(0xF5F5F5));

    f.bars().SetScrollValue(GridScrollBars::Vertical, 0);
    f.g().setBackColor(platform::OleColor(0x8000000F)); // button face: no stripes
    f.frame();
    // Every row background then takes the system colour that the back colour resolves to.
    for (const QColor& c : f.rowFills())
        EXPECT_EQ(c, systemRgb(0x8000000F));
}

TEST(GridFrame, ASelectedRowIsABandWithFullRowSelectOrMultiSelect)
{
    struct Case {
        bool fullRowSelect;
        bool multiSelect;
        bool band;
    };
    // Either FullRowSelect or MultiSelect gives a band; with both off, the selected row is drawn
    // as ordinary cells.
    const Case cases[] = {{true, false, true}, {false, true, true}, {false, false, false}};
    for (const auto& c : cases) {
        // The trace label reads 10 for full-row select, 1 for multi-select and 0 for neither.
        SCOPED_TRACE(c.fullRowSelect * 10 + c.multiSelect);
        TwoColumns f;
        f.addRows({"a\tA", "b\tB"});
        f.g().setFullRowSelect(c.fullRowSelect);
        f.g().setMultiSelect(c.multiSelect);
        f.g().setItemSelected(1, true);
        f.g().setCellBackColor(1, 1, platform::OleColor(0x00FF00));
        f.frame();
        const int y = f.rowTop(1);
        bool sawBand = false;
        bool sawCellColour = false;
        for (const Call& call : f.calls(Kind::FillRect)) {
            // The band starts 3 pixels in and one pixel below the row top, and runs to the right
            // edge at 140.
            if (call.rect == Rect{3, y + 1, 140, y + 16} && call.color == systemRgb(0x8000000D))
                sawBand = true;
            // Row 1's column-1 cell spans x 60 to 140 at full row height.
            if (call.rect == Rect{60, y, 140, y + 16} && call.color == rgb(0x00FF00))
                sawCellColour = true;
        }
        EXPECT_EQ(sawBand, c.band);
        EXPECT_EQ(sawCellColour, !c.band); // cell colours do not show in a band
        const QColor bandText = systemRgb(0x8000000E);
        EXPECT_EQ(f.textOf(QStringLiteral("b"))->color == bandText, c.band);
        EXPECT_EQ(f.textOf(QStringLiteral("B"))->color == bandText, c.band);
        // Row 0 is not selected, so its text never takes the band's text colour.
        EXPECT_NE(f.textOf(QStringLiteral("a"))->color, bandText);
    }
}

TEST(GridFrame, TextsSitInsideTheirCellsBehindCheckBoxes)
{
    TwoColumns f;
    f.addRows({"a\tA"});
    f.frame();
    // Column 1's text keeps 3 pixels from each edge of its 60 to 140 span; column 0's text starts
    // at 6.
    EXPECT_EQ(f.textOf(QStringLiteral("a"))->rect.left, 6);
    EXPECT_EQ(f.textOf(QStringLiteral("A"))->rect.left, 63);
    EXPECT_EQ(f.textOf(QStringLiteral("A"))->rect.right, 137);
    EXPECT_EQ(f.textOf(QStringLiteral("a"))->flags, 0x40024u); // left-centre, single line, ellipsis

    f.g().setCheckBoxes(true);
    f.g().setItemChecked(0, true);
    f.frame();
    // With check boxes on, column 0's text moves from 6 to 15, past the box drawn from x 3 to 12.
    EXPECT_EQ(f.textOf(QStringLiteral("a"))->rect.left, 15);
    const auto boxes = f.calls(Kind::FrameControl);
    ASSERT_EQ(boxes.size(), 1u);
    const int y = f.rowTop(0);
    EXPECT_EQ(boxes[0].rect, (Rect{3, y, 12, y + 16}));
    EXPECT_EQ(boxes[0].flags, 0x4400u); // flat and checked
}

TEST(GridFrame, CheckBoxAndProgressCellsDrawNoText)
{
    TwoColumns f;
    // Columns now span 0-60, 60-140, 140-180 and 180-282.
    f.g().AddColumn(QStringLiteral("Done"), 40, fgAlignCenterCenter, fgBoolean);
    f.g().AddColumn(QStringLiteral("Bar"), 102, fgAlignLeftCenter, fgProgressBar);
    f.addRows({"a\tA", "b\tB"});
    f.g().setCellChecked(1, 2, true);
    // Row 0 gets an empty bar and row 1 a full one.
    qint16 none = 0, full = 100;
    f.g().setCellProgressValue(0, 3, none);
    f.g().setCellProgressValue(1, 3, full);
    // Drops the events from setup so that only this frame's BeforeDrawText events are counted.
    f.events.clear();
    f.frame();
    EXPECT_EQ(f.count(Events::BeforeDrawText), 4); // the two text columns of two rows
    EXPECT_EQ(f.texts().size(), 4u + 4u);          // four headers and four cells

    const auto boxes = f.calls(Kind::FrameControl);
    ASSERT_EQ(boxes.size(), 2u);
    // Row 0's box is unchecked and row 1's is checked, matching the values set above.
    EXPECT_EQ(boxes[0].flags, 0x4000u);
    EXPECT_EQ(boxes[1].flags, 0x4400u);
    // The box is centred on column 2: the column's middle is 140 + 40 / 2 = 160, and the box's
    // left edge is half the box size before that.
    EXPECT_EQ(boxes[1].rect.left, 140 + 20 - f.painter().lCheckSize / 2);

    std::vector<Rect> bars;
    for (const Call& c : f.calls(Kind::FillRect))
        if (c.color == rgb(0x8080FF))
            bars.push_back(c.rect);
    const int y = f.rowTop(1);
    ASSERT_EQ(bars.size(), 1u); // value 0 shows nothing
    // A full bar spans x 182 to 280 inside the column's 180 to 282, and y + 2 to y + 14 of its
    // 16-pixel row.
    EXPECT_EQ(bars[0], (Rect{182, y + 2, 180 + 100, y + 14}));
}

TEST(GridFrame, GridLinesAlongRowTopsAndColumnLeftEdges)
{
    TwoColumns f;
    f.addRows({"a", "b"});
    f.frame();
    std::vector<std::pair<QPoint, QPoint>> lines;
    for (const Call& c : f.calls(Kind::LineTo))
        if (c.color == rgb(0xC0C0C0))
            lines.emplace_back(c.from, c.point);
    const int h = f.header();
    // Horizontal lines at the tops of rows 0 and 1 run the full 140 pixels, and vertical lines at
    // x 0 and 60 run down both rows to h + 32; no line is expected at x 140 or below the last row.
    const std::vector<std::pair<QPoint, QPoint>> expected{
        {{0, h}, {140, h}}, {{0, h + 16}, {140, h + 16}}, {{0, h}, {0, h + 32}}, {{60, h}, {60, h + 32}}};
    EXPECT_EQ(lines, expected);

    TwoColumns empty;
    empty.frame();
    // With no rows, any grid-coloured line recorded must have zero length.
    for (const Call& c : empty.calls(Kind::LineTo))
        if (c.color == rgb(0xC0C0C0))
            EXPECT_EQ(c.from, c.point); // no line below the header
}

TEST(GridFrame, FocusByModeAndStyle)
{
    struct Case {
        qint32 mode;
        qint32 style;
        bool fullRowSelect;
        bool focus;
        std::optional<Kind> kind;
        int left;
        int right;
    };
    // Only a focused grid with a focus mode draws a mark. Here fgRow needs full-row select, and
    // fgCol frames column 1 alone from 60 to 140. In these cases the heavy style gives a FrameRect
    // and the light style a FocusRect.
    const Case cases[] = {
        {fgRow, fgFRHeavy, true, true, Kind::FrameRect, 3, 140},
        {fgRow, fgFRLight, true, true, Kind::FocusRect, 3, 140},
        {fgRow, fgFRHeavy, false, true, std::nullopt, 0, 0},
        {fgCol, fgFRHeavy, false, true, Kind::FrameRect, 60, 140},
        {fgRow, fgFRHeavy, true, false, std::nullopt, 0, 0},
        {fgFocusNone, fgFRHeavy, true, true, std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.style * 10 + c.fullRowSelect);
        TwoColumns f;
        f.addRows({"a", "b", "c"});
        f.g().setRow(1);
        f.g().setCol(1);
        f.g().setFocusRectMode(c.mode);
        f.g().setFocusRectStyle(c.style);
        f.g().setFullRowSelect(c.fullRowSelect);
        // Focus is taken from the painter's flag, which is set per case.
        f.painter().bHasFocus = c.focus;
        f.frame();
        // Both kinds are gathered into one list, so a case that draws the wrong kind still fails
        // on size or kind.
        std::vector<Call> found = f.calls(Kind::FocusRect);
        for (const Call& frame : f.calls(Kind::FrameRect))
            found.push_back(frame);
        if (!c.kind) {
            EXPECT_TRUE(found.empty());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].kind, *c.kind);
        const int y = f.rowTop(1);
        EXPECT_EQ(found[0].rect, (Rect{c.left, y + 1, c.right, y + 16}));
        if (c.kind == Kind::FrameRect)
            EXPECT_EQ(found[0].color, rgb(0x00FFFF));
    }
}

TEST(GridFrame, RedrawFalseDefersAndDrops)
{
    TwoColumns f;
    f.addRows({"a"});
    f.g().setRedraw(false);
    f.events.clear();
    // Presents are compared with this baseline rather than with zero.
    const int presents = f.presents;
    f.device.clear();
    // With Redraw off, an unforced DrawGrid records no device calls and presents nothing, yet
    // AfterDrawGrid is still raised while BeforeDrawGrid is not.
    f.g().DrawGrid(false);
    EXPECT_TRUE(f.device.calls().empty());
    EXPECT_EQ(f.count(Events::AfterDrawGrid), 1);
    EXPECT_EQ(f.count(Events::BeforeDrawGrid), 0);
    EXPECT_EQ(f.presents, presents);

    f.g().setRedraw(true); // the pending frame
    EXPECT_EQ(f.presents, presents + 1);

    // Turning Redraw off a second time while a frame is pending discards that frame, so turning it
    // back on presents nothing new.
    f.g().setRedraw(false);
    f.g().DrawGrid(false);
    f.g().setRedraw(false); // drops it
    f.g().setRedraw(true);
    EXPECT_EQ(f.presents, presents + 1);

    f.g().DrawGrid(true); // a forced frame paints whatever Redraw says
    EXPECT_EQ(f.presents, presents + 2);
}

TEST(GridFrame, AFormatShowsWithoutRewritingTheCell)
{
    TwoColumns f;
    f.g().setColFormat(1, QStringLiteral("0.00"));
    f.addRows({"a\t1.005", "b\t2"});
    f.frame();
    // A second frame still shows 1.00 while the cell still holds 1.005, so the format is never
    // applied to an already formatted text.
    f.frame();
    ASSERT_NE(f.textOf(QStringLiteral("1.00")), nullptr);
    EXPECT_NE(f.textOf(QStringLiteral("2.00")), nullptr);
    EXPECT_EQ(f.g().CellText(0, 1), QStringLiteral("1.005"));

    // A handler's text is drawn and kept.
    f.onEvent = [](platform::com::MemberId id, platform::com::Arguments& args) {
        if (id == Events::BeforeDrawText && platform::toLong(args[1]) == 0 && platform::toLong(args[0]) == 1)
            args[2] = platform::Variant(QStringLiteral("host"));
    };
    f.frame();
    EXPECT_NE(f.textOf(QStringLiteral("host")), nullptr);
    // Unlike a format, the handler's text is written back into the cell, and other cells keep
    // their own text.
    EXPECT_EQ(f.g().CellText(1, 0), QStringLiteral("host"));
    EXPECT_EQ(f.g().CellText(0, 0), QStringLiteral("a"));
}

TEST(GridFrame, AlwaysCompletesWhateverHandlersDo)
{
    struct Case {
        const char* name;
        std::function<void(FernGrid3&, platform::com::MemberId, platform::com::Arguments&)> handler;
    };
    // Each handler disturbs a frame in progress: it puts 1000 into BeforeDrawGrid's second
    // argument, removes the last row during text drawing, or adds a column as the frame starts.
    const Case cases[] = {
        {"EndRow past the rows",
         [](FernGrid3&, platform::com::MemberId id, platform::com::Arguments& args) {
             if (id == Events::BeforeDrawGrid)
                 args[1] = platform::Variant(qint32(1000));
         }},
        {"rows removed while drawn",
         [](FernGrid3& g, platform::com::MemberId id, platform::com::Arguments&) {
             if (id == Events::BeforeDrawText && g.ItemCount() > 1)
                 g.RemoveItem(g.ItemCount() - 1);
         }},
        {"a column added while drawn",
         [](FernGrid3& g, platform::com::MemberId id, platform::com::Arguments&) {
             if (id == Events::BeforeDrawGrid && g.Cols() < 3)
                 g.AddColumn(QStringLiteral("late"), 30);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TwoColumns f;
        f.addRows({"a", "b", "c"});
        f.onEvent = [&](platform::com::MemberId id, platform::com::Arguments& args) { c.handler(f.g(), id, args); };
        f.events.clear();
        EXPECT_NO_THROW(f.frame());
        // Whatever the handler did, the frame must finish without throwing and still raise
        // AfterDrawGrid.
        EXPECT_GE(f.count(Events::AfterDrawGrid), 1);
    }
}

TEST(GridFrame, AFrameAskedForInsideAFrameFollowsItOnce)
{
    TwoColumns f;
    f.addRows({"a"});
    int asked = 0;
    f.onEvent = [&](platform::com::MemberId id, platform::com::Arguments&) {
        // asked++ < 1 lets only the first BeforeDrawGrid ask for another frame, so the request
        // cannot repeat; the inner request adds exactly one frame, two in all.
        if (id == Events::BeforeDrawGrid && asked++ < 1)
            f.g().DrawGrid(true);
    };
    const int before = f.painter().framesPainted();
    f.g().DrawGrid(true);
    EXPECT_EQ(f.painter().framesPainted(), before + 2);
}

} // namespace

namespace {

// Makes an image list of count solid red pictures, each size by size pixels.
platform::com::Ref<platform::ImageListObject> listOf(int size, int count)
{
    auto list = platform::ImageListObject::create(QSize(size, size));
    for (int i = 0; i < count; ++i) {
        QImage picture(size, size, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        list->add(picture);
    }
    return list;
}

TEST(GridFrame, RowImagesSitBehindTheCheckBoxInTheParentsUnits)
{
    struct Case {
        int imageSize;
        qint32 rowHeightMin;
        int parentScaleMode;
        int top; // the image's offset in its row
    };
    const Case cases[] = {
        {16, 21, 3, 2},  // 2.5 rounds to 2
        {16, 21, 1, 2},  // positions go to the list in twips and come back
        {24, 16, 3, -4}, // taller than the row: drawn, cut to the cell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imageSize * 10 + c.parentScaleMode);
        TwoColumns f;
        platform::forms::Form parent;
        parent.setScaleMode(c.parentScaleMode);
        auto list = listOf(c.imageSize, 2);
        // The form becomes the list's parent, so its scale mode sets the units in which positions
        // pass through the list.
        list->setParent(platform::com::Ref<platform::com::Dispatch>(parent.hostObject()));
        f.g().setCheckBoxes(true);
        f.g().setRowHeightMin(c.rowHeightMin);
        f.g().setImageList(platform::com::ObjectRef(list.get()));
        f.addRows({"a", "b", "c"});
        f.g().setItemImage(0, platform::Variant(qint32(1)));
        f.g().setItemImage(1, platform::Variant(qint32(-2))); // the absolute value names the image
        f.g().setItemImage(2, platform::Variant(qint32(7)));  // no such image: left out
        f.frame();
        const auto images = f.calls(Kind::Image);
        // Only rows 0 and 1 draw, image 1 and image 2 (named by -2); image 7 is not in a two-image
        // list.
        ASSERT_EQ(images.size(), 2u);
        // Each image is centred in its row: (21 - 16) / 2 = 2.5 gives 2, and (16 - 24) / 2 = -4
        // starts a tall image above the row top, right after the check box at x lCheckSize.
        const int h = f.painter().RowHeightPixels();
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(images[std::size_t(row)].point, QPoint(f.painter().lCheckSize, f.header() + row * h + c.top));
            EXPECT_EQ(images[std::size_t(row)].imageSize, QSize(c.imageSize, c.imageSize));
        }
        EXPECT_GT(f.count(Events::AfterDrawGrid), 0);
    }
}

} // namespace
