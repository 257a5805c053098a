#pragma once

#include "app/model/TableIndex.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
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
    struct Choices;
    using KindLists = std::vector<Choices>;

public:
    explicit CatalogueChoices(const platform::TextTable& compPropGrid);

    // The lists of one kind, for a reader of several of its attributes (the
    // compiler, block by block): the kind is looked up once.
    class OfKind {
    public:
        // What choices(kind, attribute) answers.
        std::optional<QStringList> choices(QLatin1String attribute) const;

    private:
        friend class CatalogueChoices;
        OfKind(const CatalogueChoices& owner, const QString& kind, std::shared_ptr<KindLists> known)
            : m_owner(owner), m_kind(kind), m_known(std::move(known)), m_generation(owner.m_generation)
        {
        }
        const CatalogueChoices& m_owner;
        QString m_kind;
        std::shared_ptr<KindLists> m_known; // null for a catalogue without lists
        quint64 m_generation;
    };
    OfKind ofKind(const QString& kind) const;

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
    // The kind's cached lists, after emptying a cache the catalogue has
    // outgrown; null when the catalogue has no Default column.
    std::shared_ptr<KindLists> listsOfKind(const QString& kind) const;
    template <typename Attribute>
    std::optional<QStringList> lookUp(KindLists& known, const QString& kind, Attribute attribute) const;
    template <typename Attribute> std::optional<QStringList> cachedChoices(const QString& kind, Attribute attribute) const;
    std::optional<QStringList> choicesOfRow(int row) const;

    const platform::TextTable& m_catalogue;
    TableIndex m_index;
    // Held through pointers, so that a kind's lists stay where an OfKind
    // finds them while other kinds are added.
    mutable QHash<QString, std::shared_ptr<KindLists>> m_choices;
    mutable quint64 m_generation = 0; // counts the emptyings of the cache
    mutable int m_rows = -1;
    mutable int m_cols = -1;
    mutable std::array<quint64, 3> m_revisions{};
};

} // namespace ostrel
