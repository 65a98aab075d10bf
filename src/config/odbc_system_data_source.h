#pragma once

#include <QList>
#include <QPair>
#include <QString>

using OdbcKeyValues = QList<QPair<QString, QString>>;

// Writes a data source into the driver manager's system data-source file (odbc.ini) through
// unixODBC's installer API, so that ODBCSYSINI and the driver manager's own defaults decide
// which file that is: section `name` with `keys` in their order, then the line
// `name` = `driverDescription` in [ODBC Data Sources]. Existing keys of the same names are
// overwritten, other content stays. Returns false as soon as one write fails.
bool WriteSystemDataSource(const QString &name, const OdbcKeyValues &keys,
                           const QString &driverDescription);
