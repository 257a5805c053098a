#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace ostrel {

struct CompileFlags;

// The robot knows its variables and inputs only by a one-byte number.

// True for a single blank or for a text that holds a letter (its lower-case
// and upper-case forms differ).
bool IntlIsAlphaCharacter(const QString& sChar);

// The number of one of the robot's named inputs and motor counts
// (BOTTOM_LEFT, LDR_Value, Switch2, UART_Input, ...); empty for any other
// name, including the numbered variables.
std::optional<int> fixedVariableNumber(const QString& name);

// The variable number of a name: CHAR1-32 0-31, LDR_Value 32, IR_Input 33,
// INT1-32 34-65, LONG1-10 66-75, the motor counts 76-77, the line sensors
// 78-83, Switch1-3 84-86, UART_Input 87, CNT1-10 88-97, the empty name 0.
// Naming UART_Input marks the UART as used.
qint16 getVarNumber(const QString& varname, CompileFlags& flags);

// How many bytes the robot reads for a constant compared with or stored
// into this variable: 2 for the INT variables, 4 for the LONG variables and
// the motor counts, 1 for every other number.
int constantWidth(int varNumber);

} // namespace ostrel
