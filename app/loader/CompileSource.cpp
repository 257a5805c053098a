/*
 * Supplies the default reader of one block's attributes. attributesOf returns a ReadByRead, which
 * forwards each value read to getAttrValue and each choice-list read to attributeChoicesOf. A
 * source that overrides neither gets correct answers, one lookup per read.
 */
#include "app/loader/CompileSource.h"

namespace ostrel {

namespace {

// The reader of a source that answers each read on its own.
class ReadByRead : public CompileSource::BlockAttributes {
public:
    ReadByRead(const CompileSource& source, qint16 index, const QString& kind)
        : m_source(source), m_index(index), m_kind(kind)
    {
    }
    QString value(QLatin1String attrName) const override { return m_source.getAttrValue(m_index, QString(attrName)); }
    std::optional<QStringList> choices(QLatin1String attrName) const override
    {
        return m_source.attributeChoicesOf(m_kind, attrName);
    }

private:
    const CompileSource& m_source;
    qint16 m_index;
    QString m_kind;
};

} // namespace

std::unique_ptr<CompileSource::BlockAttributes> CompileSource::attributesOf(qint16 index, const QString& blockKey,
                                                                          const QString& kind) const
{
    // Every read goes by index and kind, so the key is not needed here.
    Q_UNUSED(blockKey);
    return std::make_unique<ReadByRead>(*this, index, kind);
}

} // namespace ostrel
