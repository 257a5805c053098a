#include "app/model/TableIndex.h"

#include "platform/controls/TextTable.h"

#include <algorithm>

namespace ostrel {

TableIndex::TableIndex(const platform::TextTable& table, int keyCol1, int keyCol2)
    : m_table(table), m_col1(keyCol1), m_col2(keyCol2)
{
}

bool TableIndex::tooNarrow() const
{
    return m_table.cols() <= std::max(m_col1, m_col2);
}

const std::vector<int>* TableIndex::indexedRows(const QString& key1) const
{
    if (m_lastRows && key1 == m_lastKey)
        return m_lastRows;
    const auto it = m_rows.find(key1);
    if (it == m_rows.end())
        return nullptr;
    m_lastKey = key1;
    m_lastRows = &it.value();
    return m_lastRows;
}

std::vector<int>& TableIndex::indexedRowsForAdding(const QString& key1) const
{
    if (m_lastRows && key1 == m_lastKey)
        return *m_lastRows;
    // Inserting a key may move every other key's rows: only this key's
    // pointer is kept.
    m_lastRows = &m_rows[key1];
    m_lastKey = key1;
    return *m_lastRows;
}

void TableIndex::clear() const
{
    m_rows.clear();
    m_unindexed.clear();
    m_lastKey.clear();
    m_lastRows = nullptr;
    m_indexedRows = 0;
}

void TableIndex::add(int row) const
{
    const QString& key = m_table.cellText(row, m_col1);
    // An empty cell may be filled later without a rewrite: such rows stay
    // out of the index until a refresh finds them filled.
    if (key.isEmpty()) {
        m_unindexed.push_back(row);
        return;
    }
    std::vector<int>& rows = indexedRowsForAdding(key);
    rows.insert(std::upper_bound(rows.begin(), rows.end(), row), row);
}

void TableIndex::rebuild() const
{
    clear();
    m_revision1 = m_table.rewriteRevision(m_col1);
    m_cols = m_table.cols();
}

void TableIndex::refreshIfStale() const
{
    const int rows = m_table.rows();
    if (tooNarrow()) {
        clear();
        m_cols = m_table.cols();
        return;
    }
    // The second key is read from the table at every look-up, so only
    // changes to the first key column can make the index stale.
    const bool rewritten = m_indexedRows < 0 || m_cols != m_table.cols()
                           || m_table.rewriteRevision(m_col1) != m_revision1 || rows < m_indexedRows;
    if (rewritten) {
        rebuild();
    } else if (!m_unindexed.empty()) {
        // Rows whose first key cell was filled since they were seen join the index.
        std::vector<int> waiting;
        waiting.swap(m_unindexed);
        for (int r : waiting)
            add(r);
    }
    // Rows appended since the last look-up are indexed one by one, so a
    // table that grows row by row never has to be indexed again.
    appendRows(m_indexedRows, rows);
    m_indexedRows = rows;
}

void TableIndex::appendRows(int from, int to) const
{
    // Every row here comes after every indexed row, so each joins the end of
    // its key's list. A block's rows stand together, so a run of rows with
    // one key is looked up in the hash once.
    int r = from;
    while (r < to) {
        const QString& key = m_table.cellText(r, m_col1);
        if (key.isEmpty()) {
            m_unindexed.push_back(r++);
            continue;
        }
        std::vector<int>& rows = indexedRowsForAdding(key);
        do {
            rows.push_back(r++);
        } while (r < to && m_table.cellText(r, m_col1) == key);
    }
}

bool TableIndex::secondKeyMatches(int row, const QString& key2) const
{
    return m_col2 < 0 || m_table.cellText(row, m_col2) == key2;
}

int TableIndex::first(const QString& key1, const QString& key2, int fromRow) const
{
    refreshIfStale();
    if (tooNarrow())
        return -1;
    int best = -1;
    if (const std::vector<int>* indexed = indexedRows(key1)) {
        for (auto at = std::lower_bound(indexed->begin(), indexed->end(), fromRow); at != indexed->end(); ++at) {
            if (secondKeyMatches(*at, key2)) {
                best = *at;
                break;
            }
        }
    }
    for (int r : m_unindexed) {
        if (r >= fromRow && (best < 0 || r < best) && m_table.cellText(r, m_col1) == key1 && secondKeyMatches(r, key2))
            best = r;
    }
    return best;
}

std::vector<int> TableIndex::rows(const QString& key1, const QString& key2) const
{
    refreshIfStale();
    std::vector<int> out;
    if (tooNarrow())
        return out;
    if (const std::vector<int>* indexed = indexedRows(key1)) {
        for (int r : *indexed) {
            if (secondKeyMatches(r, key2))
                out.push_back(r);
        }
    }
    const size_t found = out.size();
    for (int r : m_unindexed) {
        if (m_table.cellText(r, m_col1) == key1 && secondKeyMatches(r, key2))
            out.push_back(r);
    }
    if (out.size() != found)
        std::sort(out.begin(), out.end());
    return out;
}

std::vector<int> TableIndex::rowsOfFirstKey(const QString& key1) const
{
    refreshIfStale();
    std::vector<int> out;
    if (tooNarrow())
        return out;
    if (const std::vector<int>* indexed = indexedRows(key1))
        out = *indexed;
    const size_t indexed = out.size();
    for (int r : m_unindexed) {
        if (m_table.cellText(r, m_col1) == key1)
            out.push_back(r);
    }
    if (out.size() != indexed)
        std::sort(out.begin(), out.end());
    return out;
}

} // namespace ostrel
