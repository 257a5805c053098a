#include "app/model/CatalogueChoices.h"

#include "app/model/Catalogue.h"
#include "app/model/ModelTables.h"
#include "platform/controls/TextTable.h"

namespace ostrel {

CatalogueChoices::CatalogueChoices(const platform::TextTable& compPropGrid)
    : m_catalogue(compPropGrid), m_index(compPropGrid, CatalogueCol::Type, CatalogueCol::Attribute)
{
}

std::array<quint64, 3> CatalogueChoices::revisions() const
{
    return {m_catalogue.rewriteRevision(CatalogueCol::Type), m_catalogue.rewriteRevision(CatalogueCol::Attribute),
            m_catalogue.rewriteRevision(CatalogueCol::Default)};
}

bool CatalogueChoices::cacheIsCurrent() const
{
    return m_rows == m_catalogue.rows() && m_cols == m_catalogue.cols() && m_revisions == revisions();
}

std::optional<QStringList> CatalogueChoices::choices(const QString& kind, const QString& attribute) const
{
    if (m_catalogue.cols() <= CatalogueCol::Default)
        return std::nullopt;
    if (!cacheIsCurrent()) {
        m_choices.clear();
        m_rows = m_catalogue.rows();
        m_cols = m_catalogue.cols();
        m_revisions = revisions();
    }
    const Key key{kind, attribute};
    if (const auto it = m_choices.constFind(key); it != m_choices.cend())
        return *it;
    std::optional<QStringList> values;
    const int row = m_index.first(kind, attribute, 1);
    if (row >= 0) {
        const QString defaultValue = m_catalogue.text(row, CatalogueCol::Default);
        if (Catalogue::isChoiceList(defaultValue))
            values = Catalogue::choiceListValues(defaultValue);
    }
    m_choices.insert(key, values);
    return values;
}

std::vector<int> CatalogueChoices::rows(const QString& kind, const QString& attribute) const
{
    return m_index.rows(kind, attribute);
}

} // namespace ostrel
