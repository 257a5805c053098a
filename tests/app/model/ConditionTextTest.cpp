/*
 * Tests the clause table behind a condition: its layout from prepareClauseTable, buildCondition
 * from rows to text, loadCondition from text back to rows, a round trip between the two, and
 * validateCondition. A row holds four texts: variable, operator, value and logical operator.
 * Operators carry their own blanks, so " == " and " AND " appear as stored. tableOf, rowsOf and
 * describe turn such rows into a table and back into one comparable string.
 */
#include "app/model/ConditionText.h"

#include "platform/controls/TextTable.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace ostrel::testing {
namespace {

// One clause row: variable, operator, value, logical operator.
using Row = std::array<const char*, 4>;
using Rows = std::vector<Row>;

// Builds a clause table with its title row and one row per entry, each placed one row below its
// index.
platform::TextTable tableOf(const Rows& rows)
{
    platform::TextTable clauses;
    prepareClauseTable(clauses);
    clauses.setRows(int(rows.size()) + 1);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < ClauseCol::Count; ++c)
            clauses.setText(r + 1, c, QString::fromLatin1(rows[r][c]));
    return clauses;
}

// Returns each row below the title as pointers into Latin-1 copies held in the static keep, so the
// Row values stay readable after the table is gone.
Rows rowsOf(const platform::TextTable& clauses)
{
    static std::vector<QByteArray> keep; // the texts live as long as the test
    Rows rows;
    for (int r = 1; r < clauses.rows(); ++r) {
        Row row{};
        for (int c = 0; c < ClauseCol::Count; ++c) {
            keep.push_back(clauses.text(r, c).toLatin1());
            row[c] = keep.back().constData();
        }
        rows.push_back(row);
    }
    return rows;
}

// Joins rows as [variable|operator|value|logical] so a failure shows every cell.
std::string describe(const Rows& rows)
{
    std::string text;
    for (const Row& row : rows)
        text += std::string("[") + row[0] + "|" + row[1] + "|" + row[2] + "|" + row[3] + "]";
    return text;
}

TEST(ClauseTable, TheLoadSequenceLaysOutTitlesWidthsAndOneEmptyRow)
{
    // Starts at 7 by 2 to show that prepareClauseTable sets the size itself: 4 columns, a title
    // row and one empty row.
    platform::TextTable clauses(7, 2);
    prepareClauseTable(clauses);
    ASSERT_EQ(clauses.rows(), 2);
    ASSERT_EQ(clauses.cols(), 4);
    const struct {
        const char* title;
        int width;
    } kColumns[] = {{"Variable", 2800}, {"Operator", 1000}, {"Value", 1200}, {"Logical Operator", 2000}};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(clauses.text(0, c), kColumns[c].title);
        EXPECT_EQ(clauses.colWidth(c), kColumns[c].width);
        EXPECT_EQ(clauses.text(1, c), "");
    }
}

// Expected texts end with one blank, never two: the worked example ends "300 ", and with an
// incomplete last row the text ends in the first row's " AND ".
TEST(BuildCondition, WritesTheCompleteRowsWithSingleBlanks)
{
    const struct {
        const char* name;
        Rows rows;
        const char* text;
    } kCases[] = {
        {"the worked example",
         {{"CHAR1", " == ", "5", " AND "}, {"INT2", " < ", "300", ""}},
         "CHAR1 == 5 AND INT2 < 300 "},
        {"one row", {{"Switch1", " != ", "1", ""}}, "Switch1 != 1 "},
        {"no complete row", {{"CHAR1", " == ", "", ""}}, " "},
        {"an empty row", {{"", "", "", ""}}, " "},
        // Rows that are not complete yet, while the user builds.
        {"three rows, the middle one incomplete",
         {{"CHAR1", " == ", "5", " OR "}, {"INT2", "", "", " AND "}, {"CNT1", " > ", "3", ""}},
         "CHAR1 == 5 OR CNT1 > 3 "},
        {"four rows, the third incomplete: the second's operator is left out",
         {{"CHAR1", " == ", "5", " OR "},
          {"INT2", " < ", "7", " AND "},
          {"", " > ", "", " OR "},
          {"CNT1", " > ", "3", ""}},
         "CHAR1 == 5 OR INT2 < 7 CNT1 > 3 "},
        {"the last row incomplete: the text ends with the first's operator",
         {{"CHAR1", " == ", "5", " AND "}, {"", "", "", ""}},
         "CHAR1 == 5 AND "},
        {"the first row incomplete, a middle row complete: a leading blank",
         {{"CHAR1", "", "", " AND "}, {"INT2", " < ", "7", " OR "}, {"", "", "", ""}},
         " INT2 < 7 "},
        {"a quoted character", {{"UART_Input", " == ", "'A'", ""}}, "UART_Input == 'A' "},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(buildCondition(tableOf(c.rows)), c.text);
    }
}

// Blanks between tokens do not matter; operators go to the operator column with blanks around
// them, AND or OR closes a row, and a variable name takes the Variable column wherever it stands,
// while a second variable in one clause replaces the first.
TEST(LoadCondition, PlacesEachTokenByWhatItReadsAs)
{
    const struct {
        const char* text;
        Rows rows;
    } kCases[] = {
        {"", {{"", "", "", ""}}},
        {"   ", {{"", "", "", ""}}},
        {"CHAR1 == 5 AND INT2 < 300 ", {{"CHAR1", " == ", "5", " AND "}, {"INT2", " < ", "300", ""}}},
        {"CHAR1  ==   5", {{"CHAR1", " == ", "5", ""}}},
        // "and" is no logical operator: a value, replaced by the later one.
        {"CHAR1 == 5 and INT2 < 3", {{"INT2", " < ", "3", ""}}},
        {"CHAR1 == CHAR2", {{"CHAR2", " == ", "", ""}}},
        {"CHAR1 == 5 AND", {{"CHAR1", " == ", "5", " AND "}, {"", "", "", ""}}},
        {"UART_Input == 'A'", {{"UART_Input", " == ", "'A'", ""}}},
        {"5 CHAR1 >= OR LDR_Value != 1", {{"CHAR1", " >= ", "5", " OR "}, {"LDR_Value", " != ", "1", ""}}},
        {"LONG3 <= -70000 OR CNT2 > 1 AND IR_Input == 9",
         {{"LONG3", " <= ", "-70000", " OR "}, {"CNT2", " > ", "1", " AND "}, {"IR_Input", " == ", "9", ""}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        platform::TextTable clauses;
        prepareClauseTable(clauses);
        loadCondition(QString::fromLatin1(c.text), clauses);
        EXPECT_EQ(describe(rowsOf(clauses)), describe(c.rows));
    }
}

TEST(LoadCondition, EmptiesWhatTheTableHeldBefore)
{
    platform::TextTable clauses = tableOf({{"CHAR1", " == ", "5", " AND "}, {"INT2", " < ", "300", ""}});
    // The two rows held before are gone, not merged with the new clause.
    loadCondition(QStringLiteral("CNT1 > 2"), clauses);
    EXPECT_EQ(describe(rowsOf(clauses)), describe({{"CNT1", " > ", "2", ""}}));
}

TEST(ConditionText, CompleteTablesComeBackAsTheyWereBuilt)
{
    // Only complete rows, each but the last joined by a logical operator, so loading the built
    // text gives the same rows and building again gives the same text; "12abc" stays a value.
    const Rows kTables[] = {
        {{"CHAR1", " == ", "5", ""}},
        {{"CHAR1", " == ", "5", " AND "}, {"INT2", " < ", "300", ""}},
        {{"Switch3", " != ", "0", " OR "},
         {"UART_Input", " == ", "'z'", " AND "},
         {"LEFT_MOTOR_COUNT", " >= ", "-2147483648", ""}},
        {{"CNT10", " <= ", "12abc", " OR "}, {"FRONT_CENTER", " == ", "1", ""}},
    };
    for (const Rows& rows : kTables) {
        SCOPED_TRACE(describe(rows));
        const QString text = buildCondition(tableOf(rows));
        platform::TextTable loaded;
        prepareClauseTable(loaded);
        loadCondition(text, loaded);
        EXPECT_EQ(describe(rowsOf(loaded)), describe(rows));
        EXPECT_EQ(buildCondition(loaded), text);
    }
}

// Valid needs every row complete, a logical operator on each row but the last, and none on the
// last.
TEST(ValidateCondition, WantsCompleteRowsJoinedByOneLogicalOperatorEach)
{
    const struct {
        const char* name;
        Rows rows;
        bool valid;
    } kCases[] = {
        {"one complete row", {{"CHAR1", " == ", "5", ""}}, true},
        {"two joined rows", {{"CHAR1", " == ", "5", " OR "}, {"INT2", " < ", "3", ""}}, true},
        {"no variable", {{"", " == ", "5", ""}}, false},
        {"no operator", {{"CHAR1", "", "5", ""}}, false},
        {"no value", {{"CHAR1", " == ", "", ""}}, false},
        {"an empty last row", {{"CHAR1", " == ", "5", " AND "}, {"", "", "", ""}}, false},
        // Mended: clauses joined by nothing, or a connective at the end.
        {"a middle row without a logical operator",
         {{"CHAR1", " == ", "5", ""}, {"INT2", " < ", "3", ""}},
         false},
        {"a logical operator on the last row", {{"CHAR1", " == ", "5", " AND "}}, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const platform::TextTable clauses = tableOf(c.rows);
        EXPECT_EQ(validateCondition(clauses), c.valid);
    }
}

} // namespace
} // namespace ostrel::testing
