#include "app/editor/ProjectFormat.h"

#include "app/editor/clsCRC.h"
#include "platform/core/Windows1252.h"

#include <algorithm>

namespace ostrel::projectfile {

const QString sectionSeparator = QStringLiteral("Don't change this file.");

namespace {

const QByteArray kSeparatorBytes = QByteArrayLiteral("Don't change this file.");

// Every row of the text, the title row included, must have exactly as many
// cells as the layout's title row. The titles themselves are not compared
// here: Open decides whether a project may stand under them.
bool hasLayout(const QString& text, const QStringList& titles)
{
    const qsizetype separators = titles.size() - 1;
    qsizetype tabs = 0;
    for (const QChar ch : text) {
        if (ch == u'\t') {
            ++tabs;
        } else if (ch == u'\r') {
            if (tabs != separators)
                return false;
            tabs = 0;
        }
    }
    return tabs == separators;
}

} // namespace

QString checksumText(qint32 checksum)
{
    return QString::number(static_cast<quint32>(checksum), 16).toUpper();
}

bool isStorableCellText(const QString& text)
{
    // Every cell of a project passes here before a save: one pass over the
    // text, and the separator looked for only where it fits.
    for (QChar ch : text) {
        if (ch == u'\t' || ch == u'\r' || ch == u'\n' || ch == QChar(0))
            return false;
        if (ch.unicode() >= 0x80 && !platform::windows1252::encodeChar(ch))
            return false;
    }
    return text.size() < sectionSeparator.size() || !text.contains(sectionSeparator);
}

QByteArray plainText(const ProjectTexts& texts, clsCRC& crc)
{
    QByteArray plain;
    plain += platform::windows1252::encode(texts.componentClip);
    plain += kSeparatorBytes;
    plain += platform::windows1252::encode(texts.attrValuesClip);
    plain += kSeparatorBytes;
    plain += platform::windows1252::encode(texts.treeClip);
    plain += kSeparatorBytes;
    plain += checksumText(crc.CalculateBytes(plain)).toLatin1();
    return plain;
}

QByteArray encode(const ProjectTexts& texts, clsCRC& crc, const modEncryption::CipherKey& key)
{
    return modEncryption::EncryptText(plainText(texts, crc), key);
}

std::optional<ProjectTexts> decode(const QByteArray& fileBytes, clsCRC& crc,
                                   const modEncryption::CipherKey& key, const ProjectLayout& layout,
                                   bool* tooManyRows)
{
    if (tooManyRows)
        *tooManyRows = false;
    const QByteArray plain = modEncryption::DecryptText(fileBytes, key);

    // The first three separators end the three tables; whatever follows the
    // checksum digits is ignored.
    qsizetype ends[3];
    qsizetype from = 0;
    for (qsizetype& end : ends) {
        end = plain.indexOf(kSeparatorBytes, from);
        if (end < 0)
            return std::nullopt;
        from = end + kSeparatorBytes.size();
    }
    // The checksummed part is read in place: a copy would be one more file
    // size of memory while the file is opened.
    const QByteArray tablePart = QByteArray::fromRawData(plain.constData(), from);
    const QByteArray expected = checksumText(crc.CalculateBytes(tablePart)).toLatin1();
    if (!QByteArrayView(plain).sliced(from).startsWith(expected))
        return std::nullopt;

    const qsizetype sep = kSeparatorBytes.size();
    const QByteArrayView tables[3] = {QByteArrayView(plain).first(ends[0]),
                                      QByteArrayView(plain).sliced(ends[0] + sep, ends[1] - ends[0] - sep),
                                      QByteArrayView(plain).sliced(ends[1] + sep, ends[2] - ends[1] - sep)};
    // Counted on the bytes (a CR is one byte in the file and one unit in the
    // text), before any text or table is made of them.
    for (const QByteArrayView table : tables) {
        if (std::count(table.begin(), table.end(), '\r') + 1 > layout.maxRows) {
            if (tooManyRows)
                *tooManyRows = true;
            return std::nullopt;
        }
    }
    // Each text straight from the plain bytes, with no copy of them between.
    const auto textOf = [](QByteArrayView table) {
        return platform::windows1252::decode(QByteArray::fromRawData(table.data(), table.size()));
    };
    ProjectTexts texts;
    texts.componentClip = textOf(tables[0]);
    texts.attrValuesClip = textOf(tables[1]);
    texts.treeClip = textOf(tables[2]);

    if (!hasLayout(texts.componentClip, layout.componentTitles) ||
        !hasLayout(texts.attrValuesClip, layout.attrValuesTitles) ||
        !hasLayout(texts.treeClip, layout.treeTitles))
        return std::nullopt;
    return texts;
}

} // namespace ostrel::projectfile
