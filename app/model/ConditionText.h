#pragma once

#include <QString>

namespace platform {
class TextTable;
}

namespace ostrel {

// The clause table of the condition dialog: row 0 the titles, then one
// comparison per row. Operator cells hold the operator with a blank on
// either side (" == "), logical-operator cells " AND ", " OR " or nothing;
// a row's logical operator joins it to the next row.
namespace ClauseCol {
enum { Variable = 0, Operator, Value, LogicalOperator, Count };
}

// The table as the dialog's load sequence lays it out: the titles, their
// widths (twips) and one empty clause row.
void prepareClauseTable(platform::TextTable& clauses);

// Variable, operator and value are all filled in.
bool isClauseComplete(const platform::TextTable& clauses, int row);

// The condition text of the complete rows: single blanks between tokens,
// one after the last; " " when no row is complete.
QString buildCondition(const platform::TextTable& clauses);

// Fills the clause table from a condition text: one row per clause, a
// logical operator ending its row. Tokens are taken by what they read as;
// any other token is a value. Nothing is refused.
void loadCondition(const QString& condition, platform::TextTable& clauses);

// The table makes a condition the robot reads as built: every row complete,
// every row but the last joined to the next by AND or OR, the last by none.
bool validateCondition(const platform::TextTable& clauses);

} // namespace ostrel
