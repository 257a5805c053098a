#pragma once

#include <QHash>
#include <QString>
#include <vector>

namespace platform {
class TextTable;
}

namespace ostrel {

// Finds the rows of a table whose key cells (one or two columns) hold given
// texts, with the same answers as a scan from row 0 in row order, but
// without scanning the table. The rows are hashed by their first key; the
// second key is compared on the few rows that share the first (a block's
// attributes, a kind's catalogue rows), so that a look-up hashes one text.
//
// The index follows the table through its rewrite revisions: rows appended
// since the last look-up join it one by one, rows whose first key cell was
// empty are checked directly until it is filled; any other change to the
// first key column makes it build itself again at the next look-up.
class TableIndex {
public:
    TableIndex(const platform::TextTable& table, int keyCol1, int keyCol2 = -1);

    // Every matching row, in row order.
    std::vector<int> rows(const QString& key1, const QString& key2 = {}) const;
    // The first matching row at or after `fromRow`; -1 when none.
    int first(const QString& key1, const QString& key2 = {}, int fromRow = 0) const;
    // Every row whose first key cell holds `key1`, whatever its second key,
    // in row order.
    std::vector<int> rowsOfFirstKey(const QString& key1) const;

private:
    bool tooNarrow() const;
    // The rows of `key1` in the hash; null when it has none.
    const std::vector<int>* indexedRows(const QString& key1) const;
    std::vector<int>& indexedRowsForAdding(const QString& key1) const;
    void clear() const;
    void add(int row) const;
    void appendRows(int from, int to) const;
    void rebuild() const;
    void refreshIfStale() const;
    bool secondKeyMatches(int row, const QString& key2) const;

    const platform::TextTable& m_table;
    int m_col1;
    int m_col2;
    mutable QHash<QString, std::vector<int>> m_rows;
    mutable std::vector<int> m_unindexed; // rows with an empty first key cell when seen
    // The key met last and its rows in the hash: a block's rows are added
    // and read one after the other, and a comparison is cheaper than a hash.
    // The pointer holds until the next key is inserted.
    mutable QString m_lastKey;
    mutable std::vector<int>* m_lastRows = nullptr;
    mutable int m_indexedRows = -1;
    mutable quint64 m_revision1 = 0;
    mutable int m_cols = -1;
};

} // namespace ostrel
