#include "db/db_connection.h"

#include "db/sql_server_address.h"
#include "db/sqlite_dialect.h"
#include "db/sqlite_file.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// An unreachable server must not hold the station for long: Connect answers within seconds.
constexpr int kLoginTimeoutSeconds = 5;
// Several stations may share one embedded file; a writer waits this long for another's lock.
constexpr int kSqliteBusyTimeoutMillis = 5000;

} // namespace

DbConnection::DbConnection() : connectionName_(uniqueConnectionName(QStringLiteral("station-db")))
{
}

DbConnection::~DbConnection()
{
    close();
}

bool DbConnection::isOpen() const
{
    return backend_ != Backend::None && database().isOpen();
}

bool DbConnection::openSqlServer(const QString &host, int port, const QString &database, const QString &user,
                                 const QString &password)
{
    close();
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
        db.setDatabaseName(sqlServerConnectionString(freeTdsDriver(), host, port, database, user, password));
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
                                 .arg(kLoginTimeoutSeconds));
        // Decimals then arrive as their exact text rather than as rounded doubles.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        opened = db.open();
    }
    if (!opened) {
        close();
        return false;
    }
    backend_ = Backend::SqlServer;
    return true;
}

bool DbConnection::openSqlite(const QString &file)
{
    close();
    // Opening would create a missing file; a wrong path must fail instead of showing no rolls.
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteBusyTimeoutMillis));
        // A file that is not a database opens fine and fails at the first read.
        opened = db.open() && QSqlQuery(db).exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    if (!opened) {
        close();
        return false;
    }
    backend_ = Backend::Sqlite;
    return true;
}

void DbConnection::close()
{
    backend_ = Backend::None;
    if (!QSqlDatabase::contains(connectionName_))
        return;
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
}

QString DbConnection::adapt(const QString &sql) const
{
    if (backend_ != Backend::Sqlite)
        return sql;
    const QDateTime now = fixedClock_.value_or(QDateTime::currentDateTime());
    return adaptToSqlite(sql, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void DbConnection::setStatementObserver(std::function<void(const QString &)> observer)
{
    observer_ = std::move(observer);
}

void DbConnection::notifyStatement(const QString &sql) const
{
    if (observer_)
        observer_(sql);
}

void DbConnection::setFixedClock(std::optional<QDateTime> when)
{
    fixedClock_ = std::move(when);
}

QSqlDatabase DbConnection::database() const
{
    if (!QSqlDatabase::contains(connectionName_))
        return QSqlDatabase();
    return QSqlDatabase::database(connectionName_, false);
}

bool DbConnection::beginTransaction()
{
    if (!isOpen())
        return false;
    QSqlDatabase db = database();
    if (backend_ == Backend::Sqlite)
        return QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    return db.transaction();
}

bool DbConnection::commitTransaction()
{
    return isOpen() && database().commit();
}

bool DbConnection::rollbackTransaction()
{
    return isOpen() && database().rollback();
}
