/*
 * Keeps the grid's data: rows stay in the order they were added, DisplayOrder maps each display
 * position to a stored index, and cells share colour pairs counted by lRefCount. The public
 * accessors turn display positions into stored records and raise error 9 for any row, cell or
 * column outside the current bounds. addRow and rebuildColumns do all growth that can fail before
 * changing anything. removeRow closes up both the records and the display order, and removing the
 * last row falls back to reset.
 */
#include "controls/grid/GridModel.h"

#include "controls/grid/GridMemory.h"
#include "platform/core/RuntimeError.h"

#include <algorithm>
#include <limits>

namespace kpcontrols {

using platform::OleColor;
using platform::RuntimeError;

namespace {

// The pair table grows ten entries at a time, and only when no entry is free or already holds the
// wanted colours.
constexpr qint32 kPairGrowth = 10;
// Pair indexes are 16-bit.
constexpr qint32 kHighestPairIndex = std::numeric_limits<qint16>::max();

// Room for one more element, taken before anything changes so that adding
// it afterwards cannot fail.
template <class T> void reserveOneMore(std::vector<T>& v)
{
    // Capacity doubles, with 16 as the floor: a full vector of 16 is reserved to 32, and an empty
    // one with no capacity to 16.
    if (v.size() == v.capacity())
        allocating([&] { v.reserve(std::max<std::size_t>(16, v.size() * 2)); });
}

} // namespace

GridModel::GridModel()
{
    // Record 0 always exists, so a new model has cols() equal to 0.
    Columns.resize(1);
    reset();
}

void GridModel::raiseOutOfRange()
{
    throw RuntimeError(RuntimeError::SubscriptOutOfRange);
}

void GridModel::reset()
{
    // Swapping with an empty vector also gives up the capacity, which clear() would keep.
    std::vector<udtRow>().swap(Rows);
    std::vector<qint32>().swap(DisplayOrder);
    ColorPairs.assign(1, udtColorPair{});
    m_rowsUpperBound = 0;
    LastRow = -1;
    Row = -1;
    Col = -1;
    lSortCol = -1;
    lSubSortCol = -1;
}

qint32 GridModel::storedIndex(qint32 position) const
{
    if (position < 0 || position > LastRow)
        raiseOutOfRange();
    return DisplayOrder[static_cast<std::size_t>(position)];
}

udtRow& GridModel::rowAt(qint32 position)
{
    return Rows[static_cast<std::size_t>(storedIndex(position))];
}

const udtRow& GridModel::rowAt(qint32 position) const
{
    return Rows[static_cast<std::size_t>(storedIndex(position))];
}

udtCell& GridModel::cellAt(qint32 position, qint32 col)
{
    udtRow& row = rowAt(position);
    if (col < 0 || static_cast<std::size_t>(col) >= row.Cells.size())
        raiseOutOfRange();
    return row.Cells[static_cast<std::size_t>(col)];
}

const udtCell& GridModel::cellAt(qint32 position, qint32 col) const
{
    // The non-const overload only reads and checks bounds, so the cast never leads to a write.
    return const_cast<GridModel*>(this)->cellAt(position, col);
}

udtColumn& GridModel::column(qint32 col)
{
    // Columns holds cols() + 1 records, so the valid indexes are 0 to cols().
    if (col < 0 || col > cols())
        raiseOutOfRange();
    return Columns[static_cast<std::size_t>(col)];
}

const udtColumn& GridModel::column(qint32 col) const
{
    return const_cast<GridModel*>(this)->column(col);
}

// ---- Colour pairs ---------------------------------------------------------------

qint16 GridModel::pairFor(OleColor back, OleColor fore)
{
    // The first hit wins. A free entry that comes before a matching entry is taken over, so two
    // entries can end up holding the same colours. This method never touches lRefCount; the
    // callers count the cell.
    for (std::size_t i = 0; i < ColorPairs.size(); ++i) {
        udtColorPair& pair = ColorPairs[i];
        const bool sameColours = pair.lBackColor == back && pair.lForeColor == fore;
        if (sameColours || pair.lRefCount == 0) {
            // A free entry is taken over: it must show the wanted colours,
            // not those of the cells that left it.
            pair.lBackColor = back;
            pair.lForeColor = fore;
            return static_cast<qint16>(i);
        }
    }
    // Example: with 32758 entries the upper bound is 32757, and 32757 + 10 = 32767 still fits,
    // giving a highest index of 32767. With 32759 entries the sum is 32768, and error 6 is raised
    // with nothing changed.
    const qint32 upperBound = static_cast<qint32>(ColorPairs.size()) - 1;
    if (upperBound + kPairGrowth > kHighestPairIndex)
        throw RuntimeError(RuntimeError::Overflow);
    allocating([&] { ColorPairs.resize(ColorPairs.size() + kPairGrowth); });
    // The first of the ten new entries takes the colours. The other nine stay default for later
    // calls.
    udtColorPair& fresh = ColorPairs[static_cast<std::size_t>(upperBound + 1)];
    fresh.lBackColor = back;
    fresh.lForeColor = fore;
    return static_cast<qint16>(upperBound + 1);
}

const udtColorPair& GridModel::pairOf(const udtCell& cell) const
{
    if (cell.nColorIndex < 0 || static_cast<std::size_t>(cell.nColorIndex) >= ColorPairs.size())
        raiseOutOfRange();
    return ColorPairs[static_cast<std::size_t>(cell.nColorIndex)];
}

void GridModel::SetCellColor(qint32 storedRow, qint32 col, int part, OleColor color, OleColor gridBack,
                             OleColor gridFore)
{
    if (storedRow < 0 || storedRow > LastRow)
        raiseOutOfRange();
    udtRow& row = Rows[static_cast<std::size_t>(storedRow)];
    if (col < 0 || static_cast<std::size_t>(col) >= row.Cells.size())
        raiseOutOfRange();
    udtCell& cell = row.Cells[static_cast<std::size_t>(col)];

    const qint16 old = cell.nColorIndex;
    // A negative index means the cell has no pair yet. Example: such a cell given back colour C
    // for part 2 asks for the pair (C, gridFore).
    const udtColorPair* oldPair = old >= 0 ? &ColorPairs[static_cast<std::size_t>(old)] : nullptr;
    OleColor back = oldPair ? oldPair->lBackColor : gridBack;
    OleColor fore = oldPair ? oldPair->lForeColor : gridFore;
    if (part == kBackPart)
        back = color;
    else
        fore = color;

    const qint16 chosen = pairFor(back, fore);
    // The cell already uses the wanted pair, so its counts stay as they are.
    if (chosen == old)
        return;
    ++ColorPairs[static_cast<std::size_t>(chosen)].lRefCount;
    // An old pair whose count reaches 0 becomes free, and the next pairFor may take it over.
    if (old >= 0)
        --ColorPairs[static_cast<std::size_t>(old)].lRefCount;
    cell.nColorIndex = chosen;
}

// Only the counts drop. The cells keep their indexes, so this must run just before the row is
// erased.
void GridModel::releasePairs(const udtRow& row)
{
    for (const udtCell& cell : row.Cells)
        if (cell.nColorIndex >= 0)
            --ColorPairs[static_cast<std::size_t>(cell.nColorIndex)].lRefCount;
}

void GridModel::SetFlag(qint16& flags, qint16 value, bool on)
{
    if (on)
        flags = static_cast<qint16>(flags | value);
    else
        flags = static_cast<qint16>(flags & ~value);
}

bool GridModel::SelectRange(bool select, qint32 first, qint32 last)
{
    if (LastRow < 0)
        return false;
    if (first == -1)
        first = 0;
    if (last == -1)
        last = LastRow;
    // Either direction works: first 5 and last 2 visit 5, 4, 3 and 2. A position outside the rows
    // raises error 9 when it is reached, after the earlier rows have already changed.
    const qint32 step = first <= last ? 1 : -1;
    bool changed = false;
    for (qint32 p = first;; p += step) {
        udtRow& row = rowAt(p);
        if (HasFlag(row.nFlags, kFlagSelected) != select) {
            SetFlag(row.nFlags, kFlagSelected, select);
            changed = true;
        }
        // The test comes after the row is handled, so `last` itself is included in both
        // directions.
        if (p == last)
            break;
    }
    return changed;
}

// ---- Rows ---------------------------------------------------------------------

qint32 GridModel::addRow(udtRow row, qint32 index, OleColor back, OleColor fore)
{
    // Everything that can fail comes first; the commit below cannot.
    reserveOneMore(Rows);
    reserveOneMore(DisplayOrder);
    const qint16 pair = pairFor(back, fore);

    const qint32 n = LastRow + 1;
    // Example: with three rows, n is 3. An index of 1 shows the row at position 1. An index of 0,
    // 5 or -2 appends it at position 3.
    const qint32 position = (index <= 0 || index >= n) ? n : index;
    for (udtCell& cell : row.Cells)
        cell.nColorIndex = pair;
    // One reference is added per cell, so releasePairs can later subtract the same number.
    ColorPairs[static_cast<std::size_t>(pair)].lRefCount += static_cast<qint32>(row.Cells.size());
    Rows.push_back(std::move(row));
    // The new record always goes to the end of storage, as stored index n. Only its display entry
    // is inserted, and the earlier reservations mean neither call needs new memory.
    DisplayOrder.insert(DisplayOrder.begin() + position, n);
    LastRow = n;
    // The bound jumps CacheIncrement past LastRow, capped at the qint32 maximum. The first row
    // leaves it at 0; the second makes it 1 + 10 = 11 with the default increment.
    if (LastRow > m_rowsUpperBound)
        m_rowsUpperBound = static_cast<qint32>(
            std::min<qint64>(qint64(LastRow) + CacheIncrement(), std::numeric_limits<qint32>::max()));
    return position;
}

void GridModel::removeRow(qint32 position)
{
    const qint32 s = storedIndex(position);
    releasePairs(Rows[static_cast<std::size_t>(s)]);
    Rows.erase(Rows.begin() + s);
    DisplayOrder.erase(DisplayOrder.begin() + position);
    // Erasing stored record s moves every later record down by one. Example: [2,0,1] with position
    // 1 (s = 0) becomes [2,1] and then [1,0].
    for (qint32& entry : DisplayOrder)
        if (entry > s)
            --entry;
    --LastRow;
    if (LastRow < 0) {
        reset();
        return;
    }
    // The sum is done in 64 bits so it cannot overflow. Example: with an increment of 10, a bound
    // of 30 and LastRow 19, 30 > 29, so the bound drops to 19 and the spare capacity is released.
    if (qint64(m_rowsUpperBound) > qint64(LastRow) + CacheIncrement()) {
        m_rowsUpperBound = LastRow;
        Rows.shrink_to_fit();
        DisplayOrder.shrink_to_fit();
    }
}

void GridModel::rebuildColumns(qint32 highest)
{
    if (highest < 0)
        raiseOutOfRange();
    allocating([&] {
        // The size is computed in size_t, so a highest of the qint32 maximum cannot wrap. The new
        // records are built before the swap, so a failed allocation leaves the old columns in
        // place.
        std::vector<udtColumn> blank(static_cast<std::size_t>(highest) + 1);
        Columns.swap(blank);
    });
    columnZeroInUse = false;
}

} // namespace kpcontrols
