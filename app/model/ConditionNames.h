#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class TextTable;
}

// The names and words a condition is made of, as the condition dialog offers
// them and as its clause table reads a condition text back.
namespace ostrel {

// The names the variable editor offers: the declared names (every non-empty
// "VARIABLE NAME" value of the attribute store, rows of deleted blocks
// included, each once, in store order), then the twelve fixed inputs, which
// are offered even when declared too.
QStringList setVariableNames(const platform::TextTable& attrValuesGrid);

// The operator editor's lists, each operator with a blank on either side.
QStringList allOperator();
QStringList someOperators();

// The logical-operator editor's items (the texts OR and AND write) and the
// on/off inputs' values.
QStringList logicalOperators();
QStringList onOffValues();

// The nine inputs that are only compared with "==" and "!=" to 0 or 1.
bool isOnOffInput(const QString& name);

// How a token of a condition text reads when the text is loaded into the
// clause table: a variable by its whole name (the twelve fixed inputs,
// "IR_Input" and "UART_Input") or by its first three characters ("CHA",
// "INT", "LON", "CNT"); a comparison operator; a logical operator in capitals.
bool isWholeVariableName(const QString& token);
bool beginsLikeNumberedVariable(const QString& token);
bool isComparisonOperator(const QString& token);
bool isLogicalOperator(const QString& token);

// A variable the robot has: CHAR1-32, INT1-32, LONG1-10, CNT1-10 and the
// fourteen inputs, exact case.
bool isRobotVariable(const QString& name);

} // namespace ostrel
