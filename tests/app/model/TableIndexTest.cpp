#include "app/model/TableIndex.h"
#include "platform/controls/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using ostrel::TableIndex;
using platform::TextTable;

namespace {

std::vector<int> scan(const TextTable& t, const QString& a, const QString& b)
{
    std::vector<int> out;
    for (int r = 0; r < t.rows(); ++r)
        if (t.text(r, 0) == a && t.text(r, 1) == b)
            out.push_back(r);
    return out;
}

} // namespace

// Every way the table can change, at random, against a plain scan.
TEST(TableIndex, AnswersAsAScanWhateverChangesTheTable)
{
    std::mt19937 random(7);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const QStringList values = {"", "a", "b", "c"};
    TextTable t(1, 3);
    const TableIndex index(t, 0, 1);
    for (int step = 0; step < 4000; ++step) {
        switch (pick(8)) {
        case 0:
        case 1: { // append a filled row, as the model does
            const int r = t.appendRow();
            t.setText(r, 0, values[pick(4)]);
            t.setText(r, 1, values[pick(4)]);
            break;
        }
        case 2: // fill or rewrite a key cell anywhere
            t.setText(pick(t.rows()), pick(2), values[pick(4)]);
            break;
        case 3: // a value cell: no effect on keys
            t.setText(pick(t.rows()), 2, values[pick(4)]);
            break;
        case 4:
            if (pick(10) == 0)
                t.setRows(1 + pick(t.rows()));
            break;
        case 5:
            if (pick(20) == 0) {
                t.selectAll();
                t.setClip(QString("b\tc\tx\ra\ta"));
                t.resetSelection();
            }
            break;
        default:
            break;
        }
        const QString a = values[pick(4)];
        const QString b = values[pick(4)];
        ASSERT_EQ(index.rows(a, b), scan(t, a, b)) << "step " << step;
    }
}

TEST(TableIndex, SingleColumnAndTablesTooNarrow)
{
    TextTable t(4, 1);
    t.setText(1, 0, "k");
    t.setText(3, 0, "k");
    const TableIndex index(t, 0);
    EXPECT_EQ(index.first("k"), 1);
    EXPECT_EQ(index.first("k", {}, 2), 3);
    EXPECT_EQ(index.first("x"), -1);
    const TableIndex wide(t, 0, 3);
    EXPECT_TRUE(wide.rows("k", "").empty());
}

// A table that only grows, far past any batch of rows, with look-ups between
// the appends: rows filled at once, rows filled only after a look-up saw them
// empty, and rows whose second key stays empty for a while.
TEST(TableIndex, FollowsRowsAppendedOneByOne)
{
    TextTable t(1, 3);
    const TableIndex index(t, 0, 1);
    std::vector<int> halfFilled;
    for (int i = 0; i < 600; ++i) {
        const QString a = QString::number(i % 7);
        const QString b = QString::number(i % 5);
        const int r = t.appendRow();
        switch (i % 3) {
        case 0:
            t.setText(r, 0, a);
            t.setText(r, 1, b);
            break;
        case 1:
            ASSERT_EQ(index.rows(a, b), scan(t, a, b)) << "row " << r << " still empty";
            t.setText(r, 0, a);
            t.setText(r, 1, b);
            break;
        default:
            t.setText(r, 0, a);
            halfFilled.push_back(r);
            break;
        }
        ASSERT_EQ(index.rows(a, b), scan(t, a, b)) << "after row " << r;
        ASSERT_EQ(index.rows(a, ""), scan(t, a, "")) << "after row " << r;
        const std::vector<int> later = scan(t, a, b);
        const auto from = std::lower_bound(later.begin(), later.end(), r / 2);
        ASSERT_EQ(index.first(a, b, r / 2), from == later.end() ? -1 : *from) << "after row " << r;
        if (halfFilled.size() == 4) {
            for (int waiting : halfFilled)
                t.setText(waiting, 1, t.text(waiting, 0));
            halfFilled.clear();
        }
    }
    for (const QString& a : {"0", "3", "6"})
        for (const QString& b : {"0", "3", "4"})
            EXPECT_EQ(index.rows(a, b), scan(t, a, b)) << a.toStdString() << "/" << b.toStdString();
}

// The index hashes rows by their first key only and reads the second key
// from the table at each look-up, so a second key rewritten in place, or
// filled after the row was indexed, is seen by every kind of look-up at once.
TEST(TableIndex, ReadsTheSecondKeyAsItStands)
{
    TextTable t(1, 3);
    const TableIndex index(t, 0, 1);
    for (const char* row : {"k a", "k b", "j a", "k ", "k a"}) {
        const QStringList cells = QString(row).split(' ');
        const int r = t.appendRow();
        t.setText(r, 0, cells[0]);
        t.setText(r, 1, cells[1]);
    }
    ASSERT_EQ(index.first("k", "a"), 1);

    struct Step {
        int row;
        const char* second; // written into the row's second key
        const char* lookFor;
        std::vector<int> rows;
    };
    const Step steps[] = {
        {1, "c", "a", {5}},    // the first match rewritten away
        {4, "a", "a", {4, 5}}, // an empty second key filled
        {2, "a", "a", {2, 4, 5}},
        {3, "b", "b", {}},     // another first key
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.row);
        t.setText(s.row, 1, s.second);
        EXPECT_EQ(index.rows("k", s.lookFor), s.rows);
        EXPECT_EQ(index.rows("k", s.lookFor), scan(t, "k", s.lookFor));
        const int first = s.rows.empty() ? -1 : s.rows.front();
        EXPECT_EQ(index.first("k", s.lookFor), first);
    }
}

// Look-ups of one key between appends of rows with ever new keys, so that
// the hash grows and moves its entries many times over.
TEST(TableIndex, KeepsFindingRowsWhileManyKeysArrive)
{
    TextTable t(1, 3);
    const TableIndex index(t, 0, 1);
    for (int i = 0; i < 2000; ++i) {
        const QString key = i % 3 == 0 ? QStringLiteral("old") : QString::number(i);
        const int r = t.appendRow();
        t.setText(r, 0, key);
        t.setText(r, 1, QString::number(i % 2));
        ASSERT_EQ(index.rows("old", "0"), scan(t, "old", "0")) << "after row " << r;
        const int expected = key == "old" ? scan(t, "old", QString::number(i % 2)).front() : r;
        ASSERT_EQ(index.first(key, QString::number(i % 2)), expected) << "after row " << r;
    }
}
