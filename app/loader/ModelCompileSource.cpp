/*
 * Answers the compiler's questions from the BlockModel it refers to. Tree rows are read from the
 * tree grid's key and image columns, and attribute values and choice lists are passed straight to
 * the model. attributesOf fetches a block's values and its kind's choice lists once and wraps them
 * in an object, so the compiler's repeated per-attribute lookups read what that object holds
 * instead of asking the model again.
 */
#include "app/loader/ModelCompileSource.h"

#include "app/model/BlockModel.h"

namespace ostrel {

// Only a reference is kept, so the model must outlive this source.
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

namespace {

// A block's rows of the attribute store and its kind's lists, each found once.
class ModelBlockAttributes : public CompileSource::BlockAttributes {
public:
    ModelBlockAttributes(BlockValues values, CatalogueChoices::OfKind choices)
        : m_values(std::move(values)), m_choices(std::move(choices))
    {
    }
    QString value(QLatin1String attrName) const override { return m_values.value(attrName); }
    std::optional<QStringList> choices(QLatin1String attrName) const override { return m_choices.choices(attrName); }

private:
    BlockValues m_values;
    CatalogueChoices::OfKind m_choices;
};

} // namespace

std::unique_ptr<CompileSource::BlockAttributes> ModelCompileSource::attributesOf(qint16 index, const QString& blockKey,
                                                                               const QString& kind) const
{
    // The block table and the store name a block by its key; the caller's
    // key is the one the number gives.
    Q_UNUSED(index);
    // The lookup goes by blockKey alone, so a caller whose key does not match index gets the block
    // named by the key.
    return std::make_unique<ModelBlockAttributes>(m_model.valuesOf(blockKey), m_model.choicesOfKind(kind));
}

// Same model lookup as attributeChoices, taking the attribute name as a Latin-1 view.
std::optional<QStringList> ModelCompileSource::attributeChoicesOf(const QString& kind, QLatin1String attrName) const
{
    return m_model.attributeChoices(kind, attrName);
}

} // namespace ostrel
