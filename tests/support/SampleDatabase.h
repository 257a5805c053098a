#pragma once

#include "tests/support/PostgresCluster.h"

#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace platform {
class DatabaseConnection;
}

namespace testsupport {

// The sample table "customers" that the data-control tests read, alike on
// SQLite and PostgreSQL: ids 1 to 40 in this order, with
//   1 "O'Neil", 2 "50%_off", 3 "a!b", 4 "Zoë Ångström", 5 "Łódź Café",
//   6 "東京 Store", 7 "Nulls" (every other column Null),
// and "Customer 08" to "Customer 40". Record i holds: city one of five
// ("Berlin", "Lyon", "Porto", "Oslo", "Köln" for i % 5 = 0..4), visits i * 3
// (SMALLINT), points i * 1,000,000,000 (BIGINT), balance i + 0.25 (DOUBLE
// PRECISION), price i * 1.5 (NUMERIC(10,2)), active i even (BOOLEAN), joined
// 1 January 2020 plus i days (DATE), opens 8:00 plus i minutes (TIME), seen
// 1 May 2024 10:00 plus i hours (TIMESTAMP), photo the bytes i, 0, 255.
inline constexpr int kSampleCustomerCount = 40;
inline constexpr int kAllNullCustomerId = 7;

// Creates and fills the table through `db`, an open SQLite or PostgreSQL
// connection; throws std::runtime_error with the database's message on
// failure.
void fillSampleCustomers(QSqlDatabase db);

// Writes a new SQLite file holding the sample table into `folder` and gives
// its path.
QString createSampleSqliteFile(const QString& folder);

// The two databases the data-control tests run on, as a test parameter.
enum class SampleEngine { SQLite, PostgreSQL };
std::string sampleEngineName(const ::testing::TestParamInfo<SampleEngine>& info);

// The sample table for one test: a new SQLite file in a temporary folder,
// or a private PostgreSQL server that is filled on the first open. Throws
// std::runtime_error with the cause when either cannot be made.
class SampleDatabase {
public:
    explicit SampleDatabase(SampleEngine engine);

    // Opens `connection` on the sample table; throws when it cannot.
    void open(platform::DatabaseConnection& connection);

private:
    QTemporaryDir m_folder;
    std::unique_ptr<PostgresCluster> m_cluster;
    QString m_sqliteFile;
    bool m_filled = false;
};

} // namespace testsupport
