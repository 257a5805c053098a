/*
 * Tests the key table built from six lists of decimal texts: Dinit1 and Dinit fill the lists,
 * buildKeyTable copies chosen list positions into entries 1 to 7170, and key and cell read them
 * back. Out-of-range reads and lists too short to copy from raise runtime error 9, and a copied
 * text that is no number raises error 13. errorNumber turns such a throw into its number so each
 * case is a single comparison.
 */
#include "app/data/KeyTable.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

#include <functional>

namespace ostrel {
namespace {

// Returns the number of the RuntimeError that f throws, or 0 when f returns normally; any other
// exception type passes through.
int errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const platform::RuntimeError& error) {
        return error.number();
    }
    return 0;
}

// Lists whose texts name their own place: position p of list k holds
// 2000 k + p, so every entry shows where it came from.
KeyParts tracingParts()
{
    KeyParts parts;
    for (int k = 1; k <= kKeyPartCount; ++k) {
        // The last list is shorter than the others, as the table's last entries need fewer
        // positions.
        const int length = k == kKeyPartCount ? kLastKeyPartLength : kKeyPartLength;
        for (int p = 0; p < length; ++p)
            parts[k - 1].append(QString::number(2000 * k + p));
    }
    return parts;
}

TEST(KeyTable, FillProceduresReplaceTheirListsWithBuiltInDecimalTexts)
{
    KeyParts parts;
    // Stale contents in lists 1 and 6 show that filling replaces a list instead of appending to
    // it: the exact sizes checked below would fail otherwise.
    parts[0] = QStringList{QStringLiteral("stale")};
    parts[5] = QStringList{QStringLiteral("stale")};
    Dinit1(parts);
    EXPECT_TRUE(parts[3].isEmpty()); // Dinit1 fills lists 1 to 3 only
    Dinit(parts);
    for (int k = 1; k <= kKeyPartCount; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(parts[k - 1].size(), k == 6 ? 300 : 1380);
        for (const QString& text : parts[k - 1]) {
            bool ok = false;
            const int value = text.toInt(&ok);
            // Comparing with QString::number(value) rejects leading zeros, signs and spaces, which
            // toInt alone accepts.
            ASSERT_TRUE(ok && value >= 0 && value <= 255 && text == QString::number(value)) << text.toStdString();
        }
    }
}

TEST(KeyTable, EntriesComeFromTheirListPositions)
{
    KeyTable table;
    buildKeyTable(tracingParts(), table);
    struct Case { int entry; int list; int position; };
    // Position 0 of every list is skipped, lists 1 to 5 give 1379 entries each, and list 6 starts
    // at position 2: entry 1380 comes from list 2 position 1, so it holds 4001, and entry 6896
    // from list 6 position 2, so 12002.
    const Case cases[] = {
        {1, 1, 1},    {1379, 1, 1379}, {1380, 2, 1},    {2758, 2, 1379}, {2759, 3, 1},
        {4137, 3, 1379}, {4138, 4, 1}, {5516, 4, 1379}, {5517, 5, 1},    {6895, 5, 1379},
        {6896, 6, 2}, {7170, 6, 276},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(table.key(c.entry), 2000 * c.list + c.position);
    }
    // And every entry in between follows the same rule.
    for (int entry = 1; entry <= 7170; ++entry) {
        // Entry 7170 takes the second branch: 12000 + 7170 - 6894 = 12276, list 6 position 276.
        const int expected = entry <= 6895 ? 2000 * ((entry - 1) / 1379 + 1) + (entry - 1) % 1379 + 1
                                           : 2000 * 6 + entry - 6894;
        ASSERT_EQ(table.key(entry), expected) << "entry " << entry;
    }
}

TEST(KeyTable, IgnoredPositionsChangeNoEntry)
{
    KeyTable reference;
    buildKeyTable(tracingParts(), reference);

    // Overwrites exactly the positions buildKeyTable never reads, position 0 of each list,
    // position 1 of list 6 and positions 277 to 299 of list 6, even with non-numeric text; the
    // table must still match the reference cell for cell.
    KeyParts parts = tracingParts();
    for (QStringList& list : parts)
        list[0] = QStringLiteral("77");
    parts[5][1] = QStringLiteral("77");
    for (int p = 277; p <= 299; ++p)
        parts[5][p] = QStringLiteral("not a number");
    KeyTable table;
    buildKeyTable(parts, table);
    for (int position = 0; position < kKeyTableCells; ++position)
        ASSERT_EQ(table.cell(position), reference.cell(position)) << "cell " << position;
}

TEST(KeyTable, CellsOutsideTheEntriesHoldZero)
{
    const KeyTable table = builtInKeyTable();
    EXPECT_EQ(table.cell(0), 0);
    // Cell 0 and cells 7171 to 7200 are readable but belong to no entry, so they stay 0.
    for (int position = 7171; position <= 7200; ++position)
        EXPECT_EQ(table.cell(position), 0) << "cell " << position;
    // Every built-in entry must fit in a byte.
    for (int entry = 1; entry <= 7170; ++entry) {
        ASSERT_GE(table.key(entry), 0);
        ASSERT_LE(table.key(entry), 255);
    }
}

TEST(KeyTable, BuiltInValuesFollowTheDocumentedRule)
{
    // Texts 1, 1379, 1381, 6899, 6902 and 7176 of the generator's sequence, counted from 0.
    const KeyTable table = builtInKeyTable();
    struct Case { int entry; int key; };
    // Boundary entries of each list paired with their expected built-in values.
    const Case cases[] = {{1, 227}, {1379, 93}, {1380, 48}, {6895, 243}, {6896, 228}, {7170, 205}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(table.key(c.entry), c.key);
    }
    KeyParts parts;
    Dinit1(parts);
    Dinit(parts);
    // The raw texts at list 1 position 0 and list 6 position 277 are positions the table ignores,
    // so they are checked on the lists directly.
    EXPECT_EQ(parts[0][0], QStringLiteral("105"));
    EXPECT_EQ(parts[5][277], QStringLiteral("85"));
}

TEST(KeyTable, ReadsOutsideTheEntriesAreRefused)
{
    const KeyTable table = builtInKeyTable();
    // key refuses everything outside 1 to 7170, including a value far past the end; cell accepts 0
    // to 7200 but refuses -1 and 7201.
    for (int entry : {0, -1, 7171, 7200, 7201, 1 << 20}) {
        SCOPED_TRACE(entry);
        EXPECT_FALSE(KeyTable::isKeyEntry(entry));
        EXPECT_EQ(errorNumber([&] { table.key(entry); }), 9);
    }
    EXPECT_TRUE(KeyTable::isKeyEntry(1));
    EXPECT_TRUE(KeyTable::isKeyEntry(7170));
    EXPECT_EQ(errorNumber([&] { table.cell(-1); }), 9);
    EXPECT_EQ(errorNumber([&] { table.cell(7201); }), 9);
}

TEST(KeyTable, BuildNeedsEveryCopiedPositionToHoldANumber)
{
    KeyTable table;
    KeyParts shortList = tracingParts();
    shortList[5].resize(276); // position 276 missing
    EXPECT_EQ(errorNumber([&] { buildKeyTable(shortList, table); }), 9);
    // Default lists are empty, so the first copied position is already missing: a range error, not
    // a conversion error.
    KeyParts unfilled;
    EXPECT_EQ(errorNumber([&] { buildKeyTable(unfilled, table); }), 9);
    KeyParts badText = tracingParts();
    // A non-numeric text at a copied position raises 13, which sets it apart from the
    // missing-position case.
    badText[2][5] = QStringLiteral("x");
    EXPECT_EQ(errorNumber([&] { buildKeyTable(badText, table); }), 13);
}

} // namespace
} // namespace ostrel
