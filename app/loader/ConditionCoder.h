#pragma once

#include <QString>

namespace ostrel {

struct CompileState;

// Operator codes shared by the IF blocks and conditions: "==" 0, "!=" 1,
// "<" 2, ">" 3, "<=" 4, ">=" 5; -1 for any other text.
int comparisonCode(const QString& op);

// The robot reads the condition as it was meant: its tokens (separated by
// blanks) form clauses of a variable the robot has, a comparison operator
// and a value, joined by "AND" or "OR".
bool isReadableCondition(const QString& condition);

// Writes a condition text (clauses "variable operator value" joined by AND
// or OR, tokens separated by blanks) as its token count 3 + 4k, k the number
// of connectives, followed by one code per token. Naming UART_Input marks
// the UART as used. A condition that is not readable is recorded in the
// state, which fails the compile.
void anlyzeConditon(const QString& condition, CompileState& state);

} // namespace ostrel
