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
// nothing when the view would not store it. A value is refused when the rule
// refuses it, and when it is not a number but the rule would read a number
// out of it (a blank, a word, "12abc"), as the view would then store a value
// other than the one the project shows. A number the rule limits or rounds
// gives the limited or rounded number.
std::optional<QString> storedValueUnderRule(const TypedTarget& target, const QString& stored);

} // namespace ostrel
