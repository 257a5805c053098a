#pragma once

#include <QString>
#include <QVariantList>

namespace kpcontrols {

// The SQL properties of a look-up field from which its SELECT is made.
struct DataPickerQuery {
    // PostgreSQL's LIKE is case-sensitive; ILIKE matches as SQLite's LIKE.
    enum class Matching { Like, ILike };

    QString SQLFields;
    QString SQLTable;
    QString SQLWhere;
    QString SQLWhereFields;
    QString SQLGroupBy;
    QString SQLOrderBy;
    QString SQLWhereSeparator;
    QString SQLFilterString;
    Matching matching = Matching::Like;
};

// A statement ready to run: its text, the values bound to its "?" in
// order, and why it cannot be made when `error` is not empty.
struct DataPickerStatement {
    QString text;
    QVariantList values;
    QString error;

    bool ok() const { return error.isEmpty(); }
};

// The whole SELECT, its parts in the field's fixed order with their blanks.
// The host's SQL texts go in unchanged; the user's filter text only ever as
// a bound value, without NUL characters.
DataPickerStatement BuildSQL(const DataPickerQuery& query);

// The condition after WHERE, trimmed; "" when there is none. The filter's
// pattern is appended to `values`; `error` is set when a where-field is not
// a column reference.
QString BuildWhereClause(const DataPickerQuery& query, QVariantList& values, QString& error);

// "ORDER BY " and the sort list, or "" without one.
QString BuildOrderByClause(const DataPickerQuery& query);

// A column as a statement may name it: an identifier, or a quoted name, or
// several of either joined by dots ("c.name", "\"Order\".\"Total\"").
bool isColumnReference(const QString& text);

// The name as a quoted identifier, inner quotes doubled: whatever the name
// holds, it stays one name.
QString quotedSqlName(const QString& name);

// The LIKE pattern that finds the text anywhere, with "!" as the escape
// character for "!", "%" and "_" in it.
QString containsPattern(const QString& text);

} // namespace kpcontrols
