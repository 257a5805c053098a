#pragma once

#include "app/loader/CompileSource.h"

namespace ostrel {

class BlockModel;

// The compiler's view of the main window's model: the tree table as the
// last flattening left it, the block table, the attribute store and the
// catalogue.
class ModelCompileSource : public CompileSource {
public:
    explicit ModelCompileSource(BlockModel& model);

    int treeRowCount() const override;
    QString treeNodeKey(int row) const override;
    QString treeNodeImage(int row) const override;
    QString getCompType(const QString& key) const override;
    QString getAttrValue(qint16 index, const QString& attrName) const override;
    std::optional<QStringList> attributeChoices(const QString& kind, const QString& attrName) const override;
    std::optional<QStringList> attributeChoicesOf(const QString& kind, QLatin1String attrName) const override;
    std::unique_ptr<BlockAttributes> attributesOf(qint16 index, const QString& blockKey,
                                                  const QString& kind) const override;

private:
    BlockModel& m_model;
};

} // namespace ostrel
