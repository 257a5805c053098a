#pragma once

#include "app/model/TableIndex.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace platform {
class TextTable;
}

namespace ostrel {

// The catalogue's rows looked up by kind and attribute, and their choice
// lists split once: a compile checks an attribute against its list for every
// block, and the catalogue changes only with a new project or a new
// variable.
class CatalogueChoices {
public:
    explicit CatalogueChoices(const platform::TextTable& compPropGrid);

    // The values of the first catalogue row of `kind` and `attribute` below
    // the titles; nothing when there is no such row or its Default is not a
    // choice list.
    std::optional<QStringList> choices(const QString& kind, const QString& attribute) const;
    // Every catalogue row of `kind` and `attribute`, titles included.
    std::vector<int> rows(const QString& kind, const QString& attribute) const;

private:
    using Key = std::pair<QString, QString>;
    std::array<quint64, 3> revisions() const;
    bool cacheIsCurrent() const;

    const platform::TextTable& m_catalogue;
    TableIndex m_index;
    mutable QHash<Key, std::optional<QStringList>> m_choices;
    mutable int m_rows = -1;
    mutable int m_cols = -1;
    mutable std::array<quint64, 3> m_revisions{};
};

} // namespace ostrel
