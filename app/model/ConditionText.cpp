#include "app/model/ConditionText.h"

#include "app/model/ConditionNames.h"
#include "platform/controls/TextTable.h"

#include <algorithm>

namespace ostrel {

namespace {

const QString kBlank = QStringLiteral(" ");

// Readers of a condition split it at blanks only.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString clauseText(const platform::TextTable& clauses, int row)
{
    return clauses.text(row, ClauseCol::Variable) + kBlank + clauses.text(row, ClauseCol::Operator) +
           clauses.text(row, ClauseCol::Value);
}

bool joinsToNext(const platform::TextTable& clauses, int row)
{
    return logicalOperators().contains(clauses.text(row, ClauseCol::LogicalOperator));
}

} // namespace

void prepareClauseTable(platform::TextTable& clauses)
{
    clauses.setRows(2);
    clauses.setCols(ClauseCol::Count);
    clauses.setFixedRows(1);
    clauses.setTitles({"Variable", "Operator", "Value", "Logical Operator"});
    const int widths[ClauseCol::Count] = {2800, 1000, 1200, 2000};
    for (int c = 0; c < ClauseCol::Count; ++c)
        clauses.setColWidth(c, widths[c]);
}

bool isClauseComplete(const platform::TextTable& clauses, int row)
{
    return !clauses.text(row, ClauseCol::Variable).isEmpty() &&
           !clauses.text(row, ClauseCol::Operator).isEmpty() &&
           !clauses.text(row, ClauseCol::Value).isEmpty();
}

QString buildCondition(const platform::TextTable& clauses)
{
    // 1. A blank to start from.
    QString text = kBlank;
    // 2. The complete rows in order.
    const int last = clauses.rows() - 1;
    for (int i = 1; i <= last; ++i) {
        if (!isClauseComplete(clauses, i))
            continue;
        const QString logical = clauses.text(i, ClauseCol::LogicalOperator);
        if (i > 1 && i < last) {
            // A middle row keeps its logical operator only when a complete
            // row follows it.
            text += kBlank + clauseText(clauses, i) + kBlank;
            if (isClauseComplete(clauses, i + 1))
                text += logical;
        } else if (trimBlanks(text).isEmpty()) {
            text = clauseText(clauses, i) + kBlank + logical;
        } else {
            text += kBlank + clauseText(clauses, i) + kBlank + logical;
        }
    }
    // 3. The joins leave runs of two blanks; one pass makes them single.
    return text.replace(QStringLiteral("  "), kBlank);
}

void loadCondition(const QString& condition, platform::TextTable& clauses)
{
    // 1.-2. Tokens at every blank; runs of blanks give empty tokens.
    const QString trimmed = trimBlanks(condition);
    const QStringList tokens = trimmed.isEmpty() ? QStringList() : trimmed.split(QLatin1Char(' '));
    // 3.-4. One clause row more than there are logical operators.
    const auto connectives = std::count_if(tokens.begin(), tokens.end(), isLogicalOperator);
    clauses.setRows(1);
    clauses.setRows(int(connectives) + 2);
    // 5. Each token into its cell of the current row.
    int r = 1;
    for (const QString& t : tokens) {
        if (isWholeVariableName(t)) {
            clauses.setText(r, ClauseCol::Variable, t);
        } else if (isComparisonOperator(t)) {
            clauses.setText(r, ClauseCol::Operator, kBlank + t + kBlank);
        } else if (isLogicalOperator(t)) {
            clauses.setText(r, ClauseCol::LogicalOperator, kBlank + t + kBlank);
            ++r;
        } else if (t.isEmpty()) {
            continue;
        } else if (beginsLikeNumberedVariable(t)) {
            clauses.setText(r, ClauseCol::Variable, t);
        } else {
            clauses.setText(r, ClauseCol::Value, t);
        }
    }
}

bool validateCondition(const platform::TextTable& clauses)
{
    const int last = clauses.rows() - 1;
    for (int r = 1; r <= last; ++r) {
        if (!isClauseComplete(clauses, r))
            return false;
        // Clauses joined by nothing, or a connective with nothing after it,
        // make the robot misread the program.
        if (joinsToNext(clauses, r) != (r < last))
            return false;
    }
    return true;
}

} // namespace ostrel
