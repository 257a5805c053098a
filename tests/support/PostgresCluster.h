#pragma once

#include "platform/controls/DatabaseConnection.h"

#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A private PostgreSQL server for one test: a new cluster in a temporary
// folder, reachable only through a socket in that folder, stopped and removed
// when the object goes. The server refuses to run as root, so under root the
// cluster belongs to the "postgres" user and runs as it.
//
// Construction throws std::runtime_error, with the server's own output, when
// the cluster cannot be made or started: a test needing it must fail, never
// pass without a database.
class PostgresCluster {
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Settings of a connection to the cluster's "postgres" database.
    platform::ConnectionSettings settings() const;

private:
    QString run(const QString& program, const QStringList& arguments) const;

    QTemporaryDir m_folder;
    QString m_binFolder;
    bool m_started = false;
};

} // namespace testsupport
