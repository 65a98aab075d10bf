#pragma once

#include <QString>

inline const QString kDataSourceName = QStringLiteral("AGFDXQ_QQDU");
inline const QString kDataSourceDescription = QStringLiteral("DSN for DERURI Report");
// The data source's line in [ODBC Data Sources].
inline const QString kDataSourceDriverDescription = QStringLiteral("SQL Server");

// Writes the ODBC data source "AGFDXQ_QQDU" and the server alias for the mill's other programs.
// Failures to write leave things as they were, silently.
// On Linux the data source goes into unixODBC's system odbc.ini and the alias into FreeTDS's
// freetds.conf; the site file is read from systemFolder, and when it cannot be read nothing is
// written.
void RegisterDataSource(const QString &systemFolder);
