#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <memory>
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

    // The choice list read for an attribute named in the code.
    virtual std::optional<QStringList> attributeChoicesOf(const QString& kind, QLatin1String attrName) const
    {
        return attributeChoices(kind, QString(attrName));
    }

    // The attribute values of one block and the choice lists of its kind,
    // read by names written in the code. A compile reads several attributes
    // of every block; a source that keeps its values by block finds the
    // block and its kind once for all of them.
    class BlockAttributes {
    public:
        virtual ~BlockAttributes() = default;
        // What getAttrValue answers for the block.
        virtual QString value(QLatin1String attrName) const = 0;
        // What attributeChoices answers for the block's kind.
        virtual std::optional<QStringList> choices(QLatin1String attrName) const = 0;
    };
    // The reader of block `index`, whose key is `blockKey` and kind `kind`;
    // valid while the project is not changed. By default it asks the reads
    // above one by one.
    virtual std::unique_ptr<BlockAttributes> attributesOf(qint16 index, const QString& blockKey,
                                                          const QString& kind) const;
};

} // namespace ostrel
