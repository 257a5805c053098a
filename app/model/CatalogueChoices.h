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
    std::optional<QStringList> choices(const QString& kind, QLatin1String attribute) const;
    // Every catalogue row of `kind` and `attribute`, titles included.
    std::vector<int> rows(const QString& kind, const QString& attribute) const;
    // Every catalogue row of `kind` below the titles, in row order: the
    // answer of a scan of the "Type" column from row 1, errors included.
    std::vector<int> rowsOfKind(const QString& kind) const;

private:
    // The lists looked up so far, by kind: a kind has a few attributes, so
    // a look-up hashes the kind and compares the attribute, allocating
    // nothing for a name written in the code.
    struct Choices {
        QString attribute;
        std::optional<QStringList> values;
    };
    std::array<quint64, 3> revisions() const;
    bool cacheIsCurrent() const;
    template <typename Attribute> std::optional<QStringList> cachedChoices(const QString& kind, Attribute attribute) const;
    std::optional<QStringList> choicesOfRow(int row) const;

    const platform::TextTable& m_catalogue;
    TableIndex m_index;
    mutable QHash<QString, std::vector<Choices>> m_choices;
    mutable int m_rows = -1;
    mutable int m_cols = -1;
    mutable std::array<quint64, 3> m_revisions{};
};

} // namespace ostrel
