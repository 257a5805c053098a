/*
 * Exercises RecordCursor over a sample customers table: moving between records and past both ends,
 * counting, requerying, field names, types and Null values, binding texts as values, refusing
 * second statements, and the closed state. SetUp gives each test a fresh sample database and
 * connection. Most tests open m_cursor through openCursor, while idsWhere reads ids with a cursor
 * of its own, which leaves m_cursor's position alone. A final SQLite-only test checks how values
 * read when their declared column type cannot hold them.
 */
#include "platform/controls/DatabaseConnection.h"
#include "platform/controls/RecordCursor.h"
#include "platform/core/RuntimeError.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/SampleDatabase.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTime>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

using platform::FieldType;
using platform::RecordCursor;

namespace {

using testsupport::SampleEngine;

// Every test runs against the sample table, once in a SQLite file and once
// on a private PostgreSQL server.
class RecordCursorTest : public ::testing::TestWithParam<SampleEngine> {
protected:
    void SetUp() override
    {
        m_database = std::make_unique<testsupport::SampleDatabase>(GetParam());
        m_database->open(m_connection);
    }

    // Opens the cursor or fails the test with the database's message.
    void openCursor(const QString& statement, const QVariantList& values = {})
    {
        // An ASSERT failure inside a void helper ends only the helper; gtest still runs the rest
        // of the calling test.
        ASSERT_TRUE(m_cursor.open(m_connection, statement, values)) << m_cursor.lastError().toStdString();
    }

    // The ids of all records, read through a cursor of its own.
    std::vector<int> idsWhere(const QString& condition, const QVariantList& values)
    {
        RecordCursor cursor;
        EXPECT_TRUE(cursor.open(m_connection, "SELECT id FROM customers WHERE " + condition + " ORDER BY id", values))
            << cursor.lastError().toStdString();
        std::vector<int> ids;
        // Checking the state first makes a failed open yield an empty list instead of reading a
        // closed cursor.
        for (; cursor.state() == RecordCursor::Open && !cursor.eof(); cursor.moveNext())
            ids.push_back(cursor.value("id").toInt());
        return ids;
    }

    // "1 = 1" matches every record; tests compare this count afterwards to show that no statement
    // changed the table.
    int customerCount() { return int(idsWhere("1 = 1", {}).size()); }

    std::unique_ptr<testsupport::SampleDatabase> m_database;
    platform::DatabaseConnection m_connection;
    RecordCursor m_cursor;
};

enum class Step { First, Last, Next, Previous, Forward3, Back4, Forward10, Back10, Stay, ForwardMax, BackMax };

bool apply(RecordCursor& cursor, Step step)
{
    switch (step) {
    case Step::First: return cursor.moveFirst();
    case Step::Last: return cursor.moveLast();
    case Step::Next: return cursor.moveNext();
    case Step::Previous: return cursor.movePrevious();
    case Step::Forward3: return cursor.move(3);
    case Step::Back4: return cursor.move(-4);
    case Step::Forward10: return cursor.move(10);
    case Step::Back10: return cursor.move(-10);
    case Step::Stay: return cursor.move(0);
    case Step::ForwardMax: return cursor.move(INT_MAX);
    case Step::BackMax: return cursor.move(INT_MIN);
    }
    return false;
}

constexpr int kBof = RecordCursor::kBeforeFirst;
constexpr int kEof = RecordCursor::kAfterLast;

// Each case opens on ids up to 5, applies its steps in order, and keeps only the result of the
// last step. Positions count from 1 and, with ORDER BY id, equal the id of the record they reach.
struct MoveCase {
    const char* name;
    std::vector<Step> steps;
    bool lastStepSucceeds;
    int position;
};

// A move that lands past an end stops on BOF or EOF and still succeeds; for example, move(10) from
// record 1 would reach 11 of 5 records. The failing cases are Previous from BOF and Next from EOF.
// 1 + INT_MAX lies outside an int's range, yet that move must still stop on EOF, and INT_MIN from
// record 5 must stop on BOF.
const MoveCase kMoveCases[] = {
    {"just opened", {}, true, 1},
    {"previous from the first", {Step::Previous}, true, kBof},
    {"previous from BOF", {Step::Previous, Step::Previous}, false, kBof},
    {"next from BOF", {Step::Previous, Step::Next}, true, 1},
    {"last", {Step::Last}, true, 5},
    {"next from the last", {Step::Last, Step::Next}, true, kEof},
    {"next from EOF", {Step::Last, Step::Next, Step::Next}, false, kEof},
    {"previous from EOF", {Step::Last, Step::Next, Step::Previous}, true, 5},
    {"first from EOF", {Step::Last, Step::Next, Step::First}, true, 1},
    {"three forward", {Step::Forward3}, true, 4},
    {"four back from the last", {Step::Last, Step::Back4}, true, 1},
    {"far forward stops on EOF", {Step::Forward10}, true, kEof},
    {"far back stops on BOF", {Step::Last, Step::Back10}, true, kBof},
    {"no move", {Step::Next, Step::Stay}, true, 2},
    {"largest move forward", {Step::ForwardMax}, true, kEof},
    {"largest move back", {Step::Last, Step::BackMax}, true, kBof},
};

TEST_P(RecordCursorTest, MovesStopAtBothEnds)
{
    for (const auto& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        // The cursor is reopened for each case, so every case starts on record 1.
        openCursor("SELECT id, name FROM customers WHERE id <= ? ORDER BY id", {5});
        bool ok = true;
        for (Step step : c.steps)
            ok = apply(m_cursor, step);
        EXPECT_EQ(ok, c.lastStepSucceeds);
        EXPECT_EQ(m_cursor.absolutePosition(), c.position);
        EXPECT_EQ(m_cursor.bof(), c.position == kBof);
        EXPECT_EQ(m_cursor.eof(), c.position == kEof);
        // Off a record, reading a field raises an error instead of giving a value.
        if (c.position > 0)
            EXPECT_EQ(m_cursor.value("id").toInt(), c.position);
        else
            EXPECT_THROW(m_cursor.value("id"), platform::RuntimeError);
    }
}

TEST_P(RecordCursorTest, EmptyResultIsBothBofAndEof)
{
    // No id is below 0, so the result is empty, yet the cursor is Open and still describes its two
    // fields.
    openCursor("SELECT id, name FROM customers WHERE id < ?", {0});
    EXPECT_EQ(m_cursor.state(), RecordCursor::Open);
    EXPECT_TRUE(m_cursor.bof());
    EXPECT_TRUE(m_cursor.eof());
    EXPECT_EQ(m_cursor.recordCount(), 0);
    EXPECT_EQ(m_cursor.fieldCount(), 2);
    EXPECT_EQ(m_cursor.fieldType(1), FieldType::Text);
    for (Step step : {Step::First, Step::Last, Step::Next, Step::Previous}) {
        SCOPED_TRACE(int(step));
        EXPECT_FALSE(apply(m_cursor, step));
        EXPECT_TRUE(m_cursor.bof() && m_cursor.eof());
    }
    EXPECT_THROW(m_cursor.value("id"), platform::RuntimeError);
    // Running the empty query again succeeds and leaves the cursor on both ends.
    ASSERT_TRUE(m_cursor.requery());
    EXPECT_TRUE(m_cursor.bof() && m_cursor.eof());
}

struct CountCase {
    int upTo;
    int count;
};

// The last case asks for more ids than the table holds, so the count stops at 40.
const CountCase kCountCases[] = {{0, 0}, {1, 1}, {17, 17}, {40, 40}, {1000, 40}};

TEST_P(RecordCursorTest, CountsRecordsAndRequeryStartsAgain)
{
    for (const auto& c : kCountCases) {
        SCOPED_TRACE(c.upTo);
        // Sorted by id descending, the first record's id equals the count (17 for ids up to 17),
        // and the last record's id is 1.
        openCursor("SELECT id FROM customers WHERE id <= ? ORDER BY id DESC", {c.upTo});
        EXPECT_EQ(m_cursor.recordCount(), c.count);
        if (c.count == 0)
            continue;
        EXPECT_EQ(m_cursor.value("id").toInt(), c.count);
        ASSERT_TRUE(m_cursor.moveLast());
        EXPECT_EQ(m_cursor.absolutePosition(), c.count);
        EXPECT_EQ(m_cursor.value("id").toInt(), 1);
        ASSERT_TRUE(m_cursor.requery());
        // Requery goes back to the first record and counts the same records again.
        EXPECT_EQ(m_cursor.absolutePosition(), 1);
        EXPECT_EQ(m_cursor.recordCount(), c.count);
    }
}

TEST_P(RecordCursorTest, RequerySeesNewRecordsWithTheSameValues)
{
    openCursor("SELECT id FROM customers WHERE id > ?", {38});
    EXPECT_EQ(m_cursor.recordCount(), 2);
    QSqlQuery insert(m_connection.database());
    // The insert goes straight to the database, around the cursor.
    ASSERT_TRUE(insert.exec("INSERT INTO customers (id, name) VALUES (41, 'Late')"));
    EXPECT_EQ(m_cursor.recordCount(), 2); // a snapshot until it is run again
    ASSERT_TRUE(m_cursor.requery());
    // Requery runs the statement again with the same bound value 38, so record 41 now counts.
    EXPECT_EQ(m_cursor.recordCount(), 3);
}

struct FieldCase {
    const char* name;
    FieldType type;
    // These are the values customer 8 holds. The test compares types as well as values, so the int
    // given for id must not come back as the qlonglong expected for points.
    QVariant valueOfRecord8;
};

const FieldCase kFieldCases[] = {
    {"id", FieldType::Integer, 8},
    {"name", FieldType::Text, QStringLiteral("Customer 08")},
    {"city", FieldType::Text, QStringLiteral("Oslo")},
    {"visits", FieldType::SmallInt, 24},
    {"points", FieldType::BigInt, qlonglong(8000000000LL)},
    {"balance", FieldType::Double, 8.25},
    {"price", FieldType::Numeric, 12.0},
    {"active", FieldType::Boolean, true},
    {"joined", FieldType::DatabaseDate, QDate(2020, 1, 9)},
    {"opens", FieldType::DatabaseTime, QTime(8, 8)},
    {"seen", FieldType::DatabaseTimeStamp, QDateTime(QDate(2024, 5, 1), QTime(18, 0))},
    {"photo", FieldType::Binary, QByteArray("\x08\x00\xff", 3)},
};

TEST_P(RecordCursorTest, FieldsGiveTheirTypeValueOrNull)
{
    // Ordered by id, the all-Null customer comes before customer 8, which the moveFirst and
    // moveNext calls below rely on.
    openCursor("SELECT * FROM customers WHERE id IN (?, ?) ORDER BY id", {testsupport::kAllNullCustomerId, 8});
    ASSERT_EQ(m_cursor.recordCount(), 2);
    ASSERT_EQ(m_cursor.fieldCount(), int(std::size(kFieldCases)));
    for (const auto& c : kFieldCases) {
        SCOPED_TRACE(c.name);
        const int index = m_cursor.fieldIndex(c.name);
        ASSERT_GE(index, 0);
        EXPECT_EQ(m_cursor.fieldName(index), c.name);
        EXPECT_EQ(m_cursor.fieldType(index), c.type);
        ASSERT_TRUE(m_cursor.moveFirst());
        // In the all-Null record only id and name are set; every other field must read as Null.
        const bool alwaysSet = QByteArray(c.name) == "id" || QByteArray(c.name) == "name";
        EXPECT_EQ(m_cursor.isNull(c.name), !alwaysSet);
        ASSERT_TRUE(m_cursor.moveNext());
        EXPECT_FALSE(m_cursor.isNull(c.name));
        const QVariant value = m_cursor.value(c.name);
        EXPECT_EQ(value.typeId(), c.valueOfRecord8.typeId()) << value.typeName();
        EXPECT_EQ(value, c.valueOfRecord8) << value.toString().toStdString();
    }
}

TEST_P(RecordCursorTest, ExpressionsTakeTheTypeOfTheirValues)
{
    // COUNT(*) has no declared column, and both engines must report its type as BigInt.
    openCursor("SELECT COUNT(*) AS n, MAX(name) AS last_name FROM customers WHERE city = ?", {QStringLiteral("Köln")});
    EXPECT_EQ(m_cursor.fieldType(0), FieldType::BigInt);
    EXPECT_EQ(m_cursor.value("n").toInt(), 8);
    EXPECT_EQ(m_cursor.fieldType(1), FieldType::Text);
    // Field names are matched regardless of case, so last_name is found as LAST_NAME.
    EXPECT_EQ(m_cursor.value("LAST_NAME").toString(), QStringLiteral("Zoë Ångström"));
}

TEST_P(RecordCursorTest, FieldsKeepTheNamesTheResultGivesThem)
{
    // Inside a quoted alias a doubled quote stands for one quote, so the first field is named say
    // "hi".
    openCursor("SELECT id AS \"say \"\"hi\"\"\", name AS \"Customer Name\", city FROM customers WHERE id = ?",
               {1});
    EXPECT_EQ(m_cursor.fieldName(0), QStringLiteral("say \"hi\""));
    EXPECT_EQ(m_cursor.fieldName(1), QStringLiteral("Customer Name"));
    EXPECT_EQ(m_cursor.fieldName(2), QStringLiteral("city"));
    EXPECT_EQ(m_cursor.fieldIndex(QStringLiteral("SAY \"HI\"")), 0);
}

struct BoundTextCase {
    const char* condition;
    const char* value;
    std::vector<int> ids;
};

// Each text is bound as a value, so the ones shaped like SQL only compare against names and match
// none. With ESCAPE '!', "%!%!_%" matches names holding "%_", and "%!!%" matches names holding
// "!".
const BoundTextCase kBoundTextCases[] = {
    {"name = ?", "O'Neil", {1}},
    {"name = ?", "50%_off", {2}},
    {"name = ?", "a!b", {3}},
    {"name = ?", "東京 Store", {6}},
    {"name = ?", "' OR '1'='1", {}},
    {"name = ?", "'); DROP TABLE customers; --", {}},
    {"name LIKE ?", "%'%", {1}},
    // "%" and "_" are wildcards unless escaped; here escaped with "!".
    {"name LIKE ? ESCAPE '!'", "%!%!_%", {2}},
    {"name LIKE ? ESCAPE '!'", "%!!%", {3}},
    {"city = ?", "Köln", {4, 9, 14, 19, 24, 29, 34, 39}},
};

TEST_P(RecordCursorTest, BoundTextsAreValuesNeverSql)
{
    for (const auto& c : kBoundTextCases) {
        SCOPED_TRACE(std::string(c.condition) + " " + c.value);
        EXPECT_EQ(idsWhere(c.condition, {QString::fromUtf8(c.value)}), c.ids);
    }
    // The table still holds every customer, so no bound text ran as a statement.
    EXPECT_EQ(customerCount(), testsupport::kSampleCustomerCount);
}

struct StatementCase {
    const char* statement;
    bool opens;
};

// A semicolon ends the statement only outside literals, quoted names and comments. Text after such
// a semicolon makes open fail, while a lone trailing semicolon is accepted. A statement naming an
// unknown table also fails.
const StatementCase kStatementCases[] = {
    {"SELECT id FROM customers; DROP TABLE customers", false},
    {"SELECT id FROM customers;DELETE FROM customers;", false},
    {"SELECT id FROM customers WHERE name = 'x'; DROP TABLE customers; --'", false},
    {"SELECT id FROM customers;", true},
    {"SELECT id FROM customers WHERE name <> ';DROP TABLE customers'", true},
    {"SELECT id AS \"a;b\" FROM customers", true},
    {"SELECT id FROM customers /* ; DROP TABLE customers */", true},
    {"SELECT id FROM nowhere", false},
};

TEST_P(RecordCursorTest, RefusesSecondStatementsAndRejectedOnes)
{
    for (const auto& c : kStatementCases) {
        SCOPED_TRACE(c.statement);
        RecordCursor cursor;
        const bool opened = cursor.open(m_connection, QString::fromUtf8(c.statement));
        EXPECT_EQ(opened, c.opens);
        EXPECT_EQ(cursor.state(), c.opens ? RecordCursor::Open : RecordCursor::Closed);
        EXPECT_EQ(cursor.lastError().isEmpty(), c.opens);
        // This is checked after every case, which shows that a refused statement ran neither of
        // its parts.
        EXPECT_EQ(customerCount(), testsupport::kSampleCustomerCount);
    }
}

TEST_P(RecordCursorTest, ClosedCursorAndUnknownFields)
{
    openCursor("SELECT id, name FROM customers WHERE id = ?", {1});
    // Unknown names give -1 and out-of-range indices give an empty name, but reading a value or a
    // type through them raises an error.
    EXPECT_EQ(m_cursor.fieldIndex("nowhere"), -1);
    EXPECT_EQ(m_cursor.fieldName(2), QString());
    EXPECT_THROW(m_cursor.value("nowhere"), platform::RuntimeError);
    EXPECT_THROW(m_cursor.fieldType(-1), platform::RuntimeError);

    m_cursor.close();
    EXPECT_EQ(m_cursor.state(), RecordCursor::Closed);
    // A closed cursor reports -1 records and kNoPosition, not a count or a record.
    EXPECT_EQ(m_cursor.recordCount(), -1);
    EXPECT_EQ(m_cursor.absolutePosition(), RecordCursor::kNoPosition);
    EXPECT_FALSE(m_cursor.moveFirst());
    EXPECT_FALSE(m_cursor.requery());
    EXPECT_THROW(m_cursor.value("id"), platform::RuntimeError);

    // With its connection closed, a new cursor cannot open.
    m_connection.close();
    RecordCursor cursor;
    EXPECT_FALSE(cursor.open(m_connection, "SELECT id FROM customers"));
    EXPECT_EQ(cursor.state(), RecordCursor::Closed);
}

TEST_P(RecordCursorTest, FailureWhileReadingRecordsFailsTheOpen)
{
    // Record 3 overflows only once the database reaches it.
    RecordCursor cursor;
    // -9223372036854775807 - 1 is the smallest 64-bit integer, and its absolute value does not fit
    // in 64 bits, so evaluating record 3 fails. The failure of open itself shows that open reads
    // the records before it returns, and a failed open leaves no record count.
    EXPECT_FALSE(cursor.open(m_connection, "SELECT id, CASE WHEN id = 3 THEN abs(-9223372036854775807 - 1) ELSE 0 END "
                                           "AS x FROM customers ORDER BY id"));
    EXPECT_EQ(cursor.state(), RecordCursor::Closed);
    EXPECT_FALSE(cursor.lastError().isEmpty());
    EXPECT_EQ(cursor.recordCount(), -1);
}

// Runs every RecordCursorTest once per engine; sampleEngineName names each run.
INSTANTIATE_TEST_SUITE_P(BothDatabases, RecordCursorTest,
                         ::testing::Values(SampleEngine::SQLite, SampleEngine::PostgreSQL),
                         testsupport::sampleEngineName);

} // namespace

namespace {

// Values as SQLite keeps them: a column without a declared type, and values
// its declared type cannot read, keep their storage class.
struct StoredValueCase {
    const char* expression;
    FieldType type;
    QVariant value;
};

// Expressions without a declared type take the type of their stored value. The typed columns keep
// their declared type even where the value stayed text, as 'many' does in INTEGER column n. flag2
// holds 2 and reads as true. The empty text must read as an empty string, not a Null.
const StoredValueCase kStoredValueCases[] = {
    {"1.5", FieldType::Double, 1.5},
    {"9000000000", FieldType::BigInt, qlonglong(9000000000LL)},
    {"-7", FieldType::BigInt, qlonglong(-7)},
    {"'abc'", FieldType::Text, QStringLiteral("abc")},
    {"''", FieldType::Text, QString::fromUtf16(u"", 0)},
    {"'a' || char(0) || 'b'", FieldType::Text, QString::fromUtf16(u"a\0b", 3)},
    {"'Zoë 東京'", FieldType::Text, QStringLiteral("Zoë 東京")},
    {"x'00ff'", FieldType::Binary, QByteArray("\x00\xff", 2)},
    {"CAST(visits AS TEXT)", FieldType::Text, QStringLiteral("24")},
    {"typed.n", FieldType::Integer, QStringLiteral("many")},
    {"typed.big", FieldType::Integer, qlonglong(8000000000LL)},
    {"typed.r", FieldType::Double, QStringLiteral("n/a")},
    {"typed.flag", FieldType::Boolean, QStringLiteral("yes")},
    {"typed.flag2", FieldType::Boolean, true},
    {"typed.d", FieldType::DatabaseDate, QStringLiteral("someday")},
    {"typed.ts", FieldType::DatabaseTimeStamp, QDateTime(QDate(2024, 5, 1), QTime(18, 0, 30))},
    {"typed.t", FieldType::DatabaseTime, QTime(7, 5)},
};

TEST(RecordCursorSqliteTest, ValuesKeepTheirStorageClassWhereNoTypeReadsThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    platform::DatabaseConnection connection;
    ASSERT_TRUE(connection.open({QStringLiteral("QSQLITE"), testsupport::createSampleSqliteFile(folder.path())}));
    QSqlQuery setup(connection.database());
    // The table has one row whose values are chosen against each column's declared type.
    ASSERT_TRUE(setup.exec("CREATE TABLE typed (n INTEGER, big INT, r REAL, flag BOOLEAN, flag2 BOOLEAN, d DATE, "
                           "ts TIMESTAMP, t TIME)"));
    ASSERT_TRUE(setup.exec("INSERT INTO typed VALUES ('many', 8000000000, 'n/a', 'yes', 2, 'someday', "
                           "'2024-05-01 18:00:30', '07:05:00')"));
    for (const auto& c : kStoredValueCases) {
        SCOPED_TRACE(c.expression);
        RecordCursor cursor;
        // Record 8 and then the all-Null record: a Null reads as Null in every column.
        const QString statement = QStringLiteral("SELECT 1 AS k, %1 AS v FROM customers, typed WHERE id = 8 UNION ALL "
                                                 "SELECT 2, NULL FROM customers WHERE id = ? ORDER BY k")
                                      .arg(QString::fromUtf8(c.expression));
        // The cross join with typed's single row gives one record for customer 8, and k sorts that
        // record before the Null one.
        ASSERT_TRUE(cursor.open(connection, statement, {testsupport::kAllNullCustomerId}))
            << cursor.lastError().toStdString();
        ASSERT_EQ(cursor.recordCount(), 2);
        EXPECT_EQ(cursor.fieldType(1), c.type);
        const QVariant value = cursor.value(1);
        EXPECT_EQ(value.typeId(), c.value.typeId()) << value.typeName();
        EXPECT_EQ(value, c.value) << value.toString().toStdString();
        // A stored value never reads as Null here, not even the empty text.
        EXPECT_FALSE(value.isNull());
        ASSERT_TRUE(cursor.moveNext());
        EXPECT_TRUE(cursor.value(1).isNull());
        // The Null reads as an invalid QVariant, not as a typed null value.
        EXPECT_FALSE(cursor.value(1).isValid());
    }
}

} // namespace
