/*
 * Builds a throw-away database file in a temporary folder of its own, fills it with a script and
 * serves it through a TdsEndpointProcess, while a separate QSQLITE connection, named after the
 * folder, reads the file directly. start must succeed first: connector relies on the started
 * endpoint and storeValue on the connection it opened.
 */
#include "support/served_database.h"

#include "db/db_connector.h"
#include "db/embedded_schema.h"
#include "support/sql_script.h"
#include "support/tds_endpoint_process.h"

#include <QSqlDatabase>

ServedDatabase::ServedDatabase()
    // The folder's path makes the connection name unique to this database.
    : connectionName_(QStringLiteral("served-database:") + dir_.path()),
      endpoint_(std::make_unique<TdsEndpointProcess>())
{
}

ServedDatabase::~ServedDatabase()
{
    // The endpoint goes first; then the runner's own connection is closed and removed by name, and
    // the handle fetched for close is a temporary already gone by the time removeDatabase runs.
    endpoint_.reset();
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
}

QString ServedDatabase::start(const QString &script)
{
    if (!dir_.isValid())
        return QStringLiteral("cannot make a temporary folder: %1").arg(dir_.errorString());
    // The schema is created before the script runs, so the script only adds rows or changes to it.
    const QString file = dir_.filePath(QStringLiteral("mill.db"));
    QString error;
    if (!createEmbeddedDatabase(file, &error))
        return QStringLiteral("cannot create the database: %1").arg(error);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(file);
    if (!db.open())
        return QStringLiteral("cannot open the database");
    if (!runSqlText(db, script, &error))
        return error;
    if (!endpoint_->start(file, &error))
        return error;
    return QString();
}

std::unique_ptr<DbConnector> ServedDatabase::connector() const
{
    return endpoint_->connector();
}

QString ServedDatabase::storeValue(const QString &select) const
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    QString error;
    const QString value = firstRowText(db, select, &error);
    // On a failed query the error text comes back in place of a value, so a caller comparing
    // against an expected value sees the error as a mismatch.
    return error.isEmpty() ? value : error;
}
