#pragma once

#include "controls/grid/GridRecords.h"

#include <vector>

namespace kpcontrols {

// What the grid holds: its columns, its rows in the order they were added,
// the display order that maps what the user sees onto the stored rows, and
// the shared colour pairs that cells refer to. Sorting permutes only
// DisplayOrder; row records never move except when a row is removed.
//
// Row numbers taken by the public operations are display positions; the
// model turns them into stored indexes through DisplayOrder.
class GridModel {
public:
    GridModel();

    // Columns 0 to cols(); always at least record 0.
    std::vector<udtColumn> Columns;
    // Rows 0 to LastRow in storage order. The spare spareSlots behind them are a
    // bound (rowsUpperBound), not memory: a large CacheIncrement costs
    // nothing until rows fill it.
    std::vector<udtRow> Rows;
    // Entry p is the stored index of the row shown at display position p.
    std::vector<qint32> DisplayOrder;
    std::vector<udtColorPair> ColorPairs;
    qint32 LastRow = -1;
    // The current cell: a display position and a column, -1 for none.
    qint32 Row = -1;
    qint32 Col = -1;
    // The sort column and the secondary sort column, -1 for none.
    qint32 lSortCol = -1;
    qint32 lSubSortCol = -1;
    // Record 0 holds a column once AddColumn or a non-empty FormatString
    // filled it, whatever its alignment: the next AddColumn appends.
    bool columnZeroInUse = false;

    qint32 cols() const { return static_cast<qint32>(Columns.size()) - 1; }
    qint32 rowCount() const { return LastRow + 1; }
    // The upper bound of Rows and DisplayOrder, spare spareSlots included.
    qint32 rowsUpperBound() const { return m_rowsUpperBound; }

    // Spare row spareSlots added when the rows outgrow their bound. The value is
    // kept as given; a negative one counts as 1, as the property stores it.
    qint32 CacheIncrement() const { return m_cacheIncrement < 0 ? 1 : m_cacheIncrement; }
    void setCacheIncrement(qint32 spareSlots) { m_cacheIncrement = spareSlots; }

    // Rows, display order and colour pairs back to one blank slot each, no
    // row, no current cell, no sort columns. Columns stay.
    void reset();

    // The stored index behind a display position; error 9 outside the rows.
    qint32 storedIndex(qint32 position) const;
    udtRow& rowAt(qint32 position);
    const udtRow& rowAt(qint32 position) const;
    // Cell `col` of the row at a display position; error 9 when the row or
    // the cell does not exist.
    udtCell& cellAt(qint32 position, qint32 col);
    const udtCell& cellAt(qint32 position, qint32 col) const;
    udtColumn& column(qint32 col);
    const udtColumn& column(qint32 col) const;

    // Part numbers of SetCellColor.
    static constexpr int kBackPart = 2;
    static constexpr int kForePart = 4;
    // Gives one cell of a stored row a new back (part 2) or fore (part 4)
    // colour through the shared pairs. gridBack and gridFore stand in for a
    // cell that has no pair yet.
    void SetCellColor(qint32 storedRow, qint32 col, int part, platform::OleColor color,
                      platform::OleColor gridBack, platform::OleColor gridFore);
    const udtColorPair& pairOf(const udtCell& cell) const;

    static void SetFlag(qint16& flags, qint16 value, bool on);
    static bool HasFlag(qint16 flags, qint16 value) { return (flags & value) != 0; }

    // Sets or clears the selected flag of the rows between two display
    // positions (-1: the first, the last row); true when any row changed.
    // An empty grid has nothing to select.
    bool SelectRange(bool select, qint32 first, qint32 last);

    // Adds a row built whole by the caller (its cells' pair indexes are
    // ignored): every cell gets the pair of back and fore, the storage grows
    // when needed, and the row is shown at `index`, or appended when index
    // is 0 or less or past the rows. Returns its display position. A growth
    // that fails (pairs past 16 bits: 6; memory: 7) leaves the model as it
    // was.
    qint32 addRow(udtRow row, qint32 index, platform::OleColor back, platform::OleColor fore);

    // Removes the row at a display position: its pairs are released, the
    // records and the display order close up, and storage is cut back when
    // more than CacheIncrement spareSlots are spare; removing the last row resets
    // the model. Error 9 outside the rows.
    void removeRow(qint32 position);

    // Replaces the columns by blank records 0 to `highest`; error 9 below 0,
    // 7 when they do not fit in memory.
    void rebuildColumns(qint32 highest);

private:
    // Index of the pair (back, fore): the first entry with those colours or
    // free (count 0); a free entry is taken over with the wanted colours.
    // Grows the table by 10 when every entry is in use (error 6 past the
    // 16-bit index range).
    qint16 pairFor(platform::OleColor back, platform::OleColor fore);
    void releasePairs(const udtRow& row);
    [[noreturn]] static void raiseOutOfRange();

    qint32 m_rowsUpperBound = 0;
    qint32 m_cacheIncrement = 10;
};

} // namespace kpcontrols
