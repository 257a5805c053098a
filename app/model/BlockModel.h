#pragma once

#include "app/model/CatalogueChoices.h"
#include "app/model/ModelTables.h"
#include "app/model/TableIndex.h"
#include "app/model/VariableNameList.h"

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ostrel {

// The stored values of one block, its rows of the attribute store found
// once: a reader of several of its attributes (a caption) looks the block up
// once. Valid while the store is not changed.
class BlockValues {
public:
    // What BlockModel::attrValueOfKey answers for the block and `attrName`.
    QString value(QLatin1String attrName) const;

private:
    friend class BlockModel;
    BlockValues(const platform::TextTable& store, std::vector<int> rows) : m_store(store), m_rows(std::move(rows)) {}

    const platform::TextTable& m_store;
    std::vector<int> m_rows; // the block's rows, in row order
};

// The operations through which the rest of the program reads and writes
// blocks and their attribute values. Works on the main window's tables and
// editor state; shows no message.
//
// Look-ups give the answers of a scan of the tables in row order with
// exact, case-sensitive comparisons: the first matching row answers a read,
// every matching row takes a write. Indexes over the key columns spare the
// scans; they follow every change to the tables, whoever makes it.
class BlockModel {
public:
    BlockModel(ModelTables& tables, EditorState& state);

    ModelTables& tables() { return m_tables; }
    EditorState& state() { return m_state; }

    // The "Type" of the first block-table row whose "ComponentId" is `key`;
    // "" when there is none.
    QString getCompType(const QString& key) const;
    // The "Name" of the first block-table row whose "ComponentId" is `key`;
    // "" when there is none.
    QString getCompName(const QString& key) const;

    // The value of attribute `attrName` of block `Index`; "" when the store
    // has no such row.
    QString getAttrValue(qint16 Index, const QString& attrName) const;
    // The same, for a block named by its key: a caller that reads several
    // attributes of one block builds the key once.
    QString attrValueOfKey(const QString& key, const QString& attrName) const;
    // The values of the block with key `key`, for several reads.
    BlockValues valuesOf(const QString& key) const;
    // Stores a value into every matching store row (see setAttrValue's
    // comments for "Timer Value"), marks the project modified, and rebuilds
    // the IFVAR variable list after a "VARIABLE NAME". A block whose store
    // lacks a row for an attribute of its kind (a file can hold one) gets
    // the row appended, as the view shows and edits that attribute all the
    // same; for any other attribute nothing is stored.
    void setAttrValue(qint16 Index, const QString& attrName, const QString& attrValue);

    // The values of the catalogue's choice list for `kind`'s `attrName`;
    // nothing when the catalogue has no such row or its default is literal.
    std::optional<QStringList> attributeChoices(const QString& kind, const QString& attrName) const;
    std::optional<QStringList> attributeChoices(const QString& kind, QLatin1String attrName) const;
    // The choice lists of one kind, for several reads.
    CatalogueChoices::OfKind choicesOfKind(const QString& kind) const;

    // Appends a block's row to the block table.
    void addComponentRow(const QString& key, const QString& name, const QString& kind);

    // True while no dropped block (rows 3 on) is an active UART block.
    bool allowUARTBoud() const;

    // Gives a new block its attribute rows, one per catalogue row of its kind,
    // and stores their initial values through setAttrValue.
    void LoadAttrValues(qint16 n);
    // Shows block n's attributes with their stored values in `attributeGrid`.
    void LoadAttributes(qint16 n);
    // Shows block n's attributes and names the block in the selection record
    // `propGrid` ("Id", "Name", "Type"), so that the attribute editor edits
    // the block whose attributes the view shows.
    void showBlock(qint16 n);

    // The initial value a new block of `kind` stores for `attribute`, or a
    // null QString when it keeps the catalogue's default.
    static QString initialValue(const QString& kind, const QString& attribute);

private:
    // setAttrValue for the block with key `key`, which the caller has built.
    void storeAttrValue(const QString& key, const QString& attrName, const QString& attrValue);
    // Appends the store row of `attrName` for the block with key `key`, with
    // an empty value, when the catalogue lists the attribute for the block's
    // kind; the rows written, none when it does not.
    std::vector<int> addMissingRow(const QString& key, const QString& attrName);
    // Appends a store row for block `key` and the attribute of catalogue row
    // `catalogueRow`, its value empty; its row number.
    int appendAttrRow(const QString& key, int catalogueRow);

    ModelTables& m_tables;
    EditorState& m_state;
    TableIndex m_blockIndex;  // componentGrid by "ComponentId"
    TableIndex m_attrIndex;   // attrValuesGrid by "Id" and "Attribute"
    CatalogueChoices m_catalogueChoices;
    VariableNameList m_variableNames;
};

} // namespace ostrel
