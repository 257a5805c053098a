#include "platform/controls/RecordCursor.h"

#include "platform/controls/DatabaseConnection.h"
#include "platform/controls/StatementText.h"
#include "platform/core/RuntimeError.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTime>
#include <sqlite3.h>

#include <limits>

namespace platform {

namespace {

// The SQLite statement behind a query, or null for another database.
sqlite3_stmt* sqliteStatement(const QSqlQuery& query)
{
    const QVariant handle = query.result()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt* const*>(handle.constData());
}

// SQLite reports the type a column's table declares only through its own
// statement handle; an expression column declares none.
QString sqliteDeclaredType(sqlite3_stmt* statement, int column)
{
    const char* declared = statement ? sqlite3_column_decltype(statement, column) : nullptr;
    return declared ? QString::fromUtf8(declared) : QString();
}

// The result's own name of a column: Qt's SQLite driver drops every double
// quote from it, and a name that lost its quotes may name another column.
QString sqliteColumnName(sqlite3_stmt* statement, int column, const QString& driverName)
{
    const char* name = statement ? sqlite3_column_name(statement, column) : nullptr;
    return name ? QString::fromUtf8(name) : driverName;
}

void appendSqliteValue(sqlite3_value* value, RecordCursorValues& values)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: values.appendNull(); break;
    case SQLITE_INTEGER: values.appendInteger(sqlite3_value_int64(value)); break;
    case SQLITE_FLOAT: values.appendReal(sqlite3_value_double(value)); break;
    case SQLITE_BLOB: {
        const void* data = sqlite3_value_blob(value);
        values.appendBinary(data, sqlite3_value_bytes(value));
        break;
    }
    default: {
        // Bytes are asked for after the text, so that they count its UTF-8.
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
        values.appendText(text, sqlite3_value_bytes(value));
        break;
    }
    }
}

// Holds a connection's own lock: a value taken from a statement's record may
// be read only under it.
class SqliteConnectionLock {
public:
    explicit SqliteConnectionLock(sqlite3_stmt* statement) : m_mutex(sqlite3_db_mutex(sqlite3_db_handle(statement)))
    {
        sqlite3_mutex_enter(m_mutex);
    }
    ~SqliteConnectionLock() { sqlite3_mutex_leave(m_mutex); }
    SqliteConnectionLock(const SqliteConnectionLock&) = delete;
    SqliteConnectionLock& operator=(const SqliteConnectionLock&) = delete;

private:
    sqlite3_mutex* m_mutex;
};

// Reads the records straight from the statement, with no QVariant per
// value: most of a large load went into the driver's copies. Each value is
// taken once from the record (each column call takes the connection's lock
// again). The driver's exec() has taken the first step already and the
// handle stands on the first record. False with `error` set when the
// database fails on a later record.
bool readSqliteRecords(sqlite3_stmt* statement, int fieldCount, RecordCursorValues& values, int& recordCount,
                       QString& error)
{
    const SqliteConnectionLock lock(statement);
    int step = SQLITE_ROW;
    while (step == SQLITE_ROW) {
        for (int i = 0; i < fieldCount; ++i)
            appendSqliteValue(sqlite3_column_value(statement, i), values);
        ++recordCount;
        step = sqlite3_step(statement);
    }
    if (step == SQLITE_DONE)
        return true;
    error = QString::fromUtf8(sqlite3_errmsg(sqlite3_db_handle(statement)));
    return false;
}

bool readDriverRecords(QSqlQuery& query, int fieldCount, RecordCursorValues& values, int& recordCount,
                       QString& error)
{
    while (query.next()) {
        for (int i = 0; i < fieldCount; ++i)
            values.appendVariant(query.value(i));
        ++recordCount;
    }
    if (!query.lastError().isValid())
        return true;
    error = query.lastError().text();
    return false;
}

// A column without a declared type takes its type from the storage class
// of its first value that is not Null.
FieldType typeFromStoredValues(const RecordCursorValues& values, int fieldCount, int column)
{
    for (qsizetype at = column; at < values.size(); at += fieldCount) {
        switch (values.kind(at)) {
        case RecordCursorValues::Kind::Null: continue;
        case RecordCursorValues::Kind::Integer: return FieldType::BigInt;
        case RecordCursorValues::Kind::Real: return FieldType::Double;
        case RecordCursorValues::Kind::Binary: return FieldType::Binary;
        case RecordCursorValues::Kind::Text: return FieldType::Text;
        case RecordCursorValues::Kind::Variant:
            switch (values.at(at).typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong: return FieldType::BigInt;
            case QMetaType::Double: return FieldType::Double;
            case QMetaType::QByteArray: return FieldType::Binary;
            default: return FieldType::Text;
            }
        }
    }
    return FieldType::Text;
}

QDateTime timeStampFromText(QString text)
{
    // SQLite's own date functions write a blank between day and time.
    if (text.size() > 10 && text[10] == u' ')
        text[10] = u'T';
    return QDateTime::fromString(text, Qt::ISODate);
}

// SQLite keeps dates, times and truth values as texts and numbers; PostgreSQL
// hands them over typed. Both arrive here typed alike, so callers see the
// same values whatever the database. A value that does not read as its
// column's type is kept as stored.
QVariant valueOfType(const QVariant& stored, FieldType type)
{
    if (stored.isNull())
        return QVariant();
    bool ok = false;
    switch (type) {
    case FieldType::Boolean:
        if (stored.typeId() == QMetaType::Bool)
            return stored;
        if (const qlonglong n = stored.toLongLong(&ok); ok)
            return QVariant(n != 0);
        return stored;
    case FieldType::SmallInt:
    case FieldType::Integer:
        // SQLite keeps 64 bits in any integer column: such a value is kept
        // whole rather than cut to 32 bits.
        if (const qlonglong n = stored.toLongLong(&ok);
            ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return QVariant(int(n));
        return stored;
    case FieldType::BigInt:
        if (const qlonglong n = stored.toLongLong(&ok); ok)
            return QVariant(n);
        return stored;
    case FieldType::Single:
    case FieldType::Double:
    case FieldType::Numeric:
    case FieldType::Decimal:
        if (const double n = stored.toDouble(&ok); ok)
            return QVariant(n);
        return stored;
    case FieldType::DatabaseDate:
        if (const QDate d = stored.typeId() == QMetaType::QDate ? stored.toDate()
                                                                 : QDate::fromString(stored.toString(), Qt::ISODate);
            d.isValid())
            return QVariant(d);
        return stored;
    case FieldType::DatabaseTime:
        if (const QTime t = stored.typeId() == QMetaType::QTime ? stored.toTime()
                                                                 : QTime::fromString(stored.toString(), Qt::ISODate);
            t.isValid())
            return QVariant(t);
        return stored;
    case FieldType::DatabaseTimeStamp:
        if (const QDateTime t = stored.typeId() == QMetaType::QDateTime ? stored.toDateTime()
                                                                         : timeStampFromText(stored.toString());
            t.isValid())
            return QVariant(t);
        return stored;
    default:
        return stored;
    }
}

} // namespace

bool RecordCursor::open(const DatabaseConnection& connection, const QString& statement,
                        const QVariantList& boundValues)
{
    close();
    m_connection = &connection;
    m_statement = statement;
    m_boundValues = boundValues;
    return execute();
}

void RecordCursor::close()
{
    m_open = false;
    m_fields.clear();
    m_values.clear();
    m_recordCount = 0;
    m_position = 0;
}

bool RecordCursor::requery()
{
    if (!m_open)
        return fail(QStringLiteral("The cursor is closed."));
    return execute();
}

bool RecordCursor::execute()
{
    close();
    m_lastError.clear();
    if (!m_connection || !m_connection->isOpen())
        return fail(QStringLiteral("The connection is not open."));
    if (holdsSecondStatement(m_statement))
        return fail(QStringLiteral("The statement holds more than one statement."));

    const QSqlDatabase db = m_connection->database();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    if (!query.prepare(m_statement))
        return fail(query.lastError().text());
    for (const QVariant& v : m_boundValues)
        query.addBindValue(v);
    if (!query.exec())
        return fail(query.lastError().text());
    if (!query.isSelect())
        return fail(QStringLiteral("The statement returns no records."));

    const QSqlRecord layout = query.record();
    sqlite3_stmt* const sqlite = sqliteStatement(query);
    QVector<FieldType> declared(layout.count(), FieldType::Empty);
    for (int i = 0; i < layout.count(); ++i) {
        m_fields.append({sqlite ? sqliteColumnName(sqlite, i, layout.fieldName(i)) : layout.fieldName(i),
                         FieldType::Empty});
        declared[i] = sqlite ? fieldTypeFromDeclaredType(sqliteDeclaredType(sqlite, i))
                             : fieldTypeFromPostgresTypeId(layout.field(i).typeID());
    }
    // One store for all values as the database keeps them: a large result
    // costs no allocation per record, and a value is typed only when it is
    // read. A SQLite statement that stands on no record after exec() has an
    // empty result (the driver has reset it), which the driver reports alike.
    const int fieldCount = layout.count();
    QString error;
    const bool read = sqlite && sqlite3_data_count(sqlite) > 0
                          ? readSqliteRecords(sqlite, fieldCount, m_values, m_recordCount, error)
                          : readDriverRecords(query, fieldCount, m_values, m_recordCount, error);
    if (!read) {
        close();
        return fail(error);
    }

    for (int i = 0; i < m_fields.size(); ++i)
        m_fields[i].type = declared[i] == FieldType::Empty ? typeFromStoredValues(m_values, fieldCount, i) : declared[i];
    m_open = true;
    m_position = m_recordCount == 0 ? 0 : 1;
    return true;
}

bool RecordCursor::fail(const QString& message)
{
    m_lastError = message;
    return false;
}

bool RecordCursor::bof() const
{
    return m_open && (m_recordCount == 0 || m_position == 0);
}

bool RecordCursor::eof() const
{
    return m_open && (m_recordCount == 0 || m_position == m_recordCount + 1);
}

int RecordCursor::absolutePosition() const
{
    if (!m_open)
        return kNoPosition;
    if (bof())
        return kBeforeFirst;
    if (eof())
        return kAfterLast;
    return m_position;
}

int RecordCursor::recordCount() const
{
    return m_open ? m_recordCount : -1;
}

bool RecordCursor::moveTo(int position)
{
    m_position = std::clamp(position, 0, m_recordCount + 1);
    return true;
}

bool RecordCursor::moveFirst()
{
    if (!m_open || m_recordCount == 0)
        return fail(QStringLiteral("There is no record to move to."));
    return moveTo(1);
}

bool RecordCursor::moveLast()
{
    if (!m_open || m_recordCount == 0)
        return fail(QStringLiteral("There is no record to move to."));
    return moveTo(m_recordCount);
}

bool RecordCursor::moveNext()
{
    return move(1);
}

bool RecordCursor::movePrevious()
{
    return move(-1);
}

bool RecordCursor::move(int records)
{
    if (!m_open)
        return fail(QStringLiteral("The cursor is closed."));
    if ((records > 0 && eof()) || (records < 0 && bof()))
        return fail(QStringLiteral("The cursor is already past the end of the records."));
    // Computed wide: a far move must stop on BOF or EOF, not wrap round.
    const qint64 target = qint64(m_position) + records;
    return moveTo(int(std::clamp<qint64>(target, 0, m_recordCount + 1)));
}

int RecordCursor::fieldCount() const
{
    return int(m_fields.size());
}

QString RecordCursor::fieldName(int index) const
{
    return index >= 0 && index < m_fields.size() ? m_fields[index].name : QString();
}

int RecordCursor::fieldIndex(const QString& name) const
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int RecordCursor::checkedFieldIndex(int index) const
{
    if (!m_open || index < 0 || index >= m_fields.size())
        throw RuntimeError(RuntimeError::SubscriptOutOfRange);
    return index;
}

FieldType RecordCursor::fieldType(int index) const
{
    return m_fields[checkedFieldIndex(index)].type;
}

QVariant RecordCursor::value(int index) const
{
    const int field = checkedFieldIndex(index);
    if (bof() || eof())
        throw RuntimeError(RuntimeError::InvalidProcedureCall, QStringLiteral("No record is current."));
    ++m_valuesRead;
    return valueOfType(m_values.at(qsizetype(m_position - 1) * m_fields.size() + field), m_fields[field].type);
}

QVariant RecordCursor::value(const QString& name) const
{
    return value(fieldIndex(name));
}

} // namespace platform
