#include "app/loader/ModelCompileSource.h"

#include "app/model/BlockModel.h"
#include "app/model/Catalogue.h"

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
    const platform::TextTable& catalogue = m_model.tables().compPropGrid;
    for (int row = 1; row < catalogue.rows(); ++row) {
        if (catalogue.text(row, CatalogueCol::Type) != kind ||
            catalogue.text(row, CatalogueCol::Attribute) != attrName)
            continue;
        const QString defaultValue = catalogue.text(row, CatalogueCol::Default);
        if (!Catalogue::isChoiceList(defaultValue))
            return std::nullopt;
        return Catalogue::choiceListValues(defaultValue);
    }
    return std::nullopt;
}

} // namespace ostrel
