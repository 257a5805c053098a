#pragma once

#include <QString>

namespace ostrel {

// What a value typed for a clause turns into under the rule of the clause's
// variable: the Value cell's new text, and the message the user is shown
// (with the error icon) when the value is refused; the cell is then empty.
struct ConditionValue {
    QString cell;
    QString message;
};

extern const QString kConditionValueOutOfRange; // "Please Enter Valid Output Value(0-255)"
extern const QString kConditionValueInvalid;    // "Please Enter Valid Output"

// The check of the value editor when it is left. Limits are tested on the
// unrounded number; rounding sends halves to the even neighbour; a number
// beyond every range stands at the end of the range of its sign. A value
// that would break the condition text (a blank or a control character in
// it, a character outside Windows-1252, or a token that reads as a
// variable, an operator or a logical operator) is refused.
ConditionValue checkConditionValue(const QString& variable, const QString& typed);

} // namespace ostrel
