/*
 * Wraps one named entry in Qt's process-wide connection registry. Each object takes a distinct
 * name from a shared counter, so separate objects never replace each other's connection. open
 * always starts from a closed state and keeps the reason for a failure in lastError; close closes
 * and unregisters the entry. The queries look the entry up by name and give an empty or false
 * answer when none is registered. A failed open still leaves the entry registered.
 */
#include "platform/controls/DatabaseConnection.h"

#include <QSqlError>
#include <atomic>

namespace platform {

namespace {

QString uniqueConnectionName()
{
    // Atomic so that objects made on different threads still get distinct numbers.
    static std::atomic<int> next{1};
    return QStringLiteral("platform-connection-%1").arg(next++);
}

} // namespace

DatabaseConnection::DatabaseConnection() : m_name(uniqueConnectionName()) {}

DatabaseConnection::~DatabaseConnection()
{
    close();
}

bool DatabaseConnection::open(const ConnectionSettings& settings)
{
    // addDatabase with a name already registered would replace that connection, so the old one is
    // closed and removed first.
    close();
    m_lastError.clear();
    if (!QSqlDatabase::isDriverAvailable(settings.driver)) {
        m_lastError = QStringLiteral("The database driver %1 is not available.").arg(settings.driver);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(settings.driver, m_name);
    db.setDatabaseName(settings.databaseName);
    db.setHostName(settings.hostName);
    db.setPort(settings.port);
    db.setUserName(settings.userName);
    db.setPassword(settings.password);
    if (!db.open()) {
        m_lastError = db.lastError().text();
        return false;
    }
    return true;
}

void DatabaseConnection::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

bool DatabaseConnection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QString DatabaseConnection::driverName() const
{
    return QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false).driverName() : QString();
}

QSqlDatabase DatabaseConnection::database() const
{
    return QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false) : QSqlDatabase();
}

} // namespace platform
