#include "app/model/TableIndex.h"

#include "platform/controls/TextTable.h"

#include <algorithm>

namespace ostrel {

TableIndex::TableIndex(const platform::TextTable& table, int keyCol1, int keyCol2)
    : m_table(table), m_col1(keyCol1), m_col2(keyCol2)
{
}

TableIndex::Key TableIndex::keyOf(int row) const
{
    return {m_table.text(row, m_col1), m_col2 >= 0 ? m_table.text(row, m_col2) : QString()};
}

bool TableIndex::matches(int row, const Key& key) const
{
    return m_table.text(row, m_col1) == key.first && (m_col2 < 0 || m_table.text(row, m_col2) == key.second);
}

void TableIndex::add(int row) const
{
    Key key = keyOf(row);
    // An empty cell may be filled later without a rewrite: such rows stay
    // out of the index until a refresh finds them filled.
    if (key.first.isEmpty() || (m_col2 >= 0 && key.second.isEmpty())) {
        m_unindexed.push_back(row);
        return;
    }
    std::vector<int>& rows = m_rows[std::move(key)];
    rows.insert(std::upper_bound(rows.begin(), rows.end(), row), row);
}

void TableIndex::rebuild() const
{
    m_rows.clear();
    m_unindexed.clear();
    m_indexedRows = 0;
    m_revision1 = m_table.rewriteRevision(m_col1);
    m_revision2 = m_col2 >= 0 ? m_table.rewriteRevision(m_col2) : 0;
    m_cols = m_table.cols();
}

void TableIndex::refreshIfStale() const
{
    const int rows = m_table.rows();
    const int maxCol = std::max(m_col1, m_col2);
    if (m_table.cols() <= maxCol) {
        m_rows.clear();
        m_unindexed.clear();
        m_indexedRows = 0;
        m_cols = m_table.cols();
        return;
    }
    const quint64 revision1 = m_table.rewriteRevision(m_col1);
    const quint64 revision2 = m_col2 >= 0 ? m_table.rewriteRevision(m_col2) : 0;
    const bool rewritten = m_indexedRows < 0 || m_cols != m_table.cols() || revision1 != m_revision1
                           || revision2 != m_revision2 || rows < m_indexedRows;
    if (rewritten) {
        rebuild();
    } else if (!m_unindexed.empty()) {
        // Rows whose key cells were filled since they were seen join the index.
        std::vector<int> waiting;
        waiting.swap(m_unindexed);
        for (int r : waiting)
            add(r);
    }
    // Rows appended since the last look-up are indexed one by one, so a
    // table that grows row by row never has to be indexed again.
    for (int r = m_indexedRows; r < rows; ++r)
        add(r);
    m_indexedRows = rows;
}

std::vector<int> TableIndex::rows(const QString& key1, const QString& key2) const
{
    refreshIfStale();
    const Key key{key1, m_col2 >= 0 ? key2 : QString()};
    std::vector<int> out;
    if (m_table.cols() <= std::max(m_col1, m_col2))
        return out;
    if (const auto it = m_rows.constFind(key); it != m_rows.cend())
        out = *it;
    const size_t indexed = out.size();
    for (int r : m_unindexed) {
        if (matches(r, key))
            out.push_back(r);
    }
    if (out.size() != indexed)
        std::sort(out.begin(), out.end());
    return out;
}

int TableIndex::first(const QString& key1, const QString& key2, int fromRow) const
{
    // Every read asks for one row: found without copying the row list.
    refreshIfStale();
    if (m_table.cols() <= std::max(m_col1, m_col2))
        return -1;
    const Key key{key1, m_col2 >= 0 ? key2 : QString()};
    int best = -1;
    if (const auto it = m_rows.constFind(key); it != m_rows.cend()) {
        const auto at = std::lower_bound(it->begin(), it->end(), fromRow);
        if (at != it->end())
            best = *at;
    }
    for (int r : m_unindexed) {
        if (r >= fromRow && (best < 0 || r < best) && matches(r, key))
            best = r;
    }
    return best;
}

} // namespace ostrel
