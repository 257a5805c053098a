#pragma once

#include <QSqlDatabase>
#include <QString>

namespace platform {

// Where a connection goes. The driver is "QSQLITE" (the database name is the
// file) or "QPSQL" (host name may be a socket folder).
struct ConnectionSettings {
    QString driver;
    QString databaseName;
    QString hostName;
    int port = -1;
    QString userName;
    QString password;
};

// A database connection that a host opens and hands to the data controls,
// which only read through it. Each object owns its own named connection, so
// any number can be open at once.
class DatabaseConnection {
public:
    DatabaseConnection();
    ~DatabaseConnection();
    DatabaseConnection(const DatabaseConnection&) = delete;
    DatabaseConnection& operator=(const DatabaseConnection&) = delete;

    // Opens the connection; false with `lastError` set when the driver is
    // missing or the database refuses. An open connection is closed first.
    bool open(const ConnectionSettings& settings);
    void close();
    bool isOpen() const;

    // "QSQLITE", "QPSQL", or "" while never opened.
    QString driverName() const;
    QString lastError() const { return m_lastError; }

    // The underlying connection, for the cursor and for test fixtures that
    // fill a database; invalid while never opened.
    QSqlDatabase database() const;

private:
    QString m_name;
    QString m_lastError;
};

} // namespace platform
