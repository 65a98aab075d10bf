#pragma once

#include <QString>

// Where the mill's SQL Server listens unless the server field names another port.
inline constexpr int kDefaultSqlServerPort = 14580;

struct SqlServerAddress {
    bool ok = false;  // false: empty host or a port that is not 1..65535
    QString host;
    int port = kDefaultSqlServerPort;
};

// "host" or "host,port" (blanks around the parts carry no meaning).
SqlServerAddress parseSqlServerAddress(const QString &serverField);

// The FreeTDS ODBC driver: the library's path where one of the usual places holds it, else the
// driver name "FreeTDS" that unixODBC looks up in odbcinst.ini.
QString freeTdsDriver();

// The ODBC driver connection string for SQL Server through FreeTDS (TDS 7.4, UTF-8 on the client);
// with a statement timeout in seconds when it is above 0. throughFreeTdsEntry names the host as
// FreeTDS's server entry (Servername), so that FreeTDS applies that section of freetds.conf
// (encryption, certificate checks); else it names the host alone (Server), and FreeTDS reads no
// configuration file at all. Port, protocol and charset given here hold either way.
QString sqlServerConnectionString(const QString &driver, const QString &host, int port, const QString &database,
                                  const QString &user, const QString &password, int statementTimeoutSeconds = 0,
                                  bool throughFreeTdsEntry = false);
