#pragma once

#include "app/editor/modEncryption.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace ostrel {

class clsCRC;

// The project file: the text forms of the block table, the attribute store
// and the tree table, each followed by the separator, then the checksum of
// all that in upper-case hexadecimal without leading zeros; the whole
// enciphered, one byte per character.
namespace projectfile {

// "Don't change this file."
extern const QString sectionSeparator;

// Text forms (cells separated by TAB, rows by CR, titles included).
struct ProjectTexts {
    QString componentClip;
    QString attrValuesClip;
    QString treeClip;

    friend bool operator==(const ProjectTexts&, const ProjectTexts&) = default;
};

// The most rows, title row included, that a table of a file may hold. A
// program that fits the robot's 5,054 bytes of code, a byte or more per
// block, has at most 5,054 blocks: at most 7 attribute rows each (LCD has the
// most), 3 tree rows (an IF with its ELSE and END IF) and one block row, so
// no table of such a project passes about 35,400 rows. A file past the limit
// holds no project, and building its rows would take memory dozens of times
// its size; at the limit, the tables of a 64 MB file stay within a few times
// the file.
constexpr qsizetype kMaxTableRows = 100000;

// What the reader expects of each table: its title row, whose number of
// cells every row of the file must have, and the most rows it may have.
struct ProjectLayout {
    QStringList componentTitles;
    QStringList attrValuesTitles;
    QStringList treeTitles;
    qsizetype maxRows = kMaxTableRows;
};

// "31C3", "A5", "0".
QString checksumText(qint32 checksum);

// False for a text that cannot stand in a cell of a project file and read
// back as the same text: one holding TAB, CR, LF or NUL, the separator, or a
// character that the file's character set cannot show.
bool isStorableCellText(const QString& text);

// The plain text before enciphering, with its checksum computed by `crc`
// (which must have its 16-bit variant selected).
QByteArray plainText(const ProjectTexts& texts, clsCRC& crc);

// The bytes of the file.
QByteArray encode(const ProjectTexts& texts, clsCRC& crc, const modEncryption::CipherKey& key);

// The three table texts of a file, or nothing when the file is not a project
// this program can open: fewer than three separators, a checksum that does
// not match, a table of more rows than the layout allows (`tooManyRows`, when
// given, tells this case apart), or tables whose rows do not have the
// layout's number of cells.
std::optional<ProjectTexts> decode(const QByteArray& fileBytes, clsCRC& crc,
                                   const modEncryption::CipherKey& key, const ProjectLayout& layout,
                                   bool* tooManyRows = nullptr);

} // namespace projectfile
} // namespace ostrel
