#pragma once

#include <QHash>
#include <QString>

#include <set>
#include <vector>

namespace platform {
class TextTable;
}

namespace ostrel {

// The variable names that the attribute store holds under "VARIABLE NAME",
// each once, in the order of the row where it first appears: the IFVAR
// block's choice list. It follows the store from the rows that the model
// writes and the rows appended since it last looked, so a new or renamed
// variable costs the same in a store of any size; a change it did not see
// (a project read in, a reset) makes it read the whole store again.
class VariableNameList {
public:
    explicit VariableNameList(const platform::TextTable& store);

    // True when no one but the model has changed the store since the last
    // update; asked before the model writes.
    bool isCurrent() const;
    // Brings the list up to date after the model wrote the value cells of
    // `writtenRows`: from those rows when it was current before the writes,
    // from the whole store otherwise.
    void update(bool wasCurrent, const std::vector<int>& writtenRows);

    // The names as the catalogue holds them: "List(CHAR5 ,INT2 )", or
    // "List( )" without names.
    QString choiceListText() const;
    // The same text read from the store in one pass, for a caller that does
    // not keep the list between changes (a project just opened).
    static QString choiceListTextOf(const platform::TextTable& store);

private:
    void rescan();
    void take(int row);
    void forget(int row);
    void markSeen();

    const platform::TextTable& m_store;
    QHash<int, QString> m_nameOfRow;
    QHash<QString, std::set<int>> m_rowsOfName;
    // Rows that may still become a named variable without a rewrite: no
    // attribute yet, or a "VARIABLE NAME" with an empty value.
    std::vector<int> m_waiting;
    int m_seenRows = -1;
    int m_cols = -1;
    quint64 m_attributeRevision = 0;
    quint64 m_valueRevision = 0;
};

} // namespace ostrel
