#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace ostrel {

// What the compiler reads of the project: the tree table in program order,
// the block table's kinds, the attribute store and the catalogue's choice
// lists. The compiler only reads; the main window hands it the model.
class CompileSource {
public:
    virtual ~CompileSource() = default;

    // Rows of the tree table, titles in row 0, START in row 1, the drop
    // placeholder and the end root last.
    virtual int treeRowCount() const = 0;
    virtual QString treeNodeKey(int row) const = 0;
    virtual QString treeNodeImage(int row) const = 0;

    // The kind of the block with this key; empty when the block table has
    // no such block.
    virtual QString getCompType(const QString& key) const = 0;
    // The value of one attribute of block `index`; empty when absent.
    virtual QString getAttrValue(qint16 index, const QString& attrName) const = 0;
    // The catalogue's allowed values of an attribute, blanks trimmed; empty
    // when the attribute has a literal default instead of a list.
    virtual std::optional<QStringList> attributeChoices(const QString& kind,
                                                        const QString& attrName) const = 0;

    // The same two reads for an attribute named in the code, of a block
    // whose key the caller already holds: a compile makes them for every
    // attribute of every block, and a source that keeps its values by key
    // answers them without building the key or the name again.
    virtual QString attrValueOfKey(qint16 index, const QString& blockKey, QLatin1String attrName) const
    {
        Q_UNUSED(blockKey);
        return getAttrValue(index, QString(attrName));
    }
    virtual std::optional<QStringList> attributeChoicesOf(const QString& kind, QLatin1String attrName) const
    {
        return attributeChoices(kind, QString(attrName));
    }
};

} // namespace ostrel
