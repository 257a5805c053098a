/*
 * Answers which values a catalogue attribute offers and keeps each split list per kind so it is
 * worked out only once. Before any cached answer is used, the table's row count, column count and
 * the rewrite revisions of its Type, Attribute and Default columns are compared with those
 * recorded. Any difference empties the cache and raises the generation, so an OfKind handle taken
 * earlier goes back to the full look-up. A miss takes the row the index gives for the pair, splits
 * its Default, and stores the answer, even an empty one.
 */
#include "app/model/CatalogueChoices.h"

#include "app/model/Catalogue.h"
#include "app/model/ModelTables.h"
#include "platform/controls/TextTable.h"

#include <algorithm>

namespace ostrel {

CatalogueChoices::CatalogueChoices(const platform::TextTable& compPropGrid)
    : m_catalogue(compPropGrid), m_index(compPropGrid, CatalogueCol::Type, CatalogueCol::Attribute)
{
}

std::array<quint64, 3> CatalogueChoices::revisions() const
{
    // A rewrite of any one of the three columns counts as a change, because the cache depends on
    // all three.
    return {m_catalogue.rewriteRevision(CatalogueCol::Type), m_catalogue.rewriteRevision(CatalogueCol::Attribute),
            m_catalogue.rewriteRevision(CatalogueCol::Default)};
}

bool CatalogueChoices::cacheIsCurrent() const
{
    return m_rows == m_catalogue.rows() && m_cols == m_catalogue.cols() && m_revisions == revisions();
}

std::optional<QStringList> CatalogueChoices::choicesOfRow(int row) const
{
    // A negative row means the index found no matching row, so the answer is nothing.
    if (row < 0)
        return std::nullopt;
    const QString defaultValue = m_catalogue.text(row, CatalogueCol::Default);
    if (!Catalogue::isChoiceList(defaultValue))
        return std::nullopt;
    return Catalogue::choiceListValues(defaultValue);
}

std::shared_ptr<CatalogueChoices::KindLists> CatalogueChoices::listsOfKind(const QString& kind) const
{
    // A table too narrow to have a Default column holds no lists, so every choices call answers
    // nothing.
    if (m_catalogue.cols() <= CatalogueCol::Default)
        return nullptr;
    if (!cacheIsCurrent()) {
        m_choices.clear();
        // Handles that still hold the old vector see a different generation, and so they stop
        // reading it.
        ++m_generation;
        m_rows = m_catalogue.rows();
        m_cols = m_catalogue.cols();
        m_revisions = revisions();
    }
    // For a kind not yet seen, operator[] inserts a null pointer, which is filled with an empty
    // vector just below.
    std::shared_ptr<KindLists>& known = m_choices[kind];
    if (!known)
        known = std::make_shared<KindLists>();
    return known;
}

template <typename Attribute>
std::optional<QStringList> CatalogueChoices::lookUp(KindLists& known, const QString& kind, Attribute attribute) const
{
    // The scan is linear because a kind has only a few attributes; a QLatin1String attribute
    // compares with the QString without allocating.
    for (const Choices& c : known) {
        if (c.attribute == attribute)
            return c.values;
    }
    const QString name(attribute);
    // Misses are stored too, so an attribute with no row or no list is not searched for again.
    std::optional<QStringList> values = choicesOfRow(m_index.first(kind, name, 1));
    known.push_back({name, values});
    return values;
}

template <typename Attribute>
std::optional<QStringList> CatalogueChoices::cachedChoices(const QString& kind, Attribute attribute) const
{
    const std::shared_ptr<KindLists> known = listsOfKind(kind);
    return known ? lookUp(*known, kind, attribute) : std::nullopt;
}

CatalogueChoices::OfKind CatalogueChoices::ofKind(const QString& kind) const
{
    return OfKind(*this, kind, listsOfKind(kind));
}

std::optional<QStringList> CatalogueChoices::OfKind::choices(QLatin1String attribute) const
{
    // A catalogue changed since the kind was looked up is looked up afresh.
    if (!m_known || !m_owner.cacheIsCurrent() || m_generation != m_owner.m_generation)
        return m_owner.choices(m_kind, attribute);
    // The handle's vector is the one stored in m_choices, so a look-up made here also fills the
    // shared cache.
    return m_owner.lookUp(*m_known, m_kind, attribute);
}

std::optional<QStringList> CatalogueChoices::choices(const QString& kind, const QString& attribute) const
{
    return cachedChoices(kind, attribute);
}

std::optional<QStringList> CatalogueChoices::choices(const QString& kind, QLatin1String attribute) const
{
    return cachedChoices(kind, attribute);
}

std::vector<int> CatalogueChoices::rows(const QString& kind, const QString& attribute) const
{
    return m_index.rows(kind, attribute);
}

std::vector<int> CatalogueChoices::rowsOfKind(const QString& kind) const
{
    std::vector<int> out;
    if (m_catalogue.cols() > CatalogueCol::Attribute) {
        out = m_index.rowsOfFirstKey(kind);
        // This drops row 0 and any lower rows, which relies on the index returning rows in
        // ascending order.
        out.erase(out.begin(), std::upper_bound(out.begin(), out.end(), 0));
        return out;
    }
    // Too narrow for the index: the scan itself, which refuses a table
    // without a "Type" column as it always did.
    for (int r = 1; r < m_catalogue.rows(); ++r) {
        if (m_catalogue.text(r, CatalogueCol::Type) == kind)
            out.push_back(r);
    }
    return out;
}

} // namespace ostrel
