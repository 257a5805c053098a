/*
 * Checks the statement text and bound values that BuildSQL makes from a DataPickerQuery, and the
 * two helpers for SQL names. Each statement case starts from customers(), a query for id and name
 * in customers filtered on name with ',' as separator, and then changes a few fields. The filter
 * text never enters the statement text and is bound as its one value. The filter fields must each
 * be a plain column reference, or BuildSQL fails with an empty text.
 */
#include "controls/grid/DataPickerStatement.h"

#include <gtest/gtest.h>

#include <functional>

using kpcontrols::DataPickerQuery;

namespace {

// name labels the trace, text is the exact statement with its blanks, and values are the bound
// values in order.
struct StatementCase {
    const char* name;
    DataPickerQuery query;
    const char* text;
    QVariantList values;
};

// change, when given, edits the query after the defaults are set.
DataPickerQuery customers(std::function<void(DataPickerQuery&)> change = {})
{
    DataPickerQuery q;
    q.SQLFields = QStringLiteral("id, name");
    q.SQLTable = QStringLiteral("customers");
    q.SQLWhereFields = QStringLiteral("name");
    q.SQLWhereSeparator = QStringLiteral(",");
    if (change)
        change(q);
    return q;
}

const QString kNameMatches = QStringLiteral("COALESCE(CAST(name AS TEXT), '') LIKE ? ESCAPE '!'");

// Parts are joined with single blanks, and the WHERE part carries its own leading blank. With no
// WHERE, GROUP BY or ORDER BY, the text ends in three blanks after the table; with only a WHERE,
// it ends in two.
const StatementCase kStatementCases[] = {
    {"nothing but fields and table", customers(), "SELECT id, name  FROM customers   ", {}},
    {"sort list: three blanks before ORDER BY",
     customers([](auto& q) { q.SQLOrderBy = QStringLiteral("name DESC"); }),
     "SELECT id, name  FROM customers   ORDER BY name DESC", {}},
    {"blank sort list", customers([](auto& q) { q.SQLOrderBy = QStringLiteral("   "); }),
     "SELECT id, name  FROM customers   ", {}},
    {"one character is no filter", customers([](auto& q) { q.SQLFilterString = QStringLiteral("  a "); }),
     "SELECT id, name  FROM customers   ", {}},
    {"two characters filter, trimmed", customers([](auto& q) { q.SQLFilterString = QStringLiteral(" ab "); }),
     "SELECT id, name  FROM customers  WHERE COALESCE(CAST(name AS TEXT), '') LIKE ? ESCAPE '!'  ",
     {QStringLiteral("%ab%")}},
    // A NUL would cut the pattern short on SQLite and is refused by
    // PostgreSQL's driver; dropped first, it counts for nothing.
    {"NULs dropped from the value",
     customers([](auto& q) {
         // NULs are dropped first and the blanks trimmed after, so " a", NUL, "b ", NUL leaves
         // "ab".
         q.SQLFilterString = QStringLiteral(" a") + QChar(0) + QStringLiteral("b ") + QChar(0);
     }),
     "SELECT id, name  FROM customers  WHERE COALESCE(CAST(name AS TEXT), '') LIKE ? ESCAPE '!'  ",
     {QStringLiteral("%ab%")}},
    {"one character and a NUL is no filter",
     customers([](auto& q) { q.SQLFilterString = QStringLiteral("a") + QChar(0); }),
     "SELECT id, name  FROM customers   ", {}},
    {"no separator: the one field as it stands",
     customers([](auto& q) {
         // With an empty separator, the whole field text is one entry.
         q.SQLWhereSeparator.clear();
         q.SQLFilterString = QStringLiteral("ne");
     }),
     "SELECT id, name  FROM customers  WHERE COALESCE(CAST(name AS TEXT), '') LIKE ? ESCAPE '!'  ",
     {QStringLiteral("%ne%")}},
    {"fields joined at the separator",
     customers([](auto& q) {
         // Entries are trimmed after splitting, so " c.city" becomes c.city; each entry is wrapped
         // in COALESCE and CAST, and the entries are joined with ||.
         q.SQLWhereFields = QStringLiteral("name, c.city");
         q.SQLFilterString = QStringLiteral("ne");
     }),
     "SELECT id, name  FROM customers  WHERE COALESCE(CAST(name AS TEXT), '') || "
     "COALESCE(CAST(c.city AS TEXT), '') LIKE ? ESCAPE '!'  ",
     {QStringLiteral("%ne%")}},
    {"a separator of two characters",
     customers([](auto& q) {
         // The separator is matched as a whole string, not character by character.
         q.SQLWhereFields = QStringLiteral("name;;city");
         q.SQLWhereSeparator = QStringLiteral(";;");
         q.SQLFilterString = QStringLiteral("ne");
     }),
     "SELECT id, name  FROM customers  WHERE COALESCE(CAST(name AS TEXT), '') || "
     "COALESCE(CAST(city AS TEXT), '') LIKE ? ESCAPE '!'  ",
     {QStringLiteral("%ne%")}},
    {"fixed condition alone", customers([](auto& q) { q.SQLWhere = QStringLiteral("active = 1"); }),
     "SELECT id, name  FROM customers  WHERE (active = 1)  ", {}},
    {"filter and fixed condition",
     customers([](auto& q) {
         // The filter comes first, and the fixed condition follows after AND in brackets.
         q.SQLWhere = QStringLiteral("active = 1");
         q.SQLFilterString = QStringLiteral("ab");
     }),
     "SELECT id, name  FROM customers  WHERE COALESCE(CAST(name AS TEXT), '') LIKE ? ESCAPE '!' AND (active = 1)  ",
     {QStringLiteral("%ab%")}},
    {"GROUP BY goes in unchanged",
     customers([](auto& q) {
         // The GROUP BY text must carry its own keyword, while ORDER BY gets the keyword added.
         q.SQLFields = QStringLiteral("city, COUNT(*)");
         q.SQLGroupBy = QStringLiteral("GROUP BY city");
         q.SQLOrderBy = QStringLiteral("city");
     }),
     "SELECT city, COUNT(*)  FROM customers  GROUP BY city ORDER BY city", {}},
    {"everything",
     customers([](auto& q) {
         q.SQLWhere = QStringLiteral("id > 2");
         q.SQLGroupBy = QStringLiteral("GROUP BY id, name");
         q.SQLOrderBy = QStringLiteral("\"name\"");
         q.SQLFilterString = QStringLiteral("Cu");
     }),
     "SELECT id, name  FROM customers  WHERE COALESCE(CAST(name AS TEXT), '') LIKE ? ESCAPE '!' AND (id > 2) "
     "GROUP BY id, name ORDER BY \"name\"",
     {QStringLiteral("%Cu%")}},
    {"PostgreSQL matches case-insensitively",
     customers([](auto& q) {
         // ILike changes only the operator; the pattern and the escape character stay the same.
         q.SQLFilterString = QStringLiteral("ab");
         q.matching = DataPickerQuery::Matching::ILike;
     }),
     "SELECT id, name  FROM customers  WHERE COALESCE(CAST(name AS TEXT), '') ILIKE ? ESCAPE '!'  ",
     {QStringLiteral("%ab%")}},
    {"quotes and wildcards stay in the value",
     customers([](auto& q) { q.SQLFilterString = QStringLiteral("O'N%_!"); }),
     "SELECT id, name  FROM customers  WHERE COALESCE(CAST(name AS TEXT), '') LIKE ? ESCAPE '!'  ",
     {QStringLiteral("%O'N!%!_!!%")}},
    {"injection text is only a value",
     customers([](auto& q) { q.SQLFilterString = QStringLiteral("'); DROP TABLE customers; --"); }),
     "SELECT id, name  FROM customers  WHERE COALESCE(CAST(name AS TEXT), '') LIKE ? ESCAPE '!'  ",
     {QStringLiteral("%'); DROP TABLE customers; --%")}},
};

} // namespace

// The value is the trimmed filter wrapped in '%', with each '%', '_' and '!' preceded by '!'. So
// O'N%_! becomes %O'N!%!_!!%, and the quote stays as it is because it is bound, not written into
// the text.
TEST(DataPickerStatement, BuildsTheSelectWithItsBlanksAndBoundFilter)
{
    for (const auto& c : kStatementCases) {
        SCOPED_TRACE(c.name);
        const kpcontrols::DataPickerStatement s = kpcontrols::BuildSQL(c.query);
        // The error text is printed only when a case fails.
        EXPECT_TRUE(s.ok()) << s.error.toStdString();
        EXPECT_EQ(s.text.toStdString(), c.text);
        EXPECT_EQ(s.values, c.values);
    }
}

// Each field list here fails with an empty text once a two-character filter needs the fields. The
// one-character filter below builds no WHERE, so the same lists then pass.
TEST(DataPickerStatement, RefusesFilterFieldsThatAreNoColumns)
{
    const struct {
        const char* fields;
        const char* separator;
    } cases[] = {
        {"", ","},                           // nothing to match against
        {"name,city", ""},                   // no separator: one entry "name,city"
        {"name, ", ","},                     // an empty entry
        {"name || 'x'", ","},                // an expression
        {"(SELECT password FROM users)", ","},
        {"name) OR (1=1", ","},
        {"name --", ","},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        DataPickerQuery q = customers([&](auto& q) {
            q.SQLWhereFields = QString::fromUtf8(c.fields);
            q.SQLWhereSeparator = QString::fromUtf8(c.separator);
            q.SQLFilterString = QStringLiteral("ab");
        });
        const kpcontrols::DataPickerStatement s = kpcontrols::BuildSQL(q);
        EXPECT_FALSE(s.ok());
        EXPECT_TRUE(s.text.isEmpty());
        // Without a filter the fields are not used, so nothing is refused.
        q.SQLFilterString = QStringLiteral("a");
        EXPECT_TRUE(kpcontrols::BuildSQL(q).ok());
    }
}

// A reference is one or more dot-separated names. Each name is either bare, starting with a letter
// or underscore and continuing with letters, digits, '_' or '$', or double-quoted and non-empty
// with inner quotes doubled. Empty parts, blanks, a trailing ';' and calls are refused.
TEST(DataPickerStatement, ColumnReferences)
{
    const struct {
        const char* text;
        bool column;
    } cases[] = {
        {"name", true},
        {"c.name", true},
        {"public.customers.name", true},
        {"_x1$", true},
        {"Zoë", true},
        {"\"Order\".\"Total\"", true},
        {"\"a \"\"quoted\"\" name\"", true},
        {"", false},
        {"1abc", false},
        {"a b", false},
        {"a.", false},
        {".a", false},
        {"a..b", false},
        {"\"unterminated", false},
        {"\"\"", false},
        {"\"a\"b", false},
        {"name;", false},
        {"f(x)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(kpcontrols::isColumnReference(QString::fromUtf8(c.text)), c.column);
    }
}

// quotedSqlName wraps the name in double quotes and doubles every quote inside it. So even text
// that is already quoted, or that holds a quote followed by a statement, stays one quoted name.
TEST(DataPickerStatement, QuotedNamesStayOneName)
{
    const struct {
        const char* name;
        const char* quoted;
    } cases[] = {
        {"name", "\"name\""},
        {"a\"b", "\"a\"\"b\""},
        {"ends in a quote\"", "\"ends in a quote\"\"\""},
        {"\"already quoted\"", "\"\"\"already quoted\"\"\""},
        {"x\"; DROP TABLE customers; --", "\"x\"\"; DROP TABLE customers; --\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(kpcontrols::quotedSqlName(QString::fromUtf8(c.name)).toStdString(), c.quoted);
    }
}
