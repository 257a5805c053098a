#include "platform/controls/StatementText.h"

namespace platform {

namespace {

// True when the quote at `start` opens a PostgreSQL text with backslash
// escapes (E'...'), where \' does not close it.
bool opensEscapedText(const QString& sql, qsizetype start)
{
    if (start == 0 || sql[start] != u'\'' || sql[start - 1].toUpper() != u'E')
        return false;
    return start == 1 || !(sql[start - 2].isLetterOrNumber() || sql[start - 2] == u'_');
}

// The index just past a quoted part opened at `start` by `quote`; a doubled
// quote inside stays part of it. An unclosed part runs to the end.
qsizetype skipQuoted(const QString& sql, qsizetype start, QChar quote)
{
    const bool backslashEscapes = opensEscapedText(sql, start);
    qsizetype i = start + 1;
    while (i < sql.size()) {
        if (backslashEscapes && sql[i] == u'\\') {
            i += 2;
            continue;
        }
        if (sql[i] == quote) {
            if (i + 1 < sql.size() && sql[i + 1] == quote) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

// The index just past a comment starting at `start`, or `start` when none
// starts there.
qsizetype skipComment(const QString& sql, qsizetype start)
{
    if (sql.mid(start, 2) == "--") {
        const qsizetype end = sql.indexOf(u'\n', start);
        return end < 0 ? sql.size() : end + 1;
    }
    if (sql.mid(start, 2) == "/*") {
        const qsizetype end = sql.indexOf("*/", start + 2);
        return end < 0 ? sql.size() : end + 2;
    }
    return start;
}

bool onlyBlanksAndCommentsFrom(const QString& sql, qsizetype i)
{
    while (i < sql.size()) {
        const qsizetype afterComment = skipComment(sql, i);
        if (afterComment != i) {
            i = afterComment;
            continue;
        }
        if (!sql[i].isSpace() && sql[i] != u';')
            return false;
        ++i;
    }
    return true;
}

} // namespace

bool holdsSecondStatement(const QString& sql)
{
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            i = skipQuoted(sql, i, c);
            continue;
        }
        const qsizetype afterComment = skipComment(sql, i);
        if (afterComment != i) {
            i = afterComment;
            continue;
        }
        if (c == u';')
            return !onlyBlanksAndCommentsFrom(sql, i + 1);
        ++i;
    }
    return false;
}

} // namespace platform
