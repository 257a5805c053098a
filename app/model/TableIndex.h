#pragma once

#include <QHash>
#include <QString>
#include <utility>
#include <vector>

namespace platform {
class TextTable;
}

namespace ostrel {

// Finds the rows of a table whose key cells (one or two columns) hold given
// texts, with the same answers as a scan from row 0 in row order, but
// without scanning. The index follows the table through its rewrite
// revisions: rows appended since the last look-up join it one by one, rows
// whose key cells were empty are checked directly until they are filled; any
// other change to a key column makes it build itself again at the next
// look-up.
class TableIndex {
public:
    TableIndex(const platform::TextTable& table, int keyCol1, int keyCol2 = -1);

    // Every matching row, in row order.
    std::vector<int> rows(const QString& key1, const QString& key2 = {}) const;
    // The first matching row at or after `fromRow`; -1 when none.
    int first(const QString& key1, const QString& key2 = {}, int fromRow = 0) const;

private:
    using Key = std::pair<QString, QString>;
    Key keyOf(int row) const;
    bool matches(int row, const Key& key) const;
    void add(int row) const;
    void rebuild() const;
    void refreshIfStale() const;

    const platform::TextTable& m_table;
    int m_col1;
    int m_col2;
    mutable QHash<Key, std::vector<int>> m_rows;
    mutable std::vector<int> m_unindexed; // rows with an empty key cell when built
    mutable int m_indexedRows = -1;
    mutable quint64 m_revision1 = 0;
    mutable quint64 m_revision2 = 0;
    mutable int m_cols = -1;
};

} // namespace ostrel
