/*
 * Keeps the names stored under the attribute VARIABLE NAME in the attribute store, both as a name
 * per row and as the rows of each name, and turns them into the text of a choice list. markSeen
 * saves the row and column counts and the rewrite revisions of the Attribute and Value columns,
 * and isCurrent compares them again. update either rescans every row or takes only the written,
 * waiting and newly appended rows. choiceListTextOf builds the same kind of list in one pass
 * without this state.
 */
#include "app/model/VariableNameList.h"

#include "app/model/ModelTables.h"
#include "platform/controls/TextTable.h"

#include <QSet>

#include <algorithm>
#include <utility>

namespace ostrel {

namespace {
const QString kVariableName = QStringLiteral("VARIABLE NAME");

// Names are joined as "List(a ,b )"; no names give "List( )".
QString listText(const std::vector<QString>& names)
{
    QString text = QStringLiteral("List(");
    for (size_t i = 0; i < names.size(); ++i)
        text += (i == 0 ? QString() : QStringLiteral(" ,")) + names[i];
    text += QStringLiteral(" )");
    return text;
}
} // namespace

VariableNameList::VariableNameList(const platform::TextTable& store) : m_store(store) {}

bool VariableNameList::isCurrent() const
{
    // Fewer rows than seen, another column count, or a rewritten Attribute or Value column means
    // the list must be built again.
    return m_seenRows >= 0 && m_cols == m_store.cols() && m_store.cols() > AttrCol::Value
           && m_store.rows() >= m_seenRows && m_store.rewriteRevision(AttrCol::Attribute) == m_attributeRevision
           && m_store.rewriteRevision(AttrCol::Value) == m_valueRevision;
}

void VariableNameList::update(bool wasCurrent, const std::vector<int>& writtenRows)
{
    if (!wasCurrent || m_store.cols() <= AttrCol::Value) {
        rescan();
        return;
    }
    std::vector<int> rows;
    rows.swap(m_waiting);
    // Waiting rows are tried again along with the written rows and the rows appended since
    // markSeen; a row met twice does no harm, because take forgets it first.
    rows.insert(rows.end(), writtenRows.begin(), writtenRows.end());
    for (int r = m_seenRows; r < m_store.rows(); ++r)
        rows.push_back(r);
    for (int r : rows)
        take(r);
    markSeen();
}

void VariableNameList::rescan()
{
    m_nameOfRow.clear();
    m_rowsOfName.clear();
    m_waiting.clear();
    if (m_store.cols() > AttrCol::Value) {
        for (int r = 1; r < m_store.rows(); ++r)
            take(r);
    }
    markSeen();
}

void VariableNameList::take(int row)
{
    if (row < 1 || row >= m_store.rows())
        return;
    // Forgetting first drops a row's old name when its name has changed or its attribute is no
    // longer VARIABLE NAME.
    forget(row);
    const QString& attribute = m_store.cellText(row, AttrCol::Attribute);
    const QString value = attribute == kVariableName ? m_store.text(row, AttrCol::Value) : QString();
    // A row whose attribute or name is still empty waits, listed once, and is tried again at the
    // next update.
    if (attribute.isEmpty() || (attribute == kVariableName && value.isEmpty())) {
        if (std::find(m_waiting.begin(), m_waiting.end(), row) == m_waiting.end())
            m_waiting.push_back(row);
        return;
    }
    if (value.isEmpty())
        return;
    m_nameOfRow.insert(row, value);
    m_rowsOfName[value].insert(row);
}

void VariableNameList::forget(int row)
{
    const auto it = m_nameOfRow.find(row);
    if (it == m_nameOfRow.end())
        return;
    // take inserts a row into both maps together, so the name of a known row always has a row set
    // here.
    const auto rows = m_rowsOfName.find(*it);
    rows->erase(row);
    if (rows->empty())
        m_rowsOfName.erase(rows);
    m_nameOfRow.erase(it);
}

void VariableNameList::markSeen()
{
    m_seenRows = m_store.rows();
    m_cols = m_store.cols();
    if (m_cols > AttrCol::Value) {
        m_attributeRevision = m_store.rewriteRevision(AttrCol::Attribute);
        m_valueRevision = m_store.rewriteRevision(AttrCol::Value);
    }
}

QString VariableNameList::choiceListText() const
{
    std::vector<std::pair<int, QString>> firstRows;
    firstRows.reserve(size_t(m_rowsOfName.size()));
    for (auto it = m_rowsOfName.cbegin(); it != m_rowsOfName.cend(); ++it)
        firstRows.emplace_back(*it->begin(), it.key());
    // The pairs sort by row and then by name, which sets the order of the list.
    std::sort(firstRows.begin(), firstRows.end());
    std::vector<QString> names;
    names.reserve(firstRows.size());
    for (auto& row : firstRows)
        names.push_back(std::move(row.second));
    return listText(names);
}

QString VariableNameList::choiceListTextOf(const platform::TextTable& store)
{
    std::vector<QString> names;
    if (store.cols() > AttrCol::Value) {
        QSet<QString> listed;
        for (int r = 1; r < store.rows(); ++r) {
            if (store.cellText(r, AttrCol::Attribute) != kVariableName)
                continue;
            const QString& name = store.cellText(r, AttrCol::Value);
            if (name.isEmpty())
                continue;
            // A name joins the list only when the set grows, so it is listed once, where it first
            // appears.
            const qsizetype listedBefore = listed.size();
            listed.insert(name);
            if (listed.size() != listedBefore)
                names.push_back(name);
        }
    }
    return listText(names);
}

} // namespace ostrel
