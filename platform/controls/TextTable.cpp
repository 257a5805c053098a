#include "platform/controls/TextTable.h"

#include "platform/core/RuntimeError.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

const QChar kCellSeparator(9);
const QChar kRowSeparator(13);

[[noreturn]] void subscriptError()
{
    throw RuntimeError(RuntimeError::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

[[noreturn]] void invalidValue()
{
    throw RuntimeError(RuntimeError::InvalidPropertyValue, QStringLiteral("Invalid property value"));
}

} // namespace

TextTable::TextTable(int rows, int cols)
{
    setCols(cols);
    setRows(rows);
}

void TextTable::setRows(int rows)
{
    if (rows < 0)
        invalidValue();
    // Fewer rows than title rows: the title rows shrink with the table.
    if (rows < m_fixedRows)
        m_fixedRows = rows;
    if (rows < m_rows)
        markAllRewritten();
    // Every kept row has its columns already; only new rows get theirs, so
    // that appending a row costs the same in a table of any size.
    const size_t kept = std::min(m_cells.size(), static_cast<size_t>(rows));
    m_cells.resize(static_cast<size_t>(rows));
    for (size_t r = kept; r < m_cells.size(); ++r)
        m_cells[r].resize(m_cols);
    m_rowHeights.resize(static_cast<size_t>(rows), kDefaultRowHeight);
    m_rows = rows;
    // A selection that pointed past the end follows the table's new edge.
    const int last = std::max(0, rows - 1);
    m_row = std::min(m_row, last);
    m_rowSel = std::min(m_rowSel, last);
}

void TextTable::setCols(int cols)
{
    if (cols < 0)
        invalidValue();
    for (auto& r : m_cells)
        r.resize(cols);
    m_colWidths.resize(static_cast<size_t>(cols), kDefaultColWidth);
    m_rewriteRevisions.resize(static_cast<size_t>(cols), 0);
    m_cols = cols;
    markAllRewritten();
    const int last = std::max(0, cols - 1);
    m_col = std::min(m_col, last);
    m_colSel = std::min(m_colSel, last);
}

int TextTable::appendRow()
{
    setRows(m_rows + 1);
    return m_rows - 1;
}

void TextTable::setFixedRows(int fixedRows)
{
    if (fixedRows < 0 || fixedRows > m_rows)
        invalidValue();
    m_fixedRows = fixedRows;
}

void TextTable::checkRow(int row) const
{
    if (row < 0 || row >= m_rows)
        subscriptError();
}

void TextTable::checkCol(int col) const
{
    if (col < 0 || col >= m_cols)
        subscriptError();
}

void TextTable::checkCell(int row, int col) const
{
    checkRow(row);
    checkCol(col);
}

QString TextTable::text(int row, int col) const
{
    return cellText(row, col);
}

const QString& TextTable::cellText(int row, int col) const
{
    checkCell(row, col);
    return m_cells[static_cast<size_t>(row)][col];
}

void TextTable::setText(int row, int col, const QString& text)
{
    checkCell(row, col);
    QString& cell = m_cells[static_cast<size_t>(row)][col];
    if (!cell.isEmpty() && cell != text)
        m_rewriteRevisions[static_cast<size_t>(col)] = ++m_revisionClock;
    cell = text;
}

quint64 TextTable::rewriteRevision(int col) const
{
    checkCol(col);
    return m_rewriteRevisions[static_cast<size_t>(col)];
}

void TextTable::markAllRewritten()
{
    ++m_revisionClock;
    for (quint64& r : m_rewriteRevisions)
        r = m_revisionClock;
}

int TextTable::colWidth(int col) const
{
    checkCol(col);
    return m_colWidths[static_cast<size_t>(col)];
}

void TextTable::setColWidth(int col, int twips)
{
    checkCol(col);
    if (twips < kDefaultColWidth)
        invalidValue();
    m_colWidths[static_cast<size_t>(col)] = twips;
}

int TextTable::rowHeight(int row) const
{
    checkRow(row);
    return m_rowHeights[static_cast<size_t>(row)];
}

void TextTable::setRowHeight(int row, int twips)
{
    checkRow(row);
    if (twips < 0)
        invalidValue();
    m_rowHeights[static_cast<size_t>(row)] = twips;
}

void TextTable::setTitles(const QStringList& titles)
{
    for (int c = 0; c < titles.size(); ++c)
        setText(0, c, titles[c]);
}

void TextTable::select(int row, int col, int rowSel, int colSel)
{
    checkCell(row, col);
    checkCell(rowSel, colSel);
    m_row = row;
    m_col = col;
    m_rowSel = rowSel;
    m_colSel = colSel;
}

void TextTable::selectAll()
{
    if (m_rows == 0 || m_cols == 0)
        subscriptError();
    select(0, 0, m_rows - 1, m_cols - 1);
}

void TextTable::resetSelection()
{
    m_row = m_col = m_rowSel = m_colSel = 0;
}

QString TextTable::rangeClip(int r1, int c1, int r2, int c2) const
{
    // A single cell is its own text, null when the cell is.
    if (r1 == r2 && c1 == c2)
        return m_cells[static_cast<size_t>(r1)][c1];
    // Sized first and written in place, so that a large table's text is
    // built in one allocation: Save takes the text of every project table.
    qsizetype length = -1; // no separator before the first cell
    for (int r = r1; r <= r2; ++r) {
        const QStringList& cells = m_cells[static_cast<size_t>(r)];
        for (int c = c1; c <= c2; ++c)
            length += cells[c].size() + 1;
    }
    QString out(length, Qt::Uninitialized);
    QChar* at = out.data();
    for (int r = r1; r <= r2; ++r) {
        if (r > r1)
            *at++ = kRowSeparator;
        const QStringList& cells = m_cells[static_cast<size_t>(r)];
        for (int c = c1; c <= c2; ++c) {
            if (c > c1)
                *at++ = kCellSeparator;
            at = std::copy_n(cells[c].constData(), cells[c].size(), at);
        }
    }
    return out;
}

void TextTable::writeRange(int r1, int c1, int r2, int c2, const QString& text)
{
    markAllRewritten();
    // The text is cut into rows at CR and into cells at TAB in one pass as
    // it is read, rather than split into lists first: Open writes whole
    // project tables this way. Every part, empty ones included, counts as a
    // row or a cell.
    const QChar* const end = text.constData() + text.size();
    const QChar* at = text.constData();
    // Texts read so far, by a cheap sum of their length and ends: a cell
    // that repeats one (a block's key in every row of its attributes, the
    // attribute names of every block of a kind) shares that text instead of
    // a copy of its own.
    std::array<QString, 256> seen;
    auto textOf = [&seen](const QChar* from, const QChar* to) {
        const qsizetype length = to - from;
        if (length == 0)
            return QString(from, 0);
        QString& known = seen[(size_t(length) * 31 + from->unicode() * 7 + (to - 1)->unicode()) & 255];
        if (known.size() != length || !std::equal(from, to, known.constData()))
            known = QString(from, length);
        return known;
    };
    for (int r = r1; r <= r2; ++r) {
        QStringList& target = m_cells[static_cast<size_t>(r)];
        for (int c = c1;; ++c) {
            const QChar* cell = at;
            while (at != end && *at != kCellSeparator && *at != kRowSeparator)
                ++at;
            if (c <= c2)
                target[c] = textOf(cell, at);
            if (at == end)
                return;
            if (*at++ == kRowSeparator)
                break;
        }
    }
}

QString TextTable::clip() const
{
    if (m_rows == 0 || m_cols == 0)
        return {};
    return rangeClip(std::min(m_row, m_rowSel), std::min(m_col, m_colSel), std::max(m_row, m_rowSel),
                     std::max(m_col, m_colSel));
}

void TextTable::setClip(const QString& text)
{
    if (m_rows == 0 || m_cols == 0)
        return;
    writeRange(std::min(m_row, m_rowSel), std::min(m_col, m_colSel), std::max(m_row, m_rowSel),
               std::max(m_col, m_colSel), text);
}

QString TextTable::clipText() const
{
    if (m_rows == 0 || m_cols == 0)
        return {};
    return rangeClip(0, 0, m_rows - 1, m_cols - 1);
}

void TextTable::setClipText(const QString& text)
{
    if (m_rows == 0 || m_cols == 0)
        return;
    writeRange(0, 0, m_rows - 1, m_cols - 1, text);
}

int TextTable::findRow(int col, const QString& value, int fromRow) const
{
    checkCol(col);
    for (int r = std::max(0, fromRow); r < m_rows; ++r) {
        if (m_cells[static_cast<size_t>(r)][col] == value)
            return r;
    }
    return -1;
}

} // namespace platform
