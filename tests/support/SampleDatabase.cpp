/*
 * Builds the twelve-column "customers" table through any open Qt SQL connection, inserting
 * kSampleCustomerCount rows with one prepared statement inside one transaction. Each row comes
 * from customerValues or, for kAllNullCustomerId, from allNullValues. The driver name decides the
 * blob type and whether dates go in as text or typed. SampleDatabase fills an SQLite file at
 * construction, but for PostgreSQL it starts an empty cluster and fills it on the first open(),
 * since only then is there a connection.
 */
#include "tests/support/SampleDatabase.h"

#include "platform/controls/DatabaseConnection.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTime>
#include <stdexcept>

namespace testsupport {

namespace {

// Index id - 1 gives the names of ids 1 to 7; the seventh is the name of the all-null row.
const char* const kSpecialNames[] = {"O'Neil", "50%_off", "a!b", "Zoë Ångström", "Łódź Café", "東京 Store", "Nulls"};
// Indexed by id % 5, so id 5 gets "Berlin" and id 6 gets "Lyon".
const char* const kCities[] = {"Berlin", "Lyon", "Porto", "Oslo", "Köln"};

// Any failed step throws and stops the fill where it is; the query overload reports the
// statement's error and the database overload the connection's.
void check(bool ok, const QSqlQuery& query)
{
    if (!ok)
        throw std::runtime_error(("sample database: " + query.lastError().text()).toStdString());
}

void check(bool ok, const QSqlDatabase& db)
{
    if (!ok)
        throw std::runtime_error(("sample database: " + db.lastError().text()).toStdString());
}

QString customerName(int id)
{
    // Ids 1 to 7 take the special names; from 8 on the number is zero-padded to two digits: 8
    // gives "Customer 08", 40 gives "Customer 40".
    if (id <= int(std::size(kSpecialNames)))
        return QString::fromUtf8(kSpecialNames[id - 1]);
    return QStringLiteral("Customer %1").arg(id, 2, 10, QChar(u'0'));
}

// SQLite keeps dates and times as the texts its own date functions write;
// PostgreSQL takes them typed.
QVariantList customerValues(int id, bool sqlite)
{
    // For id 1: joined 2020-01-02, opens 08:01:00, seen 2024-05-01 11:00.
    const QDate joined = QDate(2020, 1, 1).addDays(id);
    const QTime opens = QTime(8, 0).addSecs(id * 60);
    const QDateTime seen = QDateTime(QDate(2024, 5, 1), QTime(10, 0)).addSecs(id * 3600);
    // The order matches the column order of CREATE TABLE, since the insert binds by position.
    // points is multiplied as qlonglong because 40 * 1,000,000,000 exceeds int. The photo literal
    // gives its length, 2, because the zero byte would end a plain C string; prepend puts the id
    // first, so id 3 gives bytes 3, 0, 255.
    return {id,
            customerName(id),
            QString::fromUtf8(kCities[id % 5]),
            id * 3,
            qlonglong(id) * 1000000000LL,
            id + 0.25,
            id * 1.5,
            id % 2 == 0,
            sqlite ? QVariant(joined.toString(Qt::ISODate)) : QVariant(joined),
            sqlite ? QVariant(opens.toString("hh:mm:ss")) : QVariant(opens),
            sqlite ? QVariant(seen.toString("yyyy-MM-dd hh:mm:ss")) : QVariant(seen),
            QByteArray("\x00\xff", 2).prepend(char(id))};
}

QVariantList allNullValues(int id)
{
    // Keeps the id and name so the row can still be found, then appends ten typed variants with no
    // value, one for each column from city to photo.
    QVariantList values{id, customerName(id)};
    const QMetaType types[] = {QMetaType::fromType<QString>(), QMetaType::fromType<int>(),
                               QMetaType::fromType<qlonglong>(), QMetaType::fromType<double>(),
                               QMetaType::fromType<double>(), QMetaType::fromType<bool>(),
                               QMetaType::fromType<QDate>(), QMetaType::fromType<QTime>(),
                               QMetaType::fromType<QDateTime>(), QMetaType::fromType<QByteArray>()};
    for (const QMetaType& type : types)
        values.append(QVariant(type));
    return values;
}

} // namespace

void fillSampleCustomers(QSqlDatabase db)
{
    // Decides the blob type in CREATE TABLE and, in customerValues, whether dates and times are
    // bound as text.
    const bool sqlite = db.driverName() == "QSQLITE";
    QSqlQuery query(db);
    // Fails, and so throws, when the table already exists in the database.
    check(query.exec(QStringLiteral("CREATE TABLE customers ("
                                    "id INTEGER PRIMARY KEY, name VARCHAR(60), city TEXT, visits SMALLINT, "
                                    "points BIGINT, balance DOUBLE PRECISION, price NUMERIC(10,2), active BOOLEAN, "
                                    "joined DATE, opens TIME, seen TIMESTAMP, photo %1)")
                         .arg(sqlite ? "BLOB" : "BYTEA")),
          query);
    // All rows commit together; a failure part-way throws before commit.
    check(db.transaction(), db);
    // Twelve placeholders, one per column, bound by position below.
    check(query.prepare(QStringLiteral("INSERT INTO customers VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")), query);
    for (int id = 1; id <= kSampleCustomerCount; ++id) {
        const QVariantList values = id == kAllNullCustomerId ? allNullValues(id) : customerValues(id, sqlite);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        check(query.exec(), query);
    }
    check(db.commit(), db);
}

QString createSampleSqliteFile(const QString& folder)
{
    // The file name is fixed, so a second call for the same folder meets the existing table and
    // throws.
    const QString path = QDir(folder).filePath("customers.sqlite");
    platform::DatabaseConnection connection;
    if (!connection.open({QStringLiteral("QSQLITE"), path}))
        throw std::runtime_error(("sample database: " + connection.lastError()).toStdString());
    fillSampleCustomers(connection.database());
    return path;
}

std::string sampleEngineName(const ::testing::TestParamInfo<SampleEngine>& info)
{
    // Gives each parameterised test instance a readable name suffix.
    return info.param == SampleEngine::SQLite ? "SQLite" : "PostgreSQL";
}

SampleDatabase::SampleDatabase(SampleEngine engine)
{
    // The cluster starts empty; the table is made in open().
    if (engine == SampleEngine::PostgreSQL) {
        // A server that cannot start throws here and fails the test.
        m_cluster = std::make_unique<PostgresCluster>();
        return;
    }
    if (!m_folder.isValid())
        throw std::runtime_error("sample database: no temporary folder");
    m_sqliteFile = createSampleSqliteFile(m_folder.path());
}

void SampleDatabase::open(platform::DatabaseConnection& connection)
{
    // Settings are taken afresh on each open, from the cluster or from the SQLite file written in
    // the constructor.
    const platform::ConnectionSettings settings =
        m_cluster ? m_cluster->settings() : platform::ConnectionSettings{QStringLiteral("QSQLITE"), m_sqliteFile};
    if (!connection.open(settings))
        throw std::runtime_error(("sample database: " + connection.lastError()).toStdString());
    // Only the first open on a PostgreSQL cluster fills it; a second fill would fail on the
    // existing table.
    if (m_cluster && !m_filled) {
        fillSampleCustomers(connection.database());
        m_filled = true;
    }
}

} // namespace testsupport
