#pragma once

#include "config/freetds_server_entry.h"
#include "config/odbc_ini_text.h"

#include <QString>

#include <optional>

inline const QString kDataSourceName = QStringLiteral("AGFDXQ_QQDU");
inline const QString kDataSourceDescription = QStringLiteral("DSN for DERURI Report");
// The data source's line in [ODBC Data Sources].
inline const QString kDataSourceDriverDescription = QStringLiteral("SQL Server");

// What the registration writes for a site configuration's server, user and database fields:
// the keys of the data source, in their order, and the FreeTDS server entry, which is left out
// for a host FreeTDS could not find as written. The password is never among them.
struct DataSourceEntries {
    OdbcKeyValues dataSourceKeys;
    std::optional<FreeTdsServerEntry> serverEntry;
};
DataSourceEntries DataSourceEntriesFor(const QString &server, const QString &user, const QString &database);

// How one of the two files fared.
enum class EntryWrite {
    Written,    // the file holds the entry now (it may have held it before)
    Failed,     // the file could not be read or written; it is as it was
    NotWanted,  // no entry belongs there (see DataSourceEntries)
};

struct DataSourceRegistration {
    QString siteError;  // the site file could not be read: nothing was written
    DataSourceEntries entries;
    EntryWrite dataSource = EntryWrite::NotWanted;
    QString odbcIniPath;
    EntryWrite serverEntry = EntryWrite::NotWanted;
    QString freeTdsConfPath;
};

// Writes the ODBC data source "AGFDXQ_QQDU" and the server alias for the mill's other programs,
// for the site configuration file at siteFilePath. On Linux the data source goes into
// unixODBC's system odbc.ini and the alias into FreeTDS's freetds.conf, each under a lock and
// with every other program's entry kept (see WriteSystemDataSource, WriteFreeTdsServerEntry).
DataSourceRegistration RegisterDataSourceOfFile(const QString &siteFilePath);

// The station's registration at start, for the site file in systemFolder. Failures to write
// leave things as they were, silently: the station runs without the entries.
void RegisterDataSource(const QString &systemFolder);
