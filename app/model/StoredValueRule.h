#pragma once

#include "app/model/AttributeRules.h"

#include <QString>

#include <functional>
#include <optional>

namespace ostrel {

// Where a stored value of `kind`'s `attribute` would stand in the attribute
// view: the row above it, the value of the first row and the block's unit,
// read from the block's stored values by `valueOf`. The view lists a kind's
// attributes in the catalogue's order.
TypedTarget storedValueTarget(const QString& kind, const QString& attribute,
                              const std::function<QString(const QString&)>& valueOf);

// What the attribute view's rule makes of a value that is already stored,
// such as a value a project file holds: the value the view would store, or
// nothing when the robot would then run something other than the stored
// text says. A value is refused when the rule refuses it, when the rule
// would limit or round its number (INT 40000, CHAR 0.5, a counter's -5), and
// when it is not a number but the rule would read a number out of it (a
// blank, a word, "12abc"), or would cut the text after a quoted character
// ("'A'xyz"). A number the rule only writes another way ("05", "+5", "1e2")
// keeps its number and gives the rule's text.
std::optional<QString> storedValueUnderRule(const TypedTarget& target, const QString& stored);

// The same for the value of a stored condition's clause on `variable`, under
// the condition dialog's check: nothing when the dialog refuses it or would
// store a value the robot compares otherwise (CNT1 > -5, CHAR1 < 0.5,
// INT1 == 'A') or would cut the text after a quoted character
// (CHAR1 == 'A'xyz). A number comes back as the dialog writes it; any other text
// (a quoted character, a word the robot compares as 0) as it stands.
std::optional<QString> storedConditionValue(const QString& variable, const QString& stored);

} // namespace ostrel
