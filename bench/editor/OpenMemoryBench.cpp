// Peak memory of File > Open on the most demanding project files of the
// largest size Open reads (64 MB), on the real model, tables and tree.
//
//   open_memory_bench write KIND FILE   writes a crafted file of that kind
//   open_memory_bench open KIND FILE    opens it and prints two figures:
//       open_memory_KIND_mb     how far the peak resident memory rose
//       open_memory_KIND_ratio  that rise over the file's size
//
// A file that Open refuses gives its figures as open_memory_KIND_refused_mb
// and open_memory_KIND_refused_ratio: what it costs to turn such a file
// away. A kind that stands for a project Open takes gives no figure when Open
// refuses it: the step fails instead.
//
// The two steps run as separate processes, so that crafting the file leaves
// nothing in the peak of the one that opens it. Kinds:
//   empty_rows       one table of 16 million empty rows (refused: too many rows)
//   wide_row         one row of 33 million empty cells (refused: wrong layout)
//   huge_cell        one attribute value of 64 MB
//   huge_tree_cell   the key of an IF block's ELSE part, of 64 MB
//   full_tables      the largest tables Open takes, every cell distinct
//                    wherever the file may choose its text (must open)
//   rows_at_limit    the same rows, every such cell empty (3 MB; must open)
// The largest tables Open takes: the block table and the attribute store at
// the row limit; the tree table as full as block numbers allow, every block
// an IF block with its ELSE and END IF parts. Under OSTREL_BENCH_TINY the
// files are 1 MB and the tables 1,000 rows.
#include "app/editor/ProjectFormat.h"
#include "app/editor/modEncryption.h"
#include "app/model/BlockKey.h"
#include "app/model/ComponentType.h"
#include "bench/BenchSize.h"
#include "tests/support/ProjectFilesModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

namespace {

using ostrel::projectfile::ProjectTexts;

const qsizetype kFileBytes = bench::sized<qsizetype>(64LL * 1024 * 1024, 1024 * 1024);
const qsizetype kTableRows = bench::sized<qsizetype>(ostrel::projectfile::kMaxTableRows, 1000);
// The longest text the attribute view's editor holds: the cells of a file
// that must open stay within it.
constexpr qsizetype kLongestCell = 32767;

struct Model : ostrel::testing::FakedServices, ostrel::testing::ProjectFilesModel {
    // The text forms of a new project, as Save writes them.
    ProjectTexts newProject()
    {
        QTemporaryDir dir;
        files.saveProject(dir.filePath("new.orx"));
        return {files.componentClip(), files.attrValuesClip(), files.treeClip()};
    }
};

qsizetype tablesBytes(const ProjectTexts& texts)
{
    return texts.componentClip.size() + texts.attrValuesClip.size() + texts.treeClip.size();
}

// Bytes of the plain file text that the tables of `texts` leave to fill up
// to the file size: the separators and a checksum of up to four digits.
qsizetype spareBytes(const ProjectTexts& texts)
{
    return kFileBytes - tablesBytes(texts) - 3 * ostrel::projectfile::sectionSeparator.size() - 4;
}

qsizetype rowsOf(const QString& text)
{
    return text.count(u'\r') + 1;
}

// `text` with `rows` inserted after its first row below the titles, where
// the tree table's START row is, so that DRAGDROP and END stay last.
void insertRows(QString& text, const QString& rows)
{
    text.insert(text.indexOf(u'\r', text.indexOf(u'\r') + 1), rows);
}

// Rows whose cells are fixed texts or free ones. A free cell is empty, or,
// given a width, holds a serial number padded to that width, which no other
// cell of the file holds; the first `widerCells` free cells are one wider.
class RowWriter {
public:
    static inline const std::optional<QString> kFree;

    explicit RowWriter(std::optional<qsizetype> freeWidth, qsizetype widerCells = 0)
        : m_width(freeWidth), m_widerCells(widerCells)
    {
    }

    void add(QString& text, std::initializer_list<std::optional<QString>> cells)
    {
        text += u'\r';
        bool first = true;
        for (const std::optional<QString>& cell : cells) {
            if (!first)
                text += u'\t';
            first = false;
            if (cell) {
                text += *cell;
                continue;
            }
            ++m_freeCells;
            if (!m_width)
                continue;
            const QString number = QString::number(m_freeCells, 36);
            const qsizetype width = *m_width + (m_freeCells <= m_widerCells ? 1 : 0);
            text += QString(std::max<qsizetype>(0, width - number.size()), u'-') + number;
        }
    }

    qsizetype freeCells() const { return m_freeCells; }

private:
    std::optional<qsizetype> m_width;
    qsizetype m_widerCells;
    qsizetype m_freeCells = 0;
};

// The largest tables Open takes, added to the new project's `texts`; their
// free cells as the writer fills them. Block numbers 2 to 32,767 are left
// after START and END, and an IF block with its ELSE and END IF parts gives
// the tree the most rows per number.
ProjectTexts largestTables(const ProjectTexts& texts, RowWriter& writer)
{
    using namespace ostrel::ComponentType;
    const auto& free = RowWriter::kFree;
    const int firstNumber = 2;
    const qsizetype ifBlocks = std::min<qsizetype>(std::numeric_limits<qint16>::max() - firstNumber + 1,
                                                   (kTableRows - rowsOf(texts.treeClip)) / 3);
    QString blocks, attributes, tree;
    for (qsizetype i = 0; i < ifBlocks; ++i) {
        const QString key = ostrel::componentKey(int(firstNumber + i));
        // Sr, ComponentId, Name, Type, Position, IsActive, PosTop, PosLeft, Level.
        writer.add(blocks, {free, key, free, IFVAR, free, free, free, free, free});
        // NodeIndex, NodeKey, NodeImage, RefStart.
        writer.add(tree, {free, key, IFVAR, free});
        writer.add(tree, {free, free, ELS, free});
        writer.add(tree, {free, free, ENDIF, free});
    }
    for (qsizetype r = rowsOf(texts.componentClip) + ifBlocks; r < kTableRows; ++r)
        writer.add(blocks, {free, free, free, free, free, free, free, free, free});
    for (qsizetype r = rowsOf(texts.attrValuesClip); r < kTableRows; ++r)
        writer.add(attributes, {free, free, free, free});
    ProjectTexts crafted = texts;
    insertRows(crafted.componentClip, blocks);
    insertRows(crafted.attrValuesClip, attributes);
    insertRows(crafted.treeClip, tree);
    return crafted;
}

struct Kind {
    // The figure may come only from an Open that takes the file.
    bool mustOpen;
    std::function<void(ProjectTexts&)> craft;
};

const std::map<std::string, Kind> kKinds = {
    {"empty_rows",
     {false,
      [](ProjectTexts& t) {
          insertRows(t.attrValuesClip, QStringLiteral("\r\t\t\t").repeated(spareBytes(t) / 4));
      }}},
    {"wide_row",
     {false,
      [](ProjectTexts& t) { insertRows(t.attrValuesClip, u'\r' + QString(spareBytes(t) - 1, u'\t')); }}},
    {"huge_cell",
     {false,
      [](ProjectTexts& t) {
          const QString row = QStringLiteral("\rcompArray(0)\tSTART\tComment\t");
          insertRows(t.attrValuesClip, row + QString(spareBytes(t) - row.size(), u'a'));
      }}},
    {"huge_tree_cell",
     {false,
      [](ProjectTexts& t) {
          // An ELSE part may carry any key; the tree keeps it as the node's.
          using namespace ostrel::ComponentType;
          const auto& free = RowWriter::kFree;
          const QString key = ostrel::componentKey(2);
          RowWriter empty(std::nullopt);
          QString blockRow, parts;
          empty.add(blockRow, {free, key, free, IFVAR, free, free, free, free, free});
          empty.add(parts, {free, key, IFVAR, free});
          empty.add(parts, {free, free, ENDIF, free});
          insertRows(t.componentClip, blockRow);
          const QString before = QStringLiteral("\r\t"),
                        after = QStringLiteral("\t") + ELS + QStringLiteral("\t");
          const qsizetype keyBytes = spareBytes(t) - parts.size() - before.size() - after.size();
          // The ELSE part between its IF and its END IF.
          parts.insert(parts.lastIndexOf(u'\r'), before + QString(keyBytes, u'k') + after);
          insertRows(t.treeClip, parts);
      }}},
    {"full_tables",
     {true,
      [](ProjectTexts& t) {
          // Laid out once at a trial width, then at the width that fills the file.
          constexpr qsizetype trialWidth = 8;
          RowWriter trial(trialWidth);
          const qsizetype trialBytes = tablesBytes(largestTables(t, trial));
          const qsizetype missing = tablesBytes(t) + spareBytes(t) - trialBytes;
          const qsizetype width = trialWidth + missing / trial.freeCells();
          if (width + 1 > kLongestCell || width < trialWidth) {
              std::fprintf(stderr, "full_tables: no width of cell fills the file\n");
              std::exit(1);
          }
          RowWriter writer(width, missing % trial.freeCells());
          t = largestTables(t, writer);
      }}},
    // Not 64 MB: the cheapest rows a file can hold, as many as it may.
    {"rows_at_limit",
     {true,
      [](ProjectTexts& t) {
          RowWriter writer(std::nullopt);
          t = largestTables(t, writer);
      }}},
};

qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').front().toLongLong();
    }
    return -1;
}

int write(const std::string& kind, const QString& path)
{
    Model model;
    ProjectTexts texts = model.newProject();
    kKinds.at(kind).craft(texts);
    QFile file(path);
    const QByteArray bytes =
        ostrel::projectfile::encode(texts, model.projectCrc, model.settings.projectCipher());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return 1;
    std::fprintf(stderr, "%s: %lld bytes\n", kind.c_str(), static_cast<long long>(bytes.size()));
    return 0;
}

int open(const std::string& kind, const QString& path)
{
    Model model;
    model.services.answerNextFileDialog(path);
    const qint64 before = statusKb("VmRSS:");
    model.files.open();
    const qint64 peak = statusKb("VmHWM:");
    // Only an Open that took the file makes it the project's.
    const bool opened = model.files.txtFilename() == path;
    const auto& messages = model.services.messageBoxes();
    const QString refusal =
        messages.empty() ? QStringLiteral("no message") : messages.back().request.text.right(80);
    std::fprintf(stderr, "%s: %s\n", kind.c_str(), opened ? "opened" : qPrintable("refused: " + refusal));
    if (!opened && kKinds.at(kind).mustOpen) {
        std::fprintf(stderr, "%s: Open must take this file; it gives no figure\n", kind.c_str());
        return 1;
    }
    const std::string figure = "open_memory_" + kind + (opened ? "" : "_refused");
    const double risenMb = double(peak - before) / 1024.0;
    const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::printf("%s_mb %.0f MB\n", figure.c_str(), risenMb);
    std::printf("%s_ratio %.1f x\n", figure.c_str(), risenMb / fileMb);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4 || !kKinds.count(argv[2])) {
        std::fprintf(stderr, "usage: open_memory_bench write|open KIND FILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[3]);
    if (std::strcmp(argv[1], "write") == 0)
        return write(argv[2], path);
    return open(argv[2], path);
}
