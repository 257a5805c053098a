#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QRect>

namespace platform {

class TextTable;

// The visible grid: draws a TextTable with its column widths (twips) and
// row heights (twips), its fixed rows as grey title rows that do not
// scroll, and the current cell. The table is read at every paint; call
// refresh() after changing the table's layout so the scroll range follows.
class GridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Width in twips of a column whose width is the table's default.
    static constexpr int kDefaultColWidthTwips = 960;

    explicit GridView(QWidget* parent = nullptr);

    void setTable(TextTable* table);
    TextTable* table() const { return m_table; }

    // Column width and row height in pixels.
    int colWidthPixels(int col) const;
    int rowHeightPixels(int row) const;

    // The cell under a point of the viewport; {-1, -1} when none.
    struct Cell {
        int row = -1;
        int col = -1;
        bool valid() const { return row >= 0 && col >= 0; }
    };
    Cell cellAt(QPoint viewportPos) const;
    // A cell's rectangle in viewport coordinates (scrolled); empty when the
    // indexes are outside the table.
    QRect cellRect(int row, int col) const;

    // The current cell, moved by clicks; (-1, -1) when none.
    Cell currentCell() const { return m_current; }
    void setCurrentCell(int row, int col);

    // The colour of the area beyond the cells (right of the last column and
    // below the last row); the cells keep their own.
    QColor backColorBkg() const { return m_backColorBkg; }
    void setBackColorBkg(const QColor& colour);

    // Repaints and recomputes the scroll range (the grid's "Refresh").
    void refresh();

signals:
    void cellClicked(int row, int col);
    void cellDoubleClicked(int row, int col);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    int fixedRows() const;
    int rowTop(int row) const; // in content coordinates, unscrolled
    int colLeft(int col) const;
    void updateScrollBars();

    TextTable* m_table = nullptr;
    Cell m_current;
    QColor m_backColorBkg;
};

} // namespace platform
