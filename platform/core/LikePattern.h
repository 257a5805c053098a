#pragma once

#include <QString>

namespace platform {

// The runtime's pattern match of a text against a pattern, compared by
// character code: ? stands for any one character, * for any run of
// characters (also none), # for one digit 0-9, [list] for one character in
// the list and [!list] for one character not in it; a list may hold ranges
// such as a-z. Inside brackets ?, * and # stand for themselves; a "-" at
// the start or end of a list is itself. A pattern whose "[" is never closed
// raises RuntimeError 93 ("Invalid pattern string").
bool textLike(const QString& text, const QString& pattern);

inline constexpr int kInvalidPatternError = 93;

} // namespace platform
