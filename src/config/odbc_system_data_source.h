#pragma once

#include "config/odbc_ini_text.h"

#include <QString>

// The driver manager's system data-source file: odbc.ini in the folder unixODBC settles on
// (ODBCSYSINI, else its built-in folder).
QString SystemOdbcIniPath();

// Writes a data source into the system odbc.ini: section `name` with `keys` in their order,
// then the line `name` = `driverDescription` in [ODBC Data Sources]. Existing keys of the same
// names are overwritten, other content stays. The whole file is written once, under a lock, and
// replaced in one step, so stations starting together never lose or repeat another program's
// entry. Returns false when the file could not be read or written; it is then left as it was.
bool WriteSystemDataSource(const QString &name, const OdbcKeyValues &keys, const QString &driverDescription);
