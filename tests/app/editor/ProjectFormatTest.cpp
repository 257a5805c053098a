/*
 * Checks the project file codec end to end. plainText joins the three table texts, each followed
 * by the separator sentence, and ends with the hex checksum of everything before the digits;
 * encode enciphers that, and decode undoes both and checks the tables against a ProjectLayout. The
 * fixture fixes the CRC algorithm and takes the built-in cipher from default Settings, so
 * checksums and the golden file stay repeatable. Tests build damaged or unusual plain text,
 * encipher it with decodePlain or EncryptText, and expect decode to return the tables,
 * std::nullopt, or a report of a table past the row limit.
 */
#include "app/editor/ProjectFormat.h"

#include "app/editor/Settings.h"
#include "app/editor/clsCRC.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using namespace ostrel::projectfile;
using ostrel::clsCRC;

// Title rows of the component, attribute-store and tree tables, in that order. Each title gives
// the cell count that every row of that table must match; its wording is not checked.
const ProjectLayout kLayout{
    {"Sr.", "ComponentId", "Name", "Type", "Position", "isActive", "PosTop", "PosLeft", "Level"},
    {"Id", "Type", "Attribute", "Value"},
    {"NodeIndex", "NodeKey", "NodeImage", "Ref.Start"},
};

// The tables of a project right after start-up.
const ProjectTexts kNewProject{
    "Sr.\tComponentId\tName\tType\tPosition\tisActive\tPosTop\tPosLeft\tLevel\r"
    "1\tcompArray(0)\tStart\tSTART\t1\t1\t\t\t1\r"
    "2\tcompArray(1)\tFinish\tFINISH\t1\t1\t\t\t1",
    "Id\tType\tAttribute\tValue\r"
    "compArray(0)\tSTART\tLCD INIT\tNo\r"
    "compArray(0)\tSTART\tUART Baud Rate\t57600",
    "NodeIndex\tNodeKey\tNodeImage\tRef.Start\r"
    "1\tcompArray(0)\tSTART\t\r"
    "2\tDRAGDROP\tDRAGDROP\t\r"
    "3\tcompArray(1)\tEND\t",
};

// Reads from the projects folder under the directory named by OSTREL_TEST_DATA. A failed open is
// recorded under the file name but does not stop the caller.
QByteArray fixture(const char* name)
{
    QFile f(qEnvironmentVariable("OSTREL_TEST_DATA") + "/projects/" + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

class ProjectFormat : public ::testing::Test {
protected:
    // The algorithm is fixed before any checksum is taken, so values such as A42D for the new
    // project stay the same from run to run.
    ProjectFormat() { m_crc.setAlgorithm(0); }
    // Lets a test feed the reader hand-made plain text that encode would never write.
    std::optional<ProjectTexts> decodePlain(const QByteArray& plain)
    {
        return decode(ostrel::modEncryption::EncryptText(plain, m_key), m_crc, m_key, kLayout);
    }
    // Appends the upper-case hex checksum of exactly the bytes given, for table parts that were
    // altered on purpose.
    QByteArray withChecksum(QByteArray tablePart)
    {
        return tablePart + checksumText(m_crc.CalculateBytes(tablePart)).toLatin1();
    }

    clsCRC m_crc;
    ostrel::modEncryption::CipherKey m_key = ostrel::Settings().projectCipher();
};

TEST_F(ProjectFormat, ChecksumDigitsAreUpperCaseWithoutLeadingZeros)
{
    EXPECT_EQ(checksumText(0x31C3), "31C3");
    EXPECT_EQ(checksumText(0xA5), "A5");
    EXPECT_EQ(checksumText(0), "0");
    EXPECT_EQ(checksumText(0xA42D), "A42D");
}

TEST_F(ProjectFormat, NewProjectPlainTextByteForByte)
{
    // Every table text, the last one included, is followed by the separator, and the digits come
    // straight after the third separator.
    const QByteArray expected = QByteArray(kNewProject.componentClip.toLatin1()) +
                                "Don't change this file." + kNewProject.attrValuesClip.toLatin1() +
                                "Don't change this file." + kNewProject.treeClip.toLatin1() +
                                "Don't change this file." + "A42D";
    EXPECT_EQ(plainText(kNewProject, m_crc), expected);
}

TEST_F(ProjectFormat, NewProjectFileMatchesTheGoldenFile)
{
    const QByteArray golden = fixture("new-project.orx");
    EXPECT_EQ(golden.size(), 403);
    EXPECT_EQ(encode(kNewProject, m_crc, m_key), golden);
    EXPECT_EQ(decode(golden, m_crc, m_key, kLayout), kNewProject);
}

TEST_F(ProjectFormat, RoundTripKeepsHighCharactersAndEmptyCells)
{
    ProjectTexts texts = kNewProject;
    texts.attrValuesClip += QString::fromUtf8("\rcompArray(2)\tUART\tOutput Text\tCaf\u00e9 \u20ac\u00ff 100%");
    texts.attrValuesClip += "\rcompArray(2)\tUART\tOutput Variable\t";
    const QByteArray file = encode(texts, m_crc, m_key);
    // Enciphering gives one file byte per plain byte, so the lengths match.
    EXPECT_EQ(file.size(), plainText(texts, m_crc).size());
    EXPECT_EQ(decode(file, m_crc, m_key, kLayout), texts);
}

TEST_F(ProjectFormat, ReaderIgnoresWhatFollowsTheChecksum)
{
    // Dropping the four digits leaves the tables and all three separators, which is the span the
    // checksum covers.
    const QByteArray tablePart = plainText(kNewProject, m_crc).chopped(4);
    const QByteArray good = withChecksum(tablePart);
    EXPECT_EQ(decodePlain(good + "trailing"), kNewProject);
    EXPECT_EQ(decodePlain(good + "Don't change this file.more"), kNewProject);
}

TEST_F(ProjectFormat, ShortChecksumOpensNormally)
{
    // Vary the baud-rate cell until the checksum falls below 0x1000.
    for (int i = 0; i < 100000; ++i) {
        ProjectTexts texts = kNewProject;
        texts.attrValuesClip.replace("57600", QString::number(i));
        const QByteArray plain = plainText(texts, m_crc);
        // The digits are whatever follows the last separator. Fewer than four means the checksum
        // is below 0x1000 and is written without leading zeros.
        const QByteArray digits = plain.mid(plain.lastIndexOf("file.") + 5);
        if (digits.size() < 4) {
            SCOPED_TRACE(digits.toStdString());
            EXPECT_EQ(decode(encode(texts, m_crc, m_key), m_crc, m_key, kLayout), texts);
            return;
        }
    }
    FAIL() << "no short checksum found";
}

TEST_F(ProjectFormat, DamagedFilesAreRefused)
{
    const QByteArray plain = plainText(kNewProject, m_crc);
    const QByteArray tablePart = plain.chopped(4);
    const QByteArray file = encode(kNewProject, m_crc, m_key);

    QByteArray oneByteChanged = file;
    // Flipping one bit inside the enciphered component table must be caught by the checksum.
    oneByteChanged[40] = char(oneByteChanged[40] ^ 0x01);

    QByteArray titleWithExtraCell = tablePart;
    titleWithExtraCell.replace("Ref.Start", "Ref.Start\tMore");
    QByteArray extraCell = tablePart;
    extraCell.replace("57600", "57600\textra");
    QByteArray missingCell = tablePart;
    missingCell.replace("\tFinish", "");

    struct Case {
        const char* name;
        QByteArray fileBytes;
    };
    // Cases built with withChecksum carry a correct checksum, so only the separator or cell-count
    // checks can refuse them. In the two-separators case the plain text stops before the third
    // separator and has no digits.
    const Case cases[] = {
        {"empty file", QByteArray()},
        {"one byte changed", oneByteChanged},
        {"truncated in the checksum", file.chopped(1)},
        {"truncated in the tables", file.left(200)},
        {"bad checksum", ostrel::modEncryption::EncryptText(tablePart + "A42E", m_key)},
        {"no checksum", ostrel::modEncryption::EncryptText(tablePart, m_key)},
        {"two separators", ostrel::modEncryption::EncryptText(plain.left(plain.lastIndexOf("Don't")), m_key)},
        {"title row with an extra cell", ostrel::modEncryption::EncryptText(withChecksum(titleWithExtraCell), m_key)},
        {"row with an extra cell", ostrel::modEncryption::EncryptText(withChecksum(extraCell), m_key)},
        {"row with a missing cell", ostrel::modEncryption::EncryptText(withChecksum(missingCell), m_key)},
        {"empty table text", ostrel::modEncryption::EncryptText(withChecksum(QByteArray("Don't change this file.")
                                                                               .repeated(3)),
                                                                m_key)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decode(c.fileBytes, m_crc, m_key, kLayout), std::nullopt);
    }
}

// Rows are counted per table, title row included, and only a table past the
// limit is told apart from the other faults.
TEST_F(ProjectFormat, TableOfMoreRowsThanTheLayoutAllowsIsToldApart)
{
    ProjectLayout layout = kLayout;
    layout.maxRows = 3; // the new project's attribute store and block table have 3, its tree table 4
    ProjectLayout wider = kLayout;
    wider.maxRows = 4;
    const QByteArray file = encode(kNewProject, m_crc, m_key);
    struct Case {
        const char* name;
        QByteArray fileBytes;
        const ProjectLayout& layout;
        bool opens;
        bool tooManyRows;
    };
    // The damaged case expects the flag to stay false, so a checksum fault is never reported as
    // too many rows.
    const Case cases[] = {
        {"every table within the limit", file, wider, true, false},
        {"the tree table one row past it", file, layout, false, true},
        {"damaged, within the limit", file.chopped(1), wider, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from the opposite of the expected value shows that decode writes the flag in
        // both directions.
        bool tooManyRows = !c.tooManyRows;
        EXPECT_EQ(decode(c.fileBytes, m_crc, m_key, c.layout, &tooManyRows).has_value(), c.opens);
        EXPECT_EQ(tooManyRows, c.tooManyRows);
    }
}

// A title row that differs from the usual one, but has its number of cells,
// is the file's own: it is read, and it is what the table will show.
TEST_F(ProjectFormat, ChangedTitleRowIsReadAsTheFilesOwn)
{
    ProjectTexts texts = kNewProject;
    texts.treeClip.replace("NodeImage", "NodeImagE");
    texts.componentClip.replace("ComponentId", "Component");

    // The titles come back as read; only their cell counts are held to kLayout.
    EXPECT_EQ(decode(encode(texts, m_crc, m_key), m_crc, m_key, kLayout), texts);
}

TEST_F(ProjectFormat, StorableCellTexts)
{
    struct Case {
        QString text;
        bool storable;
    };
    const Case cases[] = {
        {"", true},
        {"Hello World 123", true},
        {QString::fromUtf8("Caf\u00e9 \u20ac"), true},
        {"a\tb", false},
        {"a\rb", false},
        {"a\nb", false},
        {QString("a") + QChar(0) + "b", false},
        {"x Don't change this file. y", false},
        {"Don't change this file", true},
        {QString::fromUtf8("\u4e2d"), false}, // not in the file's character set
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Tabs, line breaks and NUL would split cells or rows, and the whole separator sentence
        // would split tables. Without its final full stop, the sentence is ordinary text.
        EXPECT_EQ(isStorableCellText(c.text), c.storable);
    }
}

} // namespace
