#pragma once

#include <QString>

namespace ostrel {

struct CompileState;

// Operator codes shared by the IF blocks and conditions: "==" 0, "!=" 1,
// "<" 2, ">" 3, "<=" 4, ">=" 5; -1 for any other text.
int comparisonCode(const QString& op);

// Writes a condition text (clauses "variable operator value" joined by AND
// or OR, tokens separated by blanks) as its token count 3 + 4k, k the number
// of connectives, followed by one code per token. Naming UART_Input marks
// the UART as used.
void anlyzeConditon(const QString& condition, CompileState& state);

} // namespace ostrel
