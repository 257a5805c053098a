#include "platform/controls/TextTable.h"
#include "platform/core/RuntimeError.h"

#include <gtest/gtest.h>

#include <functional>

using platform::RuntimeError;
using platform::TextTable;

namespace {

TextTable numbered(int rows, int cols)
{
    TextTable t(rows, cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            t.setText(r, c, QStringLiteral("%1.%2").arg(r).arg(c));
    return t;
}

int errorNumber(const std::function<void()>& f)
{
    try {
        f();
    } catch (const RuntimeError& e) {
        return e.number();
    }
    return 0;
}

} // namespace

TEST(TextTable, GrowsAndShrinksAtTheEndKeepingCells)
{
    TextTable t = numbered(3, 2);
    t.setRows(5);
    t.setCols(3);
    EXPECT_EQ(t.text(2, 1), "2.1");
    EXPECT_EQ(t.text(4, 2), "");
    EXPECT_EQ(t.appendRow(), 5);
    EXPECT_EQ(t.rows(), 6);
    t.setRows(2);
    t.setCols(1);
    EXPECT_EQ(t.clipText(), QStringLiteral("0.0\r1.0"));
    // Cells cut off come back empty, not with their old text.
    t.setRows(3);
    EXPECT_EQ(t.text(2, 0), "");
}

TEST(TextTable, CheckedIndexesRaiseTheirErrorNumbers)
{
    TextTable t(2, 2);
    struct Case {
        const char* name;
        std::function<void()> call;
        int number;
    };
    const Case cases[] = {
        {"row past end", [&] { t.text(2, 0); }, RuntimeError::SubscriptOutOfRange},
        {"negative col", [&] { t.setText(0, -1, "x"); }, RuntimeError::SubscriptOutOfRange},
        {"col width past end", [&] { t.setColWidth(2, 100); }, RuntimeError::SubscriptOutOfRange},
        {"negative rows", [&] { t.setRows(-1); }, RuntimeError::InvalidPropertyValue},
        {"negative cols", [&] { t.setCols(-1); }, RuntimeError::InvalidPropertyValue},
        {"fixed rows above rows", [&] { t.setFixedRows(3); }, RuntimeError::InvalidPropertyValue},
        {"select outside", [&] { t.select(0, 0, 5, 0); }, RuntimeError::SubscriptOutOfRange},
        {"valid cell", [&] { t.setText(1, 1, "x"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(errorNumber(c.call), c.number);
    }
}

TEST(TextTable, ShrinkingBelowTheFixedRowsLowersThem)
{
    TextTable t(3, 1);
    t.setFixedRows(2);
    t.setRows(1);
    EXPECT_EQ(t.fixedRows(), 1);
}

TEST(TextTable, ClipTextUsesTabBetweenCellsAndCrBetweenRows)
{
    TextTable t = numbered(2, 3);
    EXPECT_EQ(t.clipText(), QStringLiteral("0.0\t0.1\t0.2\r1.0\t1.1\t1.2"));
    t.select(1, 2, 0, 1); // anchor and extent in any order
    EXPECT_EQ(t.clip(), QStringLiteral("0.1\t0.2\r1.1\t1.2"));
}

TEST(TextTable, WritingClipTextFillsFromTheTopLeftAndIgnoresTheOverflow)
{
    TextTable t = numbered(3, 3);
    t.select(1, 1, 2, 2);
    t.setClip(QStringLiteral("a\tb\tc\rd\re\tf\rg"));
    EXPECT_EQ(t.clipText(), QStringLiteral("0.0\t0.1\t0.2\r1.0\ta\tb\r2.0\td\t2.2"));

    TextTable whole(2, 2);
    whole.setClipText(QStringLiteral("A\tB\rC\tD"));
    EXPECT_EQ(whole.text(1, 1), "D");
    EXPECT_EQ(whole.clipText(), QStringLiteral("A\tB\rC\tD"));
}

// Clip text is read cell by cell straight from the text and written in
// place: every shape of text lands in the same cells and comes back whole.
TEST(TextTable, ClipTextWritesAndReadsEveryShape)
{
    struct Case {
        const char* name;
        int rows, cols;
        const char* written;
        const char* read; // the whole table's text afterwards
    };
    const Case cases[] = {
        {"exact", 2, 3, "a\tb\tc\rd\te\tf", "a\tb\tc\rd\te\tf"},
        {"empty cells", 2, 3, "\t\t\r\tx\t", "\t\t\r\tx\t"},
        {"short rows keep the rest", 2, 3, "a\rb\tc", "a\t0.1\t0.2\rb\tc\t1.2"},
        {"a trailing CR empties one cell", 2, 2, "a\tb\r", "a\tb\r\t1.1"},
        {"empty text empties the first cell", 2, 2, "", "\t0.1\r1.0\t1.1"},
        {"overflow ignored", 1, 2, "a\tb\tc\rd", "a\tb"},
        {"one cell", 1, 1, "solo", "solo"},
        {"wide", 1, 5, "1\t22\t333\t\t55555", "1\t22\t333\t\t55555"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextTable t = numbered(c.rows, c.cols);
        t.setClipText(QString::fromUtf8(c.written));
        EXPECT_EQ(t.clipText(), QString::fromUtf8(c.read));
        TextTable copy(c.rows, c.cols);
        copy.setClipText(t.clipText());
        EXPECT_EQ(copy.clipText(), t.clipText());
    }
    // The text of a single cell is the cell itself, null while nothing was written.
    TextTable single(1, 1);
    EXPECT_TRUE(single.clipText().isNull());
    single.setText(0, 0, "");
    EXPECT_FALSE(single.clipText().isNull());
    EXPECT_TRUE(single.clipText().isEmpty());
}

// Cells that repeat the text above them share it as they are read in, yet
// each stays a cell of its own; an empty cell under a never-written one is
// written as empty, not left unwritten.
TEST(TextTable, RepeatedCellsStayCellsOfTheirOwn)
{
    TextTable t(4, 2);
    t.setText(1, 1, "keep");
    t.select(1, 0, 3, 1);
    t.setClip(QStringLiteral("k\tv\rk\tv\rk"));
    t.resetSelection();
    EXPECT_EQ(t.clipText(), QStringLiteral("\t\rk\tv\rk\tv\rk\t"));
    t.setText(2, 0, "changed");
    t.setText(3, 1, "other");
    EXPECT_EQ(t.text(1, 0), "k");
    EXPECT_EQ(t.text(3, 0), "k");
    EXPECT_EQ(t.text(2, 1), "v");
    EXPECT_EQ(t.text(1, 1), "v");

    // Texts alike in length and ends, over and over.
    TextTable alike(4, 3);
    const QString alikeText = QStringLiteral("aXb\taYb\taXb\raYb\taXb\taZb\raXb\taXb\taYb\raYb\taYb\taXb");
    alike.setClipText(alikeText);
    EXPECT_EQ(alike.clipText(), alikeText);

    TextTable empties(2, 2);
    empties.setClipText(QStringLiteral("a\rb\t")); // the short first row leaves (0, 1) unwritten
    EXPECT_TRUE(empties.text(0, 1).isNull());
    EXPECT_FALSE(empties.text(1, 1).isNull());
}

TEST(TextTable, SelectionFollowsAShrinkingTable)
{
    TextTable t(4, 4);
    t.selectAll();
    t.setRows(2);
    t.setCols(2);
    EXPECT_EQ(t.rowSel(), 1);
    EXPECT_EQ(t.colSel(), 1);
    t.resetSelection();
    EXPECT_EQ(t.clip(), QString());
}

TEST(TextTable, FindRowMatchesWholeCellsExactly)
{
    TextTable t(4, 1);
    t.setText(1, 0, "compArray(1)");
    t.setText(2, 0, "compArray(10)");
    t.setText(3, 0, "compArray(1)");
    EXPECT_EQ(t.findRow(0, "compArray(1)"), 1);
    EXPECT_EQ(t.findRow(0, "compArray(1)", 2), 3);
    EXPECT_EQ(t.findRow(0, "COMPARRAY(1)"), -1);
}
