#include "controls/grid/DataPickerStatement.h"
#include "controls/grid/kpDataPicker.h"
#include "platform/controls/DatabaseConnection.h"
#include "platform/controls/RecordCursor.h"
#include "tests/support/PostgresCluster.h"
#include "tests/support/SampleDatabase.h"

#include <QSqlDriver>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <vector>

using kpcontrols::kpDataPicker;

namespace {

using testsupport::SampleEngine;

// A look-up field reading the sample table, once from a SQLite file and
// once from a private PostgreSQL server.
class DataPickerDatabaseTest : public ::testing::TestWithParam<SampleEngine> {
protected:
    void SetUp() override
    {
        m_database = std::make_unique<testsupport::SampleDatabase>(GetParam());
        m_database->open(*m_connection);
        m_field.setDropDBCon(m_connection);
        m_field.setSQLFields(QStringLiteral("id, name"));
        m_field.setSQLTable(QStringLiteral("customers"));
        m_field.setSQLWhereFields(QStringLiteral("name"));
        m_field.setSQLWhereSeparator(QStringLiteral(","));
        m_field.setSQLOrderBy(QStringLiteral("id"));
        m_schema = schema();
    }

    // The texts of one column of every row, read as the drop grid reads
    // them.
    QStringList column(qint32 col)
    {
        QStringList texts;
        for (qint32 row = 0; row < m_field.GetCurRecCount(); ++row) {
            QString text = QStringLiteral("Loading...");
            m_field.GetCellTextToDisplay(row, col, text);
            texts << text;
        }
        return texts;
    }

    // The table's columns and row count, read apart from the field.
    QString schema()
    {
        QSqlQuery count(m_connection->database());
        EXPECT_TRUE(count.exec(QStringLiteral("SELECT COUNT(*) FROM customers")));
        count.next();
        QStringList names;
        const QSqlRecord record = m_connection->database().record(QStringLiteral("customers"));
        for (int i = 0; i < record.count(); ++i)
            names << record.fieldName(i);
        return m_connection->database().tables().join(u',') + u'|' + names.join(u',') + u'|' +
               count.value(0).toString();
    }

    // Every record's id with the text the filter is matched against.
    std::vector<std::pair<QString, QString>> idsWithText(const QString& fields)
    {
        std::vector<std::pair<QString, QString>> all;
        QSqlQuery q(m_connection->database());
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT id, %1 FROM customers ORDER BY id").arg(fields)));
        while (q.next()) {
            QString text;
            for (int i = 1; i < q.record().count(); ++i)
                text += q.value(i).isNull() ? QString() : q.value(i).toString();
            all.emplace_back(q.value(0).toString(), text);
        }
        return all;
    }

    std::unique_ptr<testsupport::SampleDatabase> m_database;
    std::shared_ptr<platform::DatabaseConnection> m_connection = std::make_shared<platform::DatabaseConnection>();
    kpDataPicker m_field;
    QString m_schema;
};

} // namespace

TEST_P(DataPickerDatabaseTest, FiltersMatchExactlyTheRecordsHoldingTheText)
{
    const struct {
        const char* filter;
        const char* whereFields;
    } cases[] = {
        {"ne", "name"},
        {"O'Neil", "name"},
        {"50%", "name"},
        {"_", "name"},           // one character: no filter at all
        {"%_", "name"},
        {"!", "name"},
        {"a!", "name"},
        {"' OR '1'='1", "name"},
        {"'); DROP TABLE customers; --", "name"},
        {"'); DROP TABLE Customers; --", "name"},
        {"CUSTOMER 1", "name"},  // letter case does not matter
        {"ls", "name, city"},    // "Nulls" has no city: a Null hides no record
        {"slo", "name,city"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        m_field.setSQLWhereFields(QString::fromUtf8(c.whereFields));
        m_field.setSQLFilterString(QString::fromUtf8(c.filter));
        ASSERT_TRUE(m_field.LoadData()) << m_field.LastError().toStdString();

        const QString filter = QString::fromUtf8(c.filter).trimmed();
        QStringList expected;
        for (const auto& [id, text] : idsWithText(QString::fromUtf8(c.whereFields)))
            if (filter.size() < 2 || text.contains(filter, Qt::CaseInsensitive))
                expected << id;
        EXPECT_EQ(column(0), expected);
        EXPECT_EQ(m_field.GetCurRecCount(), expected.size());
        EXPECT_EQ(schema(), m_schema);
    }
}

TEST_P(DataPickerDatabaseTest, NulCharactersInTheFilterAreDropped)
{
    using namespace std::string_view_literals;
    // A NUL cannot be typed, but a host or a paste can put one in the filter.
    // Without it the text must find what it finds typed, on either database.
    const std::string_view cases[] = {
        "e\0zzz"sv,       // SQLite used to end the pattern after "e"
        "\0Nulls"sv,      // ... and here before anything: every record
        "\0\0"sv,         // nothing left: no filter
        "Cu\0stomer 1"sv, // a NUL inside a word
        "O'N\0eil\0"sv,   // NULs beside a quote and at the end
        "50\0%"sv,        // a NUL before a wildcard that stays a character
        "\0a"sv,          // one character left: no filter
        " \0 ab\0 "sv,    // blanks around are trimmed as without the NULs
        "\0"sv,
    };
    for (const std::string_view c : cases) {
        const QString filter = QString::fromUtf8(c.data(), qsizetype(c.size()));
        QString withoutNul = filter;
        withoutNul.remove(QChar(u'\0'));
        SCOPED_TRACE(QString(filter).replace(QChar(u'\0'), QStringLiteral("<NUL>")).toStdString());
        ASSERT_NE(filter, withoutNul);

        const QString trimmed = withoutNul.trimmed();
        QStringList expected;
        for (const auto& [id, text] : idsWithText(QStringLiteral("name")))
            if (trimmed.size() < 2 || text.contains(trimmed, Qt::CaseInsensitive))
                expected << id;
        const std::string expectedIds = expected.join(u' ').toStdString();

        m_field.setSQLFilterString(withoutNul);
        ASSERT_TRUE(m_field.LoadData()) << m_field.LastError().toStdString();
        EXPECT_EQ(column(0).join(u' ').toStdString(), expectedIds);

        m_field.setSQLFilterString(filter);
        ASSERT_TRUE(m_field.LoadData()) << m_field.LastError().toStdString();
        EXPECT_EQ(column(0).join(u' ').toStdString(), expectedIds);
        EXPECT_EQ(m_field.GetCurRecCount(), expected.size());
        // The field still holds the text as it was given.
        EXPECT_EQ(m_field.SQLFilterString(), filter);
    }
}

TEST_P(DataPickerDatabaseTest, SecondStatementsAndNonColumnsAreRefusedAndChangeNothing)
{
    const struct {
        const char* name;
        std::function<void(kpDataPicker&)> set;
    } cases[] = {
        {"table", [](kpDataPicker& f) { f.setSQLTable("Customers; DROP TABLE Customers"); }},
        {"table, lower case", [](kpDataPicker& f) { f.setSQLTable("customers; DROP TABLE customers"); }},
        {"sort", [](kpDataPicker& f) { f.setSQLOrderBy("id; DELETE FROM customers"); }},
        {"fields", [](kpDataPicker& f) { f.setSQLFields("id, name FROM customers; DROP TABLE customers; --"); }},
        {"where-fields", [](kpDataPicker& f) {
             f.setSQLWhereFields("name) LIKE '' ; DROP TABLE customers; --");
             f.setSQLFilterString("ab");
         }},
        {"missing table", [](kpDataPicker& f) { f.setSQLTable("no_such_table"); }},
        {"bad field", [](kpDataPicker& f) { f.setSQLFields("id, no_such_column"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_field.LoadData());
        ASSERT_EQ(m_field.GetCurRecCount(), 40);
        const QString table = m_field.SQLTable();
        const QString fields = m_field.SQLFields();
        const QString order = m_field.SQLOrderBy();
        c.set(m_field);
        EXPECT_FALSE(m_field.LoadData());
        EXPECT_EQ(m_field.GetCurRecCount(), 0);
        EXPECT_FALSE(m_field.LastError().isEmpty());
        QString text = QStringLiteral("Loading...");
        m_field.GetCellTextToDisplay(0, 0, text);
        EXPECT_EQ(text, "");
        EXPECT_EQ(schema(), m_schema);
        m_field.setSQLTable(table);
        m_field.setSQLFields(fields);
        m_field.setSQLOrderBy(order);
        m_field.setSQLWhereFields("name");
        m_field.setSQLFilterString("");
        m_field.setSQLGroupBy("");
    }
    // A later load works again and forgets the error.
    EXPECT_TRUE(m_field.LoadData());
    EXPECT_EQ(m_field.LastError(), "");
}

TEST_P(DataPickerDatabaseTest, CellsShowValuesAsTextAndNullsByTheirType)
{
    m_field.setSQLFields("id, name, city, visits, points, balance, price, active, joined, opens, seen, photo, "
                         "visits * 2 AS twice");
    m_field.setSQLWhere("id IN (7, 8)");
    ASSERT_TRUE(m_field.LoadData()) << m_field.LastError().toStdString();
    ASSERT_EQ(m_field.GetCurRecCount(), 2);
    const struct {
        const char* column;
        const char* value;
        const char* null;
    } cases[] = {
        {"id", "8", "7"},
        {"name", "Customer 08", "Nulls"},
        {"city", "Oslo", ""},
        {"visits", "24", ""},                     // small integer: empty
        {"points", "8000000000", "0"},            // big integer: 0
        {"balance", "8.25", "0"},                 // double: 0
        {"price", "12", "0"},                     // numeric: 0
        {"active", "True", "False"},              // Boolean: False
        {"joined", "1/9/2020", "12:00:00 AM"},    // date 0 shows its midnight
        {"opens", "8:08:00 AM", "12:00:00 AM"},   // time: midnight
        {"seen", "5/1/2024 6:00:00 PM", "12:00:00 AM"},
        {"photo", "", "0"},                       // bytes have no text; a Null one is 0
        // An expression's type is the database's: a 64-bit integer on SQLite
        // (a Null shows 0), a 32-bit one on PostgreSQL (empty).
        {"twice", "48", nullptr},
    };
    for (qint32 col = 0; col < qint32(std::size(cases)); ++col) {
        SCOPED_TRACE(cases[col].column);
        const QStringList texts = column(col);
        EXPECT_EQ(texts.value(1), cases[col].value);
        if (cases[col].null)
            EXPECT_EQ(texts.value(0), cases[col].null);
    }
    // A column the statement does not select shows nothing.
    QString text = QStringLiteral("Loading...");
    m_field.GetCellTextToDisplay(0, 13, text);
    EXPECT_EQ(text, "");
}

TEST_P(DataPickerDatabaseTest, CellsOfAnyRowInAnyOrder)
{
    ASSERT_TRUE(m_field.LoadData());
    const qint32 rows[] = {5, 0, 39, 38, 20, 21, 21, 0, 39, 1};
    for (qint32 row : rows) {
        SCOPED_TRACE(row);
        QString text;
        m_field.GetCellTextToDisplay(row, 0, text);
        EXPECT_EQ(text, QString::number(row + 1));
    }
    for (qint32 row : {-1, 40, 1000}) {
        QString text = QStringLiteral("Loading...");
        m_field.GetCellTextToDisplay(row, 0, text);
        EXPECT_EQ(text, "") << row;
    }
}

TEST_P(DataPickerDatabaseTest, LoadResultsAndCounts)
{
    const struct {
        const char* name;
        const char* fields;
        const char* where;
        const char* groupBy;
        const char* filter;
        bool result;
        qint32 count;
    } cases[] = {
        {"all", "id, name", "", "", "", true, 40},
        {"fixed condition", "id, name", "id <= 10", "", "", true, 10},
        {"filter and condition", "id, name", "id > 20", "", "Customer 3", true, 10},
        {"no record", "id, name", "id > 100", "", "", true, 0},
        {"grouped", "city, COUNT(*) AS n", "", "GROUP BY city", "", true, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_field.setSQLFields(c.fields);
        m_field.setSQLWhere(c.where);
        m_field.setSQLGroupBy(c.groupBy);
        m_field.setSQLOrderBy(QString::fromUtf8(c.fields).section(u',', 0, 0));
        m_field.setSQLFilterString(c.filter);
        EXPECT_EQ(m_field.LoadData(), c.result);
        EXPECT_EQ(m_field.GetCurRecCount(), c.count);
        ASSERT_NE(m_field.DropRS(), nullptr);
        EXPECT_EQ(m_field.AnyRecExist(*m_field.DropRS()), c.count > 0);
    }
}

TEST_P(DataPickerDatabaseTest, AFailedResortBringsTheLastSortBack)
{
    ASSERT_TRUE(m_field.resortBy(kpcontrols::quotedSqlName("id") + " DESC"));
    EXPECT_EQ(column(0).value(0), "40");
    EXPECT_FALSE(m_field.resortBy("no_such_column"));
    EXPECT_FALSE(m_field.LastError().isEmpty());
    EXPECT_EQ(m_field.SQLOrderBy(), "\"id\" DESC");
    EXPECT_EQ(m_field.GetCurRecCount(), 40);
    EXPECT_EQ(column(0).value(0), "40");
    ASSERT_TRUE(m_field.resortBy(kpcontrols::quotedSqlName("name")));
    EXPECT_EQ(m_field.GetCurRecCount(), 40);
    // A result name holding SQL stays one quoted name. (SQLite takes an
    // unknown quoted name as a text and sorts by it; PostgreSQL rejects it.)
    m_field.resortBy(kpcontrols::quotedSqlName("no such\"; DROP TABLE customers; --"));
    EXPECT_EQ(m_field.GetCurRecCount(), 40);
    EXPECT_EQ(schema(), m_schema);
}

INSTANTIATE_TEST_SUITE_P(Databases, DataPickerDatabaseTest,
                         ::testing::Values(SampleEngine::SQLite, SampleEngine::PostgreSQL),
                         testsupport::sampleEngineName);

namespace {

void countCall(sqlite3_context* context, int, sqlite3_value**)
{
    ++*static_cast<int*>(sqlite3_user_data(context));
    sqlite3_result_int(context, 1);
}

} // namespace

TEST(DataPickerLoad, RunsTheStatementOncePerLoad)
{
    QTemporaryDir folder;
    auto connection = std::make_shared<platform::DatabaseConnection>();
    ASSERT_TRUE(connection->open({QStringLiteral("QSQLITE"), testsupport::createSampleSqliteFile(folder.path())}));
    // A function that counts its calls: one per record each time the
    // statement runs.
    int calls = 0;
    auto* handle = *static_cast<sqlite3* const*>(connection->database().driver()->handle().data());
    ASSERT_EQ(sqlite3_create_function(handle, "counted", 0, SQLITE_UTF8, &calls, countCall, nullptr, nullptr),
              SQLITE_OK);

    kpDataPicker field;
    field.setDropDBCon(connection);
    field.setSQLFields("id, counted() AS c");
    field.setSQLTable("customers");
    ASSERT_TRUE(field.LoadData()) << field.LastError().toStdString();
    EXPECT_EQ(field.GetCurRecCount(), 40);
    EXPECT_EQ(calls, 40);
}

TEST(DataPickerLoad, NoOpenConnectionLoadsNothing)
{
    kpDataPicker field;
    field.setSQLFields("id");
    field.setSQLTable("customers");
    EXPECT_FALSE(field.DropDBCon().isOpen()); // made empty on first use
    EXPECT_FALSE(field.LoadData());
    EXPECT_EQ(field.GetCurRecCount(), 0);
    EXPECT_FALSE(field.LastError().isEmpty());
}
