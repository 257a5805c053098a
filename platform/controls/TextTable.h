#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace platform {

// A grid of text cells addressed by row and column, both counted from 0.
// Row 0 conventionally holds the column titles, so a table "without data"
// has one row. The program keeps its whole model in such tables (block
// table, catalogue, attribute store, tree table, ...); a TextTable is also
// the data behind the visible grid view (GridView).
//
// Behaviour the callers rely on:
//  - growing `setRows`/`setCols` appends empty cells at the end, shrinking
//    cuts rows/columns off the end; the remaining cells keep their text;
//  - every cell access checks its indexes and raises RuntimeError 9
//    (subscript out of range); a negative count, or a fixed-row count above
//    the row count, raises RuntimeError 380 (invalid property value);
//  - the clip text of a range holds its cells separated by TAB, its rows by
//    CR, with no CR after the last row (the text form of a table).
class TextTable {
public:
    // Column width that means "the grid's own default width".
    static constexpr int kDefaultColWidth = -1;
    // Row height, in twips, of a grid that nobody has resized.
    static constexpr int kDefaultRowHeight = 240;

    explicit TextTable(int rows = 1, int cols = 1);

    int rows() const { return m_rows; }
    int cols() const { return m_cols; }
    void setRows(int rows);
    void setCols(int cols);

    // Raises the row count by one and returns the new last row.
    int appendRow();

    // Title rows that do not scroll in the grid view. Default 1.
    int fixedRows() const { return m_fixedRows; }
    void setFixedRows(int fixedRows);

    QString text(int row, int col) const;
    // The same text without a copy, for readers that compare many cells:
    // valid until the cell is written or the table's shape changes.
    const QString& cellText(int row, int col) const;
    void setText(int row, int col, const QString& text);

    // Column widths and row heights in twips; kept per column/row and used
    // by the visible view only.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);

    // Writes the column titles into row 0, column by column from column 0.
    void setTitles(const QStringList& titles);

    // The selection: anchor (row, col) and extent (rowSel, colSel), in any
    // order. Clip text is read and written through it, as the project files
    // do after selecting the whole table.
    int row() const { return m_row; }
    int col() const { return m_col; }
    int rowSel() const { return m_rowSel; }
    int colSel() const { return m_colSel; }
    void select(int row, int col, int rowSel, int colSel);
    void selectAll();
    void resetSelection(); // the single cell (0, 0)

    // Text form of the selected range (see class comment).
    QString clip() const;
    // Writes `text` into the selected range from its top-left cell, row by
    // row. Cells of the text beyond the range are ignored; cells of the
    // range that the text does not reach keep their text.
    void setClip(const QString& text);

    // Text form of the whole table, rows 0.. and columns 0..; and writing a
    // text form into the whole table without touching the selection.
    QString clipText() const;
    void setClipText(const QString& text);

    // The first row (from `fromRow`) whose cell in `col` equals `value`
    // exactly; -1 when none.
    int findRow(int col, const QString& value, int fromRow = 0) const;

    // Counts the changes that can invalidate an index over column `col`:
    // a cell of the column replaced while it held text, rows cut off, the
    // columns changed, or clip text written. Filling an empty cell (as in a
    // freshly appended row) does not count, so an index can follow a table
    // that only grows by looking at the rows it has not seen.
    quint64 rewriteRevision(int col) const;

private:
    void checkCell(int row, int col) const;
    void checkRow(int row) const;
    void checkCol(int col) const;
    QString rangeClip(int r1, int c1, int r2, int c2) const;
    void writeRange(int r1, int c1, int r2, int c2, const QString& text);
    void markAllRewritten();

    int m_rows = 0;
    int m_cols = 0;
    int m_fixedRows = 1;
    std::vector<QStringList> m_cells; // m_cells[row][col]
    std::vector<int> m_colWidths;
    std::vector<int> m_rowHeights;
    std::vector<quint64> m_rewriteRevisions; // per column
    quint64 m_revisionClock = 0;
    int m_row = 0, m_col = 0, m_rowSel = 0, m_colSel = 0;
};

} // namespace platform
