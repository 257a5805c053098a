/*
 * Paints the grid into a drawing surface and decides when to paint. DrawGrid paints when forced or
 * when Redraw is on, otherwise it marks a frame pending, and redrawSet replays deferred layout and
 * drawing when Redraw turns back on. paintFrame clears the client area and draws the headers, lets
 * BeforeDrawGrid change where the rows end, then has paintRows fill each row and paint its cells,
 * clipped, before the vertical grid lines and focus frame. Host events raised while painting may
 * change the rows, so indexes are re-checked and rows are copied.
 */
#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridImageList.h"
#include "controls/grid/GridPainter.h"
#include "controls/grid/GridScrollBars.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/ScaleMode.h"
#include "platform/core/ValueFormat.h"
#include "platform/core/VariantConvert.h"
#include "platform/gdi/DrawingDevice.h"

#include <QRegion>

namespace kpcontrols {

using platform::gdi::DrawingDevice;
namespace FrameControl = platform::gdi::FrameControl;
using platform::gdi::Rect;

namespace {

// Low byte is red, next green, next blue: 0x00FF8000 gives red 0, green 128, blue 255.
QColor rgbColor(qint32 colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Index checks of a frame: what a handler removed meanwhile is skipped.
const udtColorPair* pairAt(const GridModel& model, qint16 index)
{
    // A negative index, or one past the list, gives null and the cell's colours are left as they
    // were.
    if (index < 0 || std::size_t(index) >= model.ColorPairs.size())
        return nullptr;
    return &model.ColorPairs[std::size_t(index)];
}

QFont cellFont(const QFont& base, qint16 flags)
{
    // Each style is set from the flags, so a style on in the base font is cleared when its flag is
    // off.
    QFont font = base;
    font.setBold(GridModel::HasFlag(flags, kFlagBold));
    font.setItalic(GridModel::HasFlag(flags, kFlagItalic));
    font.setUnderline(GridModel::HasFlag(flags, kFlagUnderline));
    return font;
}

} // namespace

// Starts on an image surface over the grid's own surface; setSurface swaps it, destroying the old
// one.
GridPainter::GridPainter(FernGrid3& grid, GridScrollBars& bars)
    : m_grid(grid), m_bars(bars), m_surface(std::make_unique<ImageGridSurface>(grid.surface()))
{
}

GridPainter::~GridPainter() = default;

void GridPainter::setSurface(std::unique_ptr<GridSurface> surface)
{
    m_surface = std::move(surface);
}

void GridPainter::RefreshOrDefer()
{
    // With Redraw off, both layout and drawing are marked pending for redrawSet.
    if (m_grid.Redraw()) {
        Refresh();
        return;
    }
    bRedrawPending = true;
    bLayoutPending = true;
}

void GridPainter::Refresh()
{
    CalcMetrics();
    m_bars.LayoutScrollBars();
    DrawGrid(true);
}

void GridPainter::redrawSet(bool redraw)
{
    // Turning Redraw off drops pending work; turning it on replays only what was deferred, layout
    // before metrics and frame.
    if (!redraw) {
        bRedrawPending = false;
        bLayoutPending = false;
        return;
    }
    if (bLayoutPending)
        m_bars.LayoutScrollBars();
    if (bRedrawPending) {
        CalcMetrics();
        DrawGrid(false);
    }
}

void GridPainter::DrawGrid(bool bForceRedraw)
{
    // A deferred frame still raises AfterDrawGrid.
    if (!bForceRedraw && !m_grid.Redraw()) {
        bRedrawPending = true;
        m_grid.raiseEvent(FernGrid3::Events::AfterDrawGrid);
        return;
    }
    // A frame asked for by a handler inside a frame is painted once, right
    // after the frame that is running.
    if (m_inFrame) {
        m_frameAskedInFrame = true;
        return;
    }
    // The loop repeats while a handler inside the frame asked for another, so any number of such
    // requests costs one extra frame.
    do {
        m_frameAskedInFrame = false;
        m_inFrame = true;
        m_surface->draw(clientWidth(), clientHeight(),
                        [this](DrawingDevice& dc, qint32 hDC) { paintFrame(dc, hDC); });
        m_inFrame = false;
        m_surface->present();
        ++m_framesPainted;
        bRedrawPending = false;
        m_grid.raiseEvent(FernGrid3::Events::AfterDrawGrid);
    } while (m_frameAskedInFrame);
}

void GridPainter::paintFrame(DrawingDevice& dc, qint32 hDC)
{
    const GridModel& model = m_grid.model();
    const GridProperties& p = m_grid.properties();
    const qint32 hs = firstColumnShown();
    const qint32 g = TranslateColor(p.GridColor);
    // Rows start below the headers; y is carried through paintRows so paintGridLines knows where
    // the rows end.
    qint32 y = lHeaderHeight;
    const qint32 v = ItemsVisible();

    dc.clearClip();
    dc.fillRect({0, 0, clientWidth(), clientHeight()}, rgbColor(TranslateColor(p.BackColorBkg)));
    dc.selectFont(p.Font);
    dc.setBackgroundMode(platform::gdi::BackgroundMode::Transparent);

    // The headers' total width is the right edge for row fills and the focus frame.
    const qint32 total = DrawHeaders(dc);

    const qint32 top = topRow();
    // Summed in 64 bits: top 10, 20 rows visible and LastRow 25 give last 25; BeforeDrawGrid may
    // then change the end.
    qint32 last = static_cast<qint32>(qMin<qint64>(qint64(top) + v, model.LastRow));
    platform::com::Arguments range{platform::Variant(top), platform::Variant(last)};
    m_grid.raiseEvent(FernGrid3::Events::BeforeDrawGrid, range);
    last = platform::toLong(range[1]);

    paintRows(dc, hDC, hs, last, total, y);
    paintGridLines(dc, hs, y, g);
    paintFocus(dc, total);
    // Cells select their own fonts, so the grid font is put back at the end.
    dc.selectFont(p.Font);
}

void GridPainter::paintRows(DrawingDevice& dc, qint32 hDC, qint32 hs, qint32 last, qint32 total, qint32& y)
{
    const GridProperties& p = m_grid.properties();
    // The image's x position in the list's units, converted once per frame.
    double imageX = 0;
    if (imageListSize(m_grid.ImageList()))
        imageX = platform::pixelsToScaleX(lImageLeft, imageListParentScaleMode(m_grid.ImageList()));

    // Rows are re-checked on every turn: a handler may remove rows, and an
    // EndRow raised past the rows is cut to them.
    for (lPaintRow = topRow(); lPaintRow <= last && lPaintRow <= m_grid.model().LastRow; ++lPaintRow) {
        const qint32 stored = m_grid.model().storedIndex(lPaintRow);
        // A copy: handlers of the text event may change the rows meanwhile.
        const udtRow row = m_grid.model().Rows[std::size_t(stored)];
        const qint32 h = row.lHeight;
        const bool band = (p.MultiSelect || p.FullRowSelect) && GridModel::HasFlag(row.nFlags, kFlagSelected);
        if (band) {
            qint32 i = 0;
            // With the first column shown, the zone left of the text, no wider than that column,
            // keeps the normal back colour.
            if (hs == 0) {
                i = qMin(m_grid.model().Columns[0].lWidth, lTextLeft);
                FillRectColor(dc, {0, y + 1, i, y + h}, TranslateColor(p.BackColor), true, false);
            }
            FillRectColor(dc, {i, y + 1, total, y + h}, TranslateColor(p.BackColorSel), true, false);
            dc.setTextColor(rgbColor(TranslateColor(p.ForeColorSel)));
        } else {
            // Fills begin at y + 1, leaving the row's top pixel for its grid line.
            FillRectColor(dc, {0, y + 1, total, y + h}, TranslateColor(p.BackColor), true, true);
        }
        qint32 x = 0;
        for (qint32 c = qMax(0, hs); c <= m_grid.model().cols(); ++c) {
            const udtColumn& column = m_grid.model().Columns[std::size_t(c)];
            if (!column.bVisible)
                continue;
            const qint32 w = column.lWidth;
            // Kept in hClipRgn and selected, clipping each cell's drawing to its own rectangle.
            hClipRgn = {x, y, x + w, y + h};
            dc.selectClipRegion(QRegion(hClipRgn.toQRect()));
            paintCell(dc, hDC, row, stored, c, x, y, h, band, imageX);
            x += w;
        }
        dc.clearClip();
        // The horizontal line goes at the row's top once the clip is cleared.
        if (p.GridLines)
            DrawLine(dc, 0, y, total, y, TranslateColor(p.GridColor), p.GridLineWidth);
        y += h;
    }
}

void GridPainter::paintCell(DrawingDevice& dc, qint32 hDC, const udtRow& row, qint32 stored, qint32 c, qint32 x,
                            qint32 y, qint32 h, bool band, double imageX)
{
    const GridProperties& p = m_grid.properties();
    const udtColumn column = m_grid.model().Columns[std::size_t(c)];
    const qint32 w = column.lWidth;
    // A column added after the row has no cell in it: the cell paints empty.
    if (std::size_t(c) >= row.Cells.size())
        return;
    const udtCell& cell = row.Cells[std::size_t(c)];

    // Band rows keep the selection colours; others take their colour pair, filling only when its
    // back colour differs from the grid's.
    if (!band) {
        if (const udtColorPair* pair = pairAt(m_grid.model(), cell.nColorIndex)) {
            if (pair->lBackColor.value != p.BackColor.value)
                FillRectColor(dc, {x, y, x + w, y + h}, TranslateColor(pair->lBackColor), true, false);
            dc.setTextColor(rgbColor(TranslateColor(pair->lForeColor)));
        }
    }

    Rect content{x + 3, y, x + w - 3, y + h};
    // The first column also holds the row's check box and image, so its text starts at lTextLeft +
    // 3.
    if (c == 0) {
        if (p.CheckBoxes) {
            unsigned state = FrameControl::ButtonCheck | FrameControl::Flat;
            if (GridModel::HasFlag(row.nFlags, kFlagChecked))
                state |= FrameControl::Checked;
            dc.drawFrameControl({3, y, lCheckSize, y + h}, FrameControl::Button, state);
        }
        drawRowImage(hDC, row, y, band, imageX);
        content.left = lTextLeft + 3;
    }

    // Boolean columns show only a check box, from the cell's checked flag.
    if (column.nType == fgBoolean) {
        unsigned state = FrameControl::ButtonCheck | FrameControl::Flat;
        if (GridModel::HasFlag(cell.nFlags, kFlagChecked))
            state |= FrameControl::Checked;
        dc.drawFrameControl(CheckBoxRect(stored, c, y), FrameControl::Button, state);
        return;
    }
    if (column.nType == fgProgressBar) {
        // The flags hold a percentage: width 102 and 50 give b = 100 / 100 * 50 = 50, a bar from x
        // + 2 to x + 50; zero or less draws nothing.
        const qint16 n = cell.nFlags;
        if (n > 0) {
            const qint32 b = platform::toInt32((w - 2) / 100.0 * n);
            FillRectColor(dc, {x + 2, y + 2, x + b, y + h - 2}, TranslateColor(p.ProgressBarColor), true, false);
        }
        return;
    }

    dc.selectFont(cellFont(p.Font, cell.nFlags));
    // The formatted text is drawn; the cell keeps its own text unless the
    // host hands a new one back.
    const QString shown = column.sFormat.isEmpty() ? cell.sText : platform::formatValue(cell.sText, column.sFormat);
    platform::com::Arguments args{platform::Variant(stored), platform::Variant(c), platform::Variant(shown)};
    m_grid.raiseEvent(FernGrid3::Events::BeforeDrawText, args);
    const QString text = platform::toText(args[2]);
    // A changed text is written back only if the row and cell still exist after the handler ran.
    if (text != shown) {
        GridModel& model = m_grid.model();
        if (stored <= model.LastRow && std::size_t(c) < model.Rows[std::size_t(stored)].Cells.size())
            model.Rows[std::size_t(stored)].Cells[std::size_t(c)].sText = text;
    }
    DrawCellText(dc, text, content, quint32(cell.nAlignment) | lTextFlags);
}

// Images as high as the row or higher are drawn too, cut to the cell. An
// image the list cannot draw is left out.
void GridPainter::drawRowImage(qint32 hDC, const udtRow& row, qint32 y, bool band, double imageX)
{
    // Image 0 means none; a negative index is drawn by its absolute value, in another style for
    // band rows.
    if (row.lImage == 0 || !imageListSize(m_grid.ImageList()))
        return;
    try {
        const int mode = imageListParentScaleMode(m_grid.ImageList());
        const double imageY = platform::pixelsToScaleY(double(y) + lImageTop, mode);
        drawListImage(m_grid.ImageList(), qAbs(row.lImage), hDC, imageX, imageY, band ? 2 : 1);
    } catch (const platform::RuntimeError&) {
    }
}

void GridPainter::paintGridLines(DrawingDevice& dc, qint32 hs, qint32 bottom, qint32 colour)
{
    const GridProperties& p = m_grid.properties();
    if (!p.GridLines)
        return;
    qint32 x = 0;
    for (qint32 c = qMax(0, hs); c <= m_grid.model().cols(); ++c) {
        const udtColumn& column = m_grid.model().Columns[std::size_t(c)];
        if (!column.bVisible)
            continue;
        // One vertical line at the left edge of each visible column, from the header bottom to the
        // end of the painted rows.
        DrawLine(dc, x, lHeaderHeight, x, bottom, colour, p.GridLineWidth);
        x += column.lWidth;
    }
}

// The focus shows only on a live current row that the frame painted.
void GridPainter::paintFocus(DrawingDevice& dc, qint32 total)
{
    const GridProperties& p = m_grid.properties();
    const GridModel& model = m_grid.model();
    const qint32 current = model.Row;
    // lPaintRow is one past the last row paintRows drew, so a current row below the frame gets no
    // focus.
    if (!bHasFocus || p.FocusRectMode == fgFocusNone || current < 0 || current > model.LastRow ||
        current < topRow() || current >= lPaintRow)
        return;
    const qint32 ty = RowTop(current);
    const qint32 rh = model.rowAt(current).lHeight;
    std::optional<Rect> frame;
    // In column mode the frame covers the current column's span, when it has width and a
    // non-negative left.
    if (p.FocusRectMode == fgCol) {
        // In the first column shown with check boxes the frame leaves out
        // the check-box zone, as the cell's text does.
        if (model.Col >= 0 && model.Col <= model.cols()) {
            const CellSpan span = CellBounds(model.Col);
            if (span.hasWidth && span.left >= 0)
                frame = Rect{span.left, ty + 1, span.left + span.width, ty + rh};
        }
    } else if (p.FullRowSelect) {
        // Row mode needs FullRowSelect and runs from the text start to the headers' width.
        frame = Rect{lTextLeft, ty + 1, total, ty + rh};
    }
    if (!frame || frame->right <= 0)
        return;
    // Light uses the device's focus rectangle and Heavy a fill in FocusRectColor; any other style
    // draws nothing.
    if (p.FocusRectStyle == fgFRLight)
        dc.drawFocusRect(*frame);
    else if (p.FocusRectStyle == fgFRHeavy)
        FillRectColor(dc, *frame, TranslateColor(p.FocusRectColor), false, false);
}

} // namespace kpcontrols
