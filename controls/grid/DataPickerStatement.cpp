#include "controls/grid/DataPickerStatement.h"

#include <QStringList>

namespace kpcontrols {

namespace {

// The runtime trims blanks only, not tabs or line ends.
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Reads one identifier or quoted name from `at`; false when none starts
// there.
bool readNamePart(const QString& text, qsizetype& at)
{
    if (at >= text.size())
        return false;
    if (text.at(at) == u'"') {
        for (qsizetype i = at + 1; i < text.size(); ++i) {
            if (text.at(i) != u'"')
                continue;
            if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                ++i;
                continue;
            }
            if (i == at + 1)
                return false; // "" names nothing
            at = i + 1;
            return true;
        }
        return false;
    }
    if (!isIdentifierStart(text.at(at)))
        return false;
    ++at;
    while (at < text.size() && isIdentifierPart(text.at(at)))
        ++at;
    return true;
}

// The where-fields as single entries: split at every separator, or one
// entry when the separator is empty.
QStringList whereFieldEntries(const DataPickerQuery& query)
{
    if (query.SQLWhereSeparator.isEmpty())
        return {query.SQLWhereFields};
    return query.SQLWhereFields.split(query.SQLWhereSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

// The fields joined into one text to match, a Null field counting as ""
// so that it hides no record; "" with `error` set for an entry that is not
// a column.
QString joinedWhereFields(const DataPickerQuery& query, QString& error)
{
    QStringList joined;
    for (const QString& entry : whereFieldEntries(query)) {
        const QString column = trimBlanks(entry);
        if (!isColumnReference(column)) {
            error = QStringLiteral("The filter field \"%1\" is not a column.").arg(column);
            return {};
        }
        joined << QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(column);
    }
    return joined.join(QStringLiteral(" || "));
}

} // namespace

bool isColumnReference(const QString& text)
{
    qsizetype at = 0;
    if (!readNamePart(text, at))
        return false;
    while (at < text.size()) {
        if (text.at(at) != u'.')
            return false;
        ++at;
        if (!readNamePart(text, at))
            return false;
    }
    return true;
}

QString quotedSqlName(const QString& name)
{
    QString inner = name;
    inner.replace(u'"', QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

QString containsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    for (const QChar c : text) {
        if (c == u'!' || c == u'%' || c == u'_')
            escaped += u'!';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

QString BuildWhereClause(const DataPickerQuery& query, QVariantList& values, QString& error)
{
    QString condition;
    // A NUL cannot be typed, but a host's text or a paste may hold one: SQLite
    // would end the pattern there and PostgreSQL's driver refuses it. Dropped
    // before anything is counted, the text finds what it finds without them.
    QString typed = query.SQLFilterString;
    typed.remove(QChar(u'\0'));
    // One character narrows too little to be worth a query.
    const QString filter = trimBlanks(typed);
    if (filter.size() >= 2) {
        const QString fields = joinedWhereFields(query, error);
        if (!error.isEmpty())
            return {};
        const QString op = query.matching == DataPickerQuery::Matching::ILike ? QStringLiteral(" ILIKE ")
                                                                               : QStringLiteral(" LIKE ");
        condition = fields + op + QStringLiteral("? ESCAPE '!'");
        values << containsPattern(filter);
    }
    if (!trimBlanks(query.SQLWhere).isEmpty()) {
        if (!trimBlanks(condition).isEmpty())
            condition += QStringLiteral(" AND ");
        condition += u'(' + query.SQLWhere + u')';
    }
    return trimBlanks(condition);
}

QString BuildOrderByClause(const DataPickerQuery& query)
{
    if (trimBlanks(query.SQLOrderBy).isEmpty())
        return {};
    return QStringLiteral("ORDER BY ") + query.SQLOrderBy;
}

DataPickerStatement BuildSQL(const DataPickerQuery& query)
{
    DataPickerStatement statement;
    const QString condition = BuildWhereClause(query, statement.values, statement.error);
    if (!statement.ok())
        return statement;
    QString text = QStringLiteral("SELECT ") + query.SQLFields + u' ' + QStringLiteral(" FROM ") + query.SQLTable + u' ';
    if (trimBlanks(condition).size() > 1)
        text += QStringLiteral(" WHERE ") + condition;
    text += u' ' + query.SQLGroupBy + u' ';
    text += BuildOrderByClause(query);
    statement.text = text;
    return statement;
}

} // namespace kpcontrols
