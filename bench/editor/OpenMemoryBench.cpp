// Peak memory of File > Open on the most demanding project files of the
// largest size Open reads (64 MB), on the real model, tables and tree.
//
//   open_memory_bench write KIND FILE   writes a crafted file of that kind
//   open_memory_bench open KIND FILE    opens it and prints two figures:
//       open_memory_KIND_mb     how far the peak resident memory rose
//       open_memory_KIND_ratio  that rise over the file's size
//
// The two steps run as separate processes, so that crafting the file leaves
// nothing in the peak of the one that opens it. Kinds:
//   empty_rows       one table of 16 million empty rows (refused: too many rows)
//   wide_row         one row of 33 million empty cells (refused: wrong layout)
//   huge_cell        one attribute value of 64 MB
//   huge_tree_cell   one tree-table key of 64 MB, which the tree takes too
//   full_tables      every table at the row limit, every cell distinct
//   rows_at_limit    every table at the row limit, every cell empty (2 MB)
#include "app/editor/ProjectFormat.h"
#include "app/editor/modEncryption.h"
#include "tests/support/ProjectFilesModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>

namespace {

using ostrel::projectfile::ProjectTexts;

constexpr qsizetype kFileBytes = 64LL * 1024 * 1024;

struct Model : ostrel::testing::FakedServices, ostrel::testing::ProjectFilesModel {
    // The text forms of a new project, as Save writes them.
    ProjectTexts newProject()
    {
        QTemporaryDir dir;
        files.saveProject(dir.filePath("new.orx"));
        return {files.componentClip(), files.attrValuesClip(), files.treeClip()};
    }
};

// Bytes of the plain file text that the tables of `texts` leave to fill up
// to the file size: the separators and a checksum of up to four digits.
qsizetype spareBytes(const ProjectTexts& texts)
{
    return kFileBytes - texts.componentClip.size() - texts.attrValuesClip.size() - texts.treeClip.size() -
           3 * ostrel::projectfile::sectionSeparator.size() - 4;
}

// `text` with `rows` inserted after its first row below the titles, where
// the tree table's START row is, so that DRAGDROP and END stay last.
void insertRows(QString& text, const QString& rows)
{
    text.insert(text.indexOf(u'\r', text.indexOf(u'\r') + 1), rows);
}

// Every row of `count` in a table of `cols` columns, `cellBytes` per cell;
// each cell distinct, so that no two share their text.
QString distinctRows(qsizetype count, int cols, qsizetype cellBytes, const QString& fixedCol = {},
                     int fixedAt = -1)
{
    QString rows;
    rows.reserve(count * cols * (cellBytes + 1));
    qsizetype serial = 0;
    for (qsizetype r = 0; r < count; ++r) {
        rows += u'\r';
        for (int c = 0; c < cols; ++c) {
            if (c > 0)
                rows += u'\t';
            if (c == fixedAt) {
                rows += fixedCol;
                continue;
            }
            const QString number = QString::number(serial++, 36);
            rows += QString(std::max<qsizetype>(0, cellBytes - number.size()), u'-') + number;
        }
    }
    return rows;
}

const std::map<std::string, std::function<void(ProjectTexts&)>> kKinds = {
    {"empty_rows",
     [](ProjectTexts& t) {
         insertRows(t.attrValuesClip, QStringLiteral("\r\t\t\t").repeated(spareBytes(t) / 4));
     }},
    {"wide_row",
     [](ProjectTexts& t) { insertRows(t.attrValuesClip, u'\r' + QString(spareBytes(t) - 1, u'\t')); }},
    {"huge_cell",
     [](ProjectTexts& t) {
         const QString row = QStringLiteral("\rcompArray(0)\tSTART\tComment\t");
         insertRows(t.attrValuesClip, row + QString(spareBytes(t) - row.size(), u'a'));
     }},
    {"huge_tree_cell",
     [](ProjectTexts& t) {
         // An ELSE part may carry any key; the tree keeps it as the node's.
         const QString before = QStringLiteral("\r2\t"), after = QStringLiteral("\tELS\t");
         insertRows(t.treeClip, before + QString(spareBytes(t) - before.size() - after.size(), u'k') + after);
     }},
    {"full_tables",
     [](ProjectTexts& t) {
         const qsizetype rows = ostrel::projectfile::kMaxTableRows - 4;
         // 9 + 4 + 4 cells a row, with a TAB or CR after each.
         const qsizetype cellBytes = spareBytes(t) / (rows * 17) - 1;
         insertRows(t.componentClip, distinctRows(rows, 9, cellBytes));
         insertRows(t.attrValuesClip, distinctRows(rows, 4, cellBytes));
         insertRows(t.treeClip, distinctRows(rows, 4, cellBytes, QStringLiteral("ELS"), 2));
     }},
    // Not 64 MB: the cheapest rows a file can hold, as many as it may.
    {"rows_at_limit",
     [](ProjectTexts& t) {
         const qsizetype rows = ostrel::projectfile::kMaxTableRows - 4;
         insertRows(t.componentClip, (u'\r' + QString(8, u'\t')).repeated(rows));
         insertRows(t.attrValuesClip, QStringLiteral("\r\t\t\t").repeated(rows));
         insertRows(t.treeClip, QStringLiteral("\r\t\tELS\t").repeated(rows));
     }},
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
    kKinds.at(kind)(texts);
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
    const auto& messages = model.services.messageBoxes();
    std::fprintf(stderr, "%s: %s\n", kind.c_str(),
                 messages.empty() ? "opened" : qPrintable(messages.back().request.text.right(80)));
    const double risenMb = double(peak - before) / 1024.0;
    const double fileMb = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    std::printf("open_memory_%s_mb %.0f MB\n", kind.c_str(), risenMb);
    std::printf("open_memory_%s_ratio %.1f x\n", kind.c_str(), risenMb / fileMb);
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
