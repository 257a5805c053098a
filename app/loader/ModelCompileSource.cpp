#include "app/loader/ModelCompileSource.h"

#include "app/model/BlockModel.h"

namespace ostrel {

ModelCompileSource::ModelCompileSource(BlockModel& model) : m_model(model) {}

int ModelCompileSource::treeRowCount() const
{
    return m_model.tables().treeGrid.rows();
}

QString ModelCompileSource::treeNodeKey(int row) const
{
    return m_model.tables().treeGrid.text(row, TreeCol::NodeKey);
}

QString ModelCompileSource::treeNodeImage(int row) const
{
    return m_model.tables().treeGrid.text(row, TreeCol::NodeImage);
}

QString ModelCompileSource::getCompType(const QString& key) const
{
    return m_model.getCompType(key);
}

QString ModelCompileSource::getAttrValue(qint16 index, const QString& attrName) const
{
    return m_model.getAttrValue(index, attrName);
}

std::optional<QStringList> ModelCompileSource::attributeChoices(const QString& kind,
                                                                const QString& attrName) const
{
    return m_model.attributeChoices(kind, attrName);
}

QString ModelCompileSource::attrValueOfKey(qint16 index, const QString& blockKey, QLatin1String attrName) const
{
    Q_UNUSED(index);
    return m_model.attrValueOfKey(blockKey, attrName);
}

std::optional<QStringList> ModelCompileSource::attributeChoicesOf(const QString& kind, QLatin1String attrName) const
{
    return m_model.attributeChoices(kind, attrName);
}

} // namespace ostrel
