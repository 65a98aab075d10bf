#pragma once

#include "db/link_timeouts.h"

#include <QString>
#include <memory>

class DbConnection;

// Whether a site configuration's server field selects the embedded database (the word "sqlite").
bool IsEmbeddedServer(const QString &serverField);

// Holds the login and the one open connection of the process. The server field chooses the
// backend: the word "sqlite" selects the embedded database (the database field names its file,
// relative to the system folder unless absolute); anything else is a SQL Server host, reached
// through ODBC and FreeTDS on port 14580 unless the field reads "host,port".
class DbConnector {
public:
    explicit DbConnector(QString systemFolder = QString());
    ~DbConnector();
    DbConnector(const DbConnector &) = delete;
    DbConnector &operator=(const DbConnector &) = delete;

    QString Server;
    QString User;
    QString Password;
    QString Database;

    // Opens the connection; false when it cannot be opened (within a few seconds for an
    // unreachable server). Every later query on a failed embedded file answers false; a SQL
    // Server connection that failed, now or later, logs in again by itself, at most every few
    // seconds (DbLink::ready).
    bool Connect();

    // Before Connect: the connection's statement timeout and reconnection interval (by default
    // the station's own).
    void setLinkTimeouts(const LinkTimeouts &timeouts);
    LinkTimeouts linkTimeouts() const;

    // True when the server field names a SQL Server rather than the embedded database.
    bool UsesSqlServer() const;

    // The connection handed to each DbQuery; never null, even before or after a failed Connect.
    std::shared_ptr<DbConnection> Connection() const;

private:
    QString systemFolder_;
    std::shared_ptr<DbConnection> connection_;
};
