// Sorting: the rows are ordered by one column, and within runs of equal
// texts by a second, by permuting the display order only.
#include "controls/grid/FernGrid3.h"

#include "controls/grid/GridDateKey.h"
#include "controls/grid/GridMemory.h"
#include "platform/core/Rounding.h"
#include "platform/core/RuntimeError.h"
#include "platform/core/TextNumber.h"

#include <functional>
#include <vector>

namespace kpcontrols {

using platform::RuntimeError;

namespace {

using Before = FernGrid3::Before;
using RowAt = FernGrid3::RowAt;

// A stable merge sort of entries lo to hi of the display order: rows that
// compare equal keep their order, and whatever the comparison answers the
// result is a permutation. It works on a copy, so a comparison that fails
// leaves the order untouched.
template <class Less> void mergeSort(std::vector<qint32>& order, qint32 lo, qint32 hi, const Less& before)
{
    const std::size_t n = static_cast<std::size_t>(hi - lo) + 1;
    std::vector<std::size_t> run(n);
    for (std::size_t i = 0; i < n; ++i)
        run[i] = i;
    std::vector<std::size_t> scratch(n);
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t left = 0; left < n; left += 2 * width) {
            const std::size_t middle = std::min(left + width, n);
            const std::size_t right = std::min(left + 2 * width, n);
            std::size_t i = left, j = middle, out = left;
            while (i < middle && j < right)
                scratch[out++] = before(run[j], run[i]) ? run[j++] : run[i++];
            while (i < middle)
                scratch[out++] = run[i++];
            while (j < right)
                scratch[out++] = run[j++];
        }
        run.swap(scratch);
    }
    std::vector<qint32> sorted(n);
    for (std::size_t k = 0; k < n; ++k)
        sorted[k] = order[static_cast<std::size_t>(lo) + run[k]];
    std::copy(sorted.begin(), sorted.end(), order.begin() + lo);
}

const QString& textOf(const udtRow& row, qint32 col)
{
    static const QString kEmpty;
    // A row added before the column has no cell in it: it reads empty.
    return static_cast<std::size_t>(col) < row.Cells.size() ? row.Cells[static_cast<std::size_t>(col)].sText
                                                            : kEmpty;
}

// A text a CustomSort handler wrote into its argument goes to the cell; a
// row without that cell has nowhere to keep it.
void writeBack(udtRow& row, qint32 col, const QString& text)
{
    if (static_cast<std::size_t>(col) < row.Cells.size())
        row.Cells[static_cast<std::size_t>(col)].sText = text;
}

// Sorts by values read once per row: x < y ascending, x > y descending.
template <class Key>
void sortByKeys(std::vector<qint32>& order, qint32 lo, qint32 hi, const std::vector<Key>& keys, qint16 direction)
{
    if (direction != 0)
        mergeSort(order, lo, hi, [&keys](std::size_t i, std::size_t j) { return keys[i] < keys[j]; });
    else
        mergeSort(order, lo, hi, [&keys](std::size_t i, std::size_t j) { return keys[j] < keys[i]; });
}

// Each cell's value read once: the order is the same as reading it anew
// for every comparison, and a large sort stays fast.
template <class Read> auto keysOf(const RowAt& rowAt, std::size_t n, Read read)
{
    using Key = decltype(read(rowAt(0)));
    std::vector<Key> keys;
    allocating([&] { keys.reserve(n); });
    for (std::size_t i = 0; i < n; ++i)
        keys.push_back(read(rowAt(i)));
    return keys;
}

// Checked rows as -1, unchecked as 0: ascending puts checked rows first.
void SortByChecked(std::vector<qint32>& order, qint32 lo, qint32 hi, const RowAt& rowAt, qint32 col, qint16 dir)
{
    sortByKeys(order, lo, hi, keysOf(rowAt, std::size_t(hi - lo) + 1, [col](const udtRow& r) {
                   const bool checked = static_cast<std::size_t>(col) < r.Cells.size()
                                        && GridModel::HasFlag(r.Cells[static_cast<std::size_t>(col)].nFlags, kFlagChecked);
                   return checked ? -1 : 0;
               }),
               dir);
}

void SortByDate(std::vector<qint32>& order, qint32 lo, qint32 hi, const RowAt& rowAt, qint32 col, qint16 dir)
{
    sortByKeys(order, lo, hi,
               keysOf(rowAt, std::size_t(hi - lo) + 1, [col](const udtRow& r) { return dateSortKey(textOf(r, col)); }),
               dir);
}

void SortByNumber(std::vector<qint32>& order, qint32 lo, qint32 hi, const RowAt& rowAt, qint32 col, qint16 dir)
{
    sortByKeys(order, lo, hi, keysOf(rowAt, std::size_t(hi - lo) + 1, [col](const udtRow& r) {
                   return platform::numberOfText(textOf(r, col));
               }),
               dir);
}

// Binary, case-sensitive: views compare by character code.
void SortByText(std::vector<qint32>& order, qint32 lo, qint32 hi, const RowAt& rowAt, qint32 col, qint16 dir)
{
    sortByKeys(order, lo, hi,
               keysOf(rowAt, std::size_t(hi - lo) + 1, [col](const udtRow& r) { return QStringView(textOf(r, col)); }),
               dir);
}

} // namespace

// Picks the comparison by the column's type. Numbers, dates and check boxes
// are read once per row rather than once per comparison: the order is the
// same, and a large sort stays fast.
void FernGrid3::SortRows(qint32 lo, qint32 hi, qint32 col, qint16 direction, qint32* colVariable)
{
    if (lo >= hi)
        return;
    const RowAt rowAt = [this, lo](std::size_t i) -> udtRow& {
        return m_model.Rows[static_cast<std::size_t>(m_model.DisplayOrder[static_cast<std::size_t>(lo) + i])];
    };
    std::vector<qint32>& order = m_model.DisplayOrder;
    allocating([&] {
        switch (m_model.column(col).nType) {
        case fgBoolean:
            return SortByChecked(order, lo, hi, rowAt, col, direction);
        case fgDate:
            return SortByDate(order, lo, hi, rowAt, col, direction);
        case fgNumeric:
            return SortByNumber(order, lo, hi, rowAt, col, direction);
        case fgCustom:
            return mergeSort(order, lo, hi, SortByEvent(rowAt, direction, colVariable));
        default:
            return SortByText(order, lo, hi, rowAt, col, direction);
        }
    });
}

// Raises CustomSort for each comparison. The arguments are the grid's own,
// by reference: what the handler writes reaches the cells and the sort
// column used by the rest of the sort.
FernGrid3::Before FernGrid3::SortByEvent(const RowAt& rowAt, qint16 order, qint32* colVariable)
{
    return [this, rowAt, order, colVariable](std::size_t i, std::size_t j) {
        udtRow& a = rowAt(i);
        udtRow& b = rowAt(j);
        platform::com::Arguments args{platform::Variant(order == 0), platform::Variant(*colVariable),
                                      platform::Variant(textOf(a, *colVariable)),
                                      platform::Variant(textOf(b, *colVariable)), platform::Variant(false)};
        raiseEvent(Events::CustomSort, args);
        writeBack(a, *colVariable, args[2].toString());
        writeBack(b, *colVariable, args[3].toString());
        const qint32 newCol = platform::toInt32(args[1].toLongLong());
        if (newCol != *colVariable) {
            m_model.column(newCol);
            *colVariable = newCol;
        }
        return args[4].toBool();
    };
}

void FernGrid3::SubSortRuns()
{
    if (m_model.lSubSortCol < 0)
        return;
    const qint16 order = platform::toInt16(m_model.column(m_model.lSubSortCol).nSortOrder);
    const auto text = [this](qint32 p) -> const QString& {
        return textOf(m_model.Rows[static_cast<std::size_t>(m_model.DisplayOrder[static_cast<std::size_t>(p)])],
                      m_model.lSortCol);
    };
    qint32 first = 0;
    while (first <= m_model.LastRow) {
        qint32 last = first;
        while (last < m_model.LastRow && text(last + 1) == text(first))
            ++last;
        if (last > first)
            SortRows(first, last, m_model.lSubSortCol, order, &m_model.lSubSortCol);
        first = last + 1;
    }
}

void FernGrid3::Sort(qint32 SortCol, qint32 SortType, qint32 SubSort, qint32 SubSortType)
{
    if (!UpdateCell())
        return;
    // Column indexes are checked before anything is stored.
    for (qint32 c : {SortCol, SubSort})
        if (c != -1)
            m_model.column(c);
    GridModel& g = m_model;
    if (SortCol != -1)
        g.lSortCol = SortCol;
    if (SubSort != -1)
        g.lSubSortCol = SubSort;
    if (g.lSortCol == -1 && g.lSubSortCol != -1) {
        g.lSortCol = g.lSubSortCol;
        g.lSubSortCol = -1;
    } else if (g.lSortCol == g.lSubSortCol) {
        g.lSubSortCol = -1;
    }

    udtColumn& sortColumn = g.column(g.lSortCol);
    sortColumn.nSortOrder = SortType == -1 ? (sortColumn.nSortOrder == 0 ? 1 : 0) : SortType;
    if (g.lSubSortCol != -1) {
        udtColumn& subColumn = g.column(g.lSubSortCol);
        subColumn.nSortOrder = SubSortType == -1 ? (subColumn.nSortOrder == 0 ? 1 : 0) : SubSortType;
    }

    const qint32 current = g.Row >= 0 && g.Row <= g.LastRow ? g.DisplayOrder[static_cast<std::size_t>(g.Row)] : 0;
    const qint16 order = platform::toInt16(sortColumn.nSortOrder);

    // The new order is taken whole or not at all.
    const std::vector<qint32> before = g.DisplayOrder;
    try {
        SortRows(0, g.LastRow, g.lSortCol, order, &g.lSortCol);
        SubSortRuns();
    } catch (...) {
        g.DisplayOrder = before;
        throw;
    }

    for (qint32 p = 0; p <= g.LastRow; ++p)
        if (g.DisplayOrder[static_cast<std::size_t>(p)] == current) {
            g.Row = p;
            break;
        }
    DrawGrid(true);
    raiseEvent(Events::SortComplete);
}

namespace {

// Puts a setting back when the call that changed it ends, also by an error.
class Restore {
public:
    Restore(bool& field, bool value) : m_field(field), m_saved(field) { field = value; }
    ~Restore() { m_field = m_saved; }
    Restore(const Restore&) = delete;
    Restore& operator=(const Restore&) = delete;

private:
    bool& m_field;
    bool m_saved;
};

} // namespace

void FernGrid3::ColSort(qint32 ColIndex, bool SortASC)
{
    const Restore columnSort(m_props.ColumnSort, true);
    udtColumn& c = m_model.column(ColIndex);
    m_model.lSortCol = ColIndex;
    c.nSortOrder = SortASC ? 1 : 0;
    Sort(-1, c.nSortOrder, -1, -1);
    DrawGrid(false);
}

// A click has no caller to report to: a sort that fails leaves the rows as
// they were.
void FernGrid3::HeaderClick(qint32 h, bool ctrlHeld)
{
    if (!m_props.ColumnSort)
        return;
    try {
        GridModel& g = m_model;
        g.column(h);
        if (ctrlHeld && g.lSortCol != -1) {
            if (h != g.lSubSortCol)
                g.column(h).nSortOrder = 0;
            g.lSubSortCol = h;
            Sort(-1, g.column(g.lSortCol).nSortOrder, -1, -1);
        } else {
            if (h != g.lSortCol) {
                g.column(h).nSortOrder = 0;
                g.lSubSortCol = -1;
            }
            g.lSortCol = h;
            Sort(-1, -1, -1, g.lSubSortCol != -1 ? g.column(g.lSubSortCol).nSortOrder : -1);
        }
    } catch (const std::exception&) {
    }
}

} // namespace kpcontrols
