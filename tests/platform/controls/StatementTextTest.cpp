/*
 * Checks holdsSecondStatement against a table of SQL texts: a semicolon counts only outside quoted
 * texts, quoted names and comments, and only when real statement text follows it, so trailing
 * empty statements and comments give false.
 */
#include "platform/controls/StatementText.h"

#include <gtest/gtest.h>

namespace {

struct StatementTextCase {
    const char* sql;
    bool second;
};

// An unclosed comment or text runs to the end and hides every semicolon after it; backslash
// escapes apply only in texts prefixed by a standalone E or e.
const StatementTextCase kCases[] = {
    {"SELECT 1", false},
    {"SELECT 1;", false},
    {"SELECT 1; ; \n", false},
    {"SELECT 1; -- done", false},
    {"SELECT 1; /* done */", false},
    {"SELECT 1; SELECT 2", true},
    {"SELECT 1;/**/SELECT 2", true},
    {"SELECT 1 -- ; SELECT 2\n; SELECT 3", true},
    {"SELECT ';' ", false},
    {"SELECT 'it''s; fine'", false},
    {"SELECT 'a'; DROP TABLE t", true},
    {"SELECT \"odd;name\" FROM t", false},
    {"SELECT \"a\"\"b\"; DROP TABLE t", true},
    // With backslash escapes \' stays inside the text...
    {"SELECT E'\\'; DROP TABLE t; --'", false},
    {"SELECT e'x\\\\'; DROP TABLE t", true},
    // ...but not in a plain text, nor after a name ending in E.
    {"SELECT '\\'; DROP TABLE t", true},
    {"SELECT name'; DROP TABLE t", false},
    {"SELECT 1 /* unclosed ; SELECT 2", false},
    {"SELECT 'unclosed ; SELECT 2", false},
};

TEST(StatementText, FindsASecondStatementOutsideTextsAndComments)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(platform::holdsSecondStatement(QString::fromUtf8(c.sql)), c.second);
    }
}

} // namespace
