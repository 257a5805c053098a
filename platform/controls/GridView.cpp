/*
 * Draws a TextTable in a scroll area and maps viewport points to cells. Sizes are read from the
 * table in twips at each call and converted to pixels. Positions are found by summing sizes from
 * the first row or column, so a lookup costs time in proportion to its index. The scroll bar
 * values shift every cell horizontally but only the non-fixed rows vertically. The fixed rows are
 * painted last at the top, over the scrolled body. setTable, refresh and each resize recompute the
 * scroll ranges from the table's current layout.
 */
#include "platform/controls/GridView.h"

#include "platform/controls/TextTable.h"
#include "platform/core/Units.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace platform {

GridView::GridView(QWidget* parent) : QAbstractScrollArea(parent), m_backColorBkg(palette().base().color())
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void GridView::setTable(TextTable* table)
{
    m_table = table;
    // The old current cell may not exist in the new table, so it is reset to (-1, -1).
    m_current = {};
    refresh();
}

int GridView::colWidthPixels(int col) const
{
    const int twips = m_table->colWidth(col);
    // A column still at the table's default-width marker is drawn 960 twips wide.
    return twipsToPixelsX(twips == TextTable::kDefaultColWidth ? kDefaultColWidthTwips : twips);
}

int GridView::rowHeightPixels(int row) const
{
    return twipsToPixelsY(m_table->rowHeight(row));
}

int GridView::fixedRows() const
{
    // Capped at the row count, so a table that declares more fixed rows than it has is never read
    // past its end; with no table, 0.
    return m_table ? std::min(m_table->fixedRows(), m_table->rows()) : 0;
}

int GridView::rowTop(int row) const
{
    // Sums the heights of the rows above `row`; rowTop(rows()) is the full content height.
    int y = 0;
    for (int r = 0; r < row; ++r)
        y += rowHeightPixels(r);
    return y;
}

int GridView::colLeft(int col) const
{
    int x = 0;
    for (int c = 0; c < col; ++c)
        x += colWidthPixels(c);
    return x;
}

QRect GridView::cellRect(int row, int col) const
{
    if (!m_table || row < 0 || col < 0 || row >= m_table->rows() || col >= m_table->cols())
        return {};
    // The horizontal scroll shifts fixed rows too; only the vertical scroll spares them.
    const int x = colLeft(col) - horizontalScrollBar()->value();
    int y = rowTop(row);
    // Fixed rows stay at the top; the others scroll beneath them.
    if (row >= fixedRows())
        y -= verticalScrollBar()->value();
    return QRect(x, y, colWidthPixels(col), rowHeightPixels(row));
}

GridView::Cell GridView::cellAt(QPoint pos) const
{
    if (!m_table)
        return {};
    const int fixedHeight = rowTop(fixedRows());
    int row = -1;
    if (pos.y() < fixedHeight) {
        for (int r = 0; r < fixedRows(); ++r) {
            // QRect::bottom() is top + height - 1, hence the + 1 for a half-open test.
            if (cellRect(r, 0).top() <= pos.y() && pos.y() < cellRect(r, 0).bottom() + 1)
                row = r;
        }
    } else {
        // Converts to content coordinates. Example: fixed rows 20 px high, scroll 30, click at y
        // 25 gives 55; with 15 px rows, body rows span 20–35, 35–50 and 50–65, so the third body
        // row is hit.
        const int y = pos.y() + verticalScrollBar()->value();
        int top = fixedHeight;
        for (int r = fixedRows(); r < m_table->rows(); ++r) {
            const int h = rowHeightPixels(r);
            if (y >= top && y < top + h) {
                row = r;
                break;
            }
            top += h;
        }
    }
    int col = -1;
    const int x = pos.x() + horizontalScrollBar()->value();
    int left = 0;
    for (int c = 0; c < m_table->cols(); ++c) {
        const int w = colWidthPixels(c);
        // A point right of the last column leaves col at -1, so it names no cell.
        if (x >= left && x < left + w) {
            col = c;
            break;
        }
        left += w;
    }
    if (row < 0 || col < 0)
        return {};
    return {row, col};
}

void GridView::setCurrentCell(int row, int col)
{
    m_current = {row, col};
    viewport()->update();
}

void GridView::setBackColorBkg(const QColor& colour)
{
    m_backColorBkg = colour;
    viewport()->update();
}

void GridView::refresh()
{
    updateScrollBars();
    viewport()->update();
}

void GridView::updateScrollBars()
{
    if (!m_table) {
        horizontalScrollBar()->setRange(0, 0);
        verticalScrollBar()->setRange(0, 0);
        return;
    }
    const int width = colLeft(m_table->cols());
    const int height = rowTop(m_table->rows());
    const int fixedHeight = rowTop(fixedRows());
    const QSize view = viewport()->size();
    // Range is content minus view, never below 0: 1000 px of columns in a 400 px view scroll 0 to
    // 600.
    horizontalScrollBar()->setRange(0, std::max(0, width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    // The fixed rows sit in both the content and the view, so they cancel out and the range is
    // height minus view.
    verticalScrollBar()->setRange(0, std::max(0, height - view.height()));
    // A page is the body area below the fixed rows; at least 1, even when the fixed rows fill the
    // view.
    verticalScrollBar()->setPageStep(std::max(1, view.height() - fixedHeight));
    verticalScrollBar()->setSingleStep(twipsToPixelsY(TextTable::kDefaultRowHeight));
}

void GridView::paintEvent(QPaintEvent*)
{
    QPainter p(viewport());
    // The whole viewport is filled first, so whatever the cells do not cover shows backColorBkg.
    p.fillRect(viewport()->rect(), m_backColorBkg);
    if (!m_table)
        return;
    const QColor gridLine(0xC0, 0xC0, 0xC0);
    const QColor fixedBack(0xE4, 0xE4, 0xE4);
    auto drawRow = [&](int r) {
        for (int c = 0; c < m_table->cols(); ++c) {
            const QRect rect = cellRect(r, c);
            // Skips cells entirely left or right of the viewport.
            if (rect.right() < 0 || rect.left() > viewport()->width())
                continue;
            if (r < fixedRows())
                p.fillRect(rect, fixedBack);
            else if (m_current.row == r && m_current.col == c)
                p.fillRect(rect, palette().highlight());
            else
                p.fillRect(rect, palette().base());
            p.setPen(gridLine);
            // The frame is drawn one pixel in from the right and bottom, so it stays inside the
            // cell.
            p.drawRect(rect.adjusted(0, 0, -1, -1));
            // Fixed rows keep the normal text colour even when they match the current cell.
            p.setPen(m_current.row == r && m_current.col == c && r >= fixedRows() ? palette().highlightedText().color()
                                                                                    : palette().text().color());
            p.drawText(rect.adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                       m_table->text(r, c));
        }
    };
    const int fixedHeight = rowTop(fixedRows());
    p.save();
    // Clipped below the fixed band, so a body row scrolled partly under the titles does not paint
    // over them.
    p.setClipRect(QRect(0, fixedHeight, viewport()->width(), viewport()->height()));
    for (int r = fixedRows(); r < m_table->rows(); ++r) {
        const QRect rect = cellRect(r, 0);
        if (rect.bottom() < fixedHeight)
            continue;
        // Rows only go further down from here, so the first one below the viewport ends the loop.
        if (rect.top() > viewport()->height())
            break;
        drawRow(r);
    }
    p.restore();
    // Drawn after restore(), unclipped and over the body.
    for (int r = 0; r < fixedRows(); ++r)
        drawRow(r);
}

void GridView::mousePressEvent(QMouseEvent* event)
{
    const Cell cell = cellAt(event->position().toPoint());
    if (!cell.valid())
        return;
    // A click on a fixed row is still reported, but it does not move the current cell.
    if (cell.row >= fixedRows())
        setCurrentCell(cell.row, cell.col);
    emit cellClicked(cell.row, cell.col);
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    const Cell cell = cellAt(event->position().toPoint());
    if (cell.valid())
        emit cellDoubleClicked(cell.row, cell.col);
}

void GridView::resizeEvent(QResizeEvent* event)
{
    // The base class runs first so that the viewport already has its new size when the ranges are
    // computed.
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void GridView::scrollContentsBy(int, int)
{
    // Every cell position is computed from the scroll values at paint time, so a repaint is all a
    // scroll needs.
    viewport()->update();
}

} // namespace platform
