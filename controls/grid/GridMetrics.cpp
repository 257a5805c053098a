/*
 * Computes the grid's pixel layout: row and header heights, the check box, image and text offsets
 * that CalcMetrics caches, how many rows fit, and the mapping from pointer coordinates to rows and
 * columns. Positions are counted from the scroll bars' values, with the horizontal value as the
 * first column shown and the vertical value as the top row. The painter's drawing helpers also
 * live here: colour translation, fills with optional stripes, lines and text. CheckBoxRect relies
 * on the lX left by header painting and the lCheckSize set by CalcMetrics.
 */
#include "controls/grid/FernGrid3.h"
#include "controls/grid/GridImageList.h"
#include "controls/grid/GridPainter.h"
#include "controls/grid/GridScrollBars.h"
#include "platform/core/OleColor.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/ScaleMode.h"
#include "platform/core/VariantConvert.h"
#include "platform/gdi/DrawingDevice.h"

#include <QFontMetrics>

namespace kpcontrols {

using platform::gdi::DrawingDevice;
using platform::gdi::Rect;

namespace {

// The row height used whenever RowHeightMin is not positive.
constexpr qint32 kDefaultRowHeight = 16;
// The width reserved at the left of the first visible column when check boxes are shown.
constexpr qint32 kCheckZone = 15;

QColor rgbColor(qint32 colour)
{
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Sums of pixel sizes are kept within 32 bits.
qint32 clampedSum(qint64 sum)
{
    return static_cast<qint32>(qBound<qint64>(qint64(INT32_MIN), sum, qint64(INT32_MAX)));
}

[[noreturn]] void raiseSubscript()
{
    throw platform::RuntimeError(platform::RuntimeError::SubscriptOutOfRange);
}

} // namespace

qint32 GridPainter::firstColumnShown() const
{
    return m_bars.GetScrollValue(GridScrollBars::Horizontal);
}

qint32 GridPainter::topRow() const
{
    return m_bars.GetScrollValue(GridScrollBars::Vertical);
}

int GridPainter::clientWidth() const
{
    return m_grid.scaleWidth();
}

int GridPainter::clientHeight() const
{
    return m_grid.scaleHeight();
}

qint32 GridPainter::RowHeightPixels() const
{
    const qint32 minimum = m_grid.properties().RowHeightMin;
    if (minimum <= 0)
        return kDefaultRowHeight;
    // Converts from the grid's ScaleUnits and caps the value at INT32_MAX before it is converted
    // to an integer.
    const double pixels = platform::scaleToPixelsY(minimum, m_grid.properties().ScaleUnits);
    // A height below half a pixel rounds to 0, which nothing can divide by.
    return qMax<qint32>(1, platform::toInt32(qMin(pixels, double(INT32_MAX))));
}

qint32 GridPainter::HeaderHeight() const
{
    // The header is at least one row tall. For example, a font 13 px high gives 17, which beats a
    // row of 16.
    const int textHeight = QFontMetrics(m_grid.properties().Font).height();
    const qint32 h = platform::toInt32(double(textHeight) + 4);
    const qint32 r = RowHeightPixels();
    return r > h ? r : h;
}

void GridPainter::CalcMetrics()
{
    const qint32 r = RowHeightPixels();
    // The check box is 4 px smaller than rows up to 16 px and fixed at 16 beyond that. A 16 px row
    // gives 12, and a 20 px row gives 16.
    lCheckSize = r <= 16 ? r - 4 : 16;
    lTextLeft = m_grid.properties().CheckBoxes ? lCheckSize : 3;
    lImageLeft = lTextLeft;
    const std::optional<QSize> images = imageListSize(m_grid.ImageList());
    if (!images) {
        lImageTop = 0;
    } else {
        // The image is centred vertically, and the text moves past it with a 2 px gap. With 16 px
        // rows, a 16x16 list and no check boxes, lImageTop is 0 and lTextLeft is 3+16+2=21.
        lImageTop = platform::toInt32((r - images->height()) / 2.0);
        lTextLeft = clampedSum(qint64(lTextLeft) + images->width() + 2);
    }
    lHeaderHeight = HeaderHeight();
    // The flags are rebuilt on every call, so turning DisplayEllipsis off takes effect.
    lTextFlags = platform::gdi::DrawTextFlag::SingleLine;
    if (m_grid.properties().DisplayEllipsis)
        lTextFlags |= platform::gdi::DrawTextFlag::WordEllipsis;
}

qint32 GridPainter::ItemsVisible() const
{
    // Counts the rows that fit below the header, less 4 px for a single border. With a height of
    // 200, a header of 17 and 16 px rows, 179/16=11.19 converts to 11.
    const qint32 border = m_grid.properties().BorderStyle == fgSingle ? 4 : 0;
    const double rows = double(clientHeight() - HeaderHeight() - border) / RowHeightPixels();
    return platform::toInt32(rows);
}

qint32 GridPainter::RowTop(qint32 index) const
{
    const GridModel& model = m_grid.model();
    // index may be LastRow+1, which gives the bottom of the last row; any other index out of range
    // raises.
    if (index < 0 || index > model.LastRow + 1)
        raiseSubscript();
    qint64 y = HeaderHeight();
    // Heights are summed from the top row down. With topRow 2, 16 px rows and a 17 px header,
    // index 5 gives 17+48=65, and an index at or above topRow's position gives the header height
    // alone.
    for (qint32 p = topRow(); p < index; ++p)
        y += model.rowAt(p).lHeight;
    return clampedSum(y);
}

// Rows are measured by their own heights, so a grid whose rows were added at
// different heights still finds the row under the pointer.
qint32 GridPainter::RowAtY(float y) const
{
    const GridModel& model = m_grid.model();
    const qint32 r = RowHeightPixels();
    qint64 offset;
    if (m_grid.ColumnHeaders()) {
        // With headers shown, a point at or above the header's bottom edge is on no row.
        if (y <= HeaderHeight())
            return -1;
        offset = static_cast<qint64>(platform::roundHalfEven(double(y) - HeaderHeight()));
    } else {
        // The header counts as one row height.
        offset = static_cast<qint64>(platform::roundHalfEven(y)) - r;
        // A point in the first row height, before any row is counted, maps to the row above topRow
        // if that row exists.
        if (offset < 0) {
            const qint32 above = topRow() - 1;
            return above >= 0 && above <= model.LastRow ? above : -1;
        }
    }
    qint64 top = 0;
    // Walks the rows from the top one until the offset falls within a row; a point past the last
    // row gives -1.
    for (qint32 p = topRow(); p <= model.LastRow; ++p) {
        const qint64 h = model.rowAt(p).lHeight;
        if (offset < top + h)
            return p;
        top += h;
    }
    return -1;
}

qint32 GridPainter::ColumnAtX(float x) const
{
    const GridModel& model = m_grid.model();
    qint64 s = 0;
    for (qint32 c = qMax(0, firstColumnShown()); c <= model.cols(); ++c) {
        const udtColumn& column = model.Columns[c];
        if (!column.bVisible)
            continue;
        // A column owns its right boundary but not its left. With widths 50 and 60, x=50 is column
        // 0 and x=50.5 is column 1, while x=0 hits nothing.
        if (s < x && x <= s + column.lWidth)
            return c;
        s += column.lWidth;
    }
    return -1;
}

GridPainter::CellSpan GridPainter::CellBounds(qint32 column) const
{
    const GridModel& model = m_grid.model();
    const udtColumn& target = model.column(column);
    const qint32 first = firstColumnShown();
    // A column scrolled off to the left gets an empty span.
    if (column < first)
        return {};
    qint64 s = 0;
    qint32 n = 0;
    for (qint32 c = first; c < column; ++c) {
        if (model.Columns[c].bVisible) {
            s += model.Columns[c].lWidth;
            ++n;
        }
    }
    // The first visible column shown starts after the check zone and is narrower by kCheckZone
    // when check boxes are on.
    if (m_grid.properties().CheckBoxes && n == 0)
        return {kCheckZone, target.lWidth - kCheckZone, true};
    return {clampedSum(s), target.lWidth, true};
}

Rect GridPainter::CheckBoxRect(qint32 storedRow, qint32 column, qint32 top) const
{
    const GridModel& model = m_grid.model();
    const udtColumn& c = model.column(column);
    if (storedRow < 0 || storedRow > model.LastRow)
        raiseSubscript();
    // Centres the box in the column using lX. With lX 100, width 40 and lCheckSize 12, left is
    // 20+100-6=114.
    const qint32 left = platform::toInt32(c.lWidth / 2.0 + c.lX - lCheckSize / 2.0);
    return {left, top, clampedSum(qint64(left) + lCheckSize), clampedSum(qint64(top) + model.Rows[storedRow].lHeight)};
}

qint32 GridPainter::TranslateColor(platform::OleColor colour)
{
    try {
        // A colour the platform cannot resolve becomes -1, which rgbColor draws with every channel
        // at 255.
        return static_cast<qint32>(platform::resolveColor(colour));
    } catch (const platform::RuntimeError&) {
        return -1;
    }
}

void GridPainter::FillRectColor(DrawingDevice& dc, const Rect& r, qint32 colour, bool fill, bool stripe)
{
    const GridProperties& p = m_grid.properties();
    // Stripes replace the colour only when the caller asks for them, Striped is set, and the
    // colour is the back colour or BackColor holds 0x80000005. Even values of lPaintRow take
    // SBackColor1 and odd values take SBackColor2.
    if (stripe && p.Striped &&
        (p.BackColor.value == static_cast<quint32>(colour) || p.BackColor.value == 0x80000005u)) {
        // The stripe colours are plain RGB values as they are stored.
        colour = static_cast<qint32>(lPaintRow % 2 == 0 ? p.SBackColor1.value : p.SBackColor2.value);
    }
    if (fill)
        dc.fillRect(r, rgbColor(colour));
    else
        dc.frameRect(r, rgbColor(colour));
}

void GridPainter::DrawLine(DrawingDevice& dc, int x1, int y1, int x2, int y2, qint32 colour, qint32 width)
{
    // The pen is at least 1 px wide, and the previous pen is put back after the line.
    const platform::gdi::Pen previous =
        dc.selectPen({platform::gdi::PenStyle::Solid, qMax(1, width), rgbColor(colour)});
    dc.moveTo(x1, y1);
    dc.lineTo(x2, y2);
    dc.selectPen(previous);
}

void GridPainter::DrawCellText(DrawingDevice& dc, const QString& text, Rect r, quint32 format)
{
    dc.drawText(text, r, format);
}

} // namespace kpcontrols
