#include "db/db_connection.h"

#include "db/freetds_conf.h"
#include "db/odbc_link.h"
#include "db/sql_server_address.h"
#include "db/sqlite_dialect.h"
#include "db/sqlite_file.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// An unreachable server must not hold the station for long: Connect answers within seconds.
constexpr int kLoginTimeoutSeconds = 5;
// No statement waits longer for the server than this (see the README on lost connections).
constexpr int kStatementTimeoutSeconds = 10;
// Several stations may share one embedded file; a writer waits this long for another's lock.
constexpr int kSqliteBusyTimeoutMillis = 5000;

} // namespace

DbConnection::DbConnection() : connectionName_(uniqueConnectionName(QStringLiteral("station-db"))) {}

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
    login_ = SqlServerLogin{host, port, database, user, password};
    return logIn();
}

bool DbConnection::logIn()
{
    dropLink();
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
        // Through the server's entry in freetds.conf when there is one (the station writes it at
        // start), so that what a site demands there of encryption holds for the station.
        const bool throughEntry = FreeTdsConfLeadsTo(FreeTdsConfPath(), login_->host);
        db.setDatabaseName(sqlServerConnectionString(freeTdsDriver(), login_->host, login_->port, login_->database,
                                                     login_->user, login_->password, kStatementTimeoutSeconds,
                                                     throughEntry));
        db.setConnectOptions(
            QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(kLoginTimeoutSeconds));
        // Decimals then arrive as their exact text rather than as rounded doubles.
        db.setNumericalPrecisionPolicy(QSql::HighPrecision);
        opened = db.open();
    }
    // Counted from the end: a login that waited out its timeout is not tried again at once.
    sinceLoginAttempt_.start();
    if (!opened) {
        dropLink();
        return false;
    }
    backend_ = Backend::SqlServer;
    rowCountsOff_ = false;
    return true;
}

bool DbConnection::ready(bool mayWait)
{
    if (isOpen())
        return true;
    if (!login_ || inTransaction_ || !mayWait)
        return false;
    if (sinceLoginAttempt_.isValid() && sinceLoginAttempt_.elapsed() < kReconnectIntervalMillis)
        return false;
    return logIn();
}

void DbConnection::noteFailure()
{
    if (backend_ != Backend::SqlServer || !odbcLinkDead(database()))
        return;
    dropLink();
    // The failure counts as an attempt: the next login waits the interval from now.
    sinceLoginAttempt_.start();
}

void DbConnection::noteRowCounts(const QString &sql)
{
    static const QRegularExpression noCount(QStringLiteral("^\\s*SET\\s+NOCOUNT\\s+(ON|OFF)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (backend_ != Backend::SqlServer)
        return;
    const QRegularExpressionMatch m = noCount.match(sql);
    if (m.hasMatch())
        rowCountsOff_ = m.captured(1).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
}

void DbConnection::restoreRowCounts()
{
    if (backend_ != Backend::SqlServer || !rowCountsOff_ || !isOpen())
        return;
    QSqlQuery reset(database());
    reset.setForwardOnly(true);
    if (reset.exec(QStringLiteral("SET NOCOUNT OFF")))
        rowCountsOff_ = false;
    else
        noteFailure();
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
    login_.reset();
    dropLink();
}

void DbConnection::dropLink()
{
    backend_ = Backend::None;
    inTransaction_ = false;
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
    if (!ready(true))
        return false;
    const bool begun = backend_ == Backend::Sqlite ? QSqlQuery(database()).exec(QStringLiteral("BEGIN IMMEDIATE"))
                                                   : runOnServer(QStringLiteral("BEGIN TRANSACTION"));
    if (!begun)
        noteFailure();
    inTransaction_ = begun;
    return begun;
}

bool DbConnection::commitTransaction()
{
    const bool committed =
        isOpen()
        && (backend_ == Backend::SqlServer ? runOnServer(QStringLiteral("COMMIT TRANSACTION")) : database().commit());
    if (committed)
        inTransaction_ = false;
    else
        noteFailure();
    return committed;
}

bool DbConnection::rollbackTransaction()
{
    // A rollback that fails on a link that still answers found no transaction: the server ended
    // it itself (a deadlock victim, a trigger that rolls back). Autocommit never left the link,
    // so it is as after any other transaction.
    const bool rolledBack = isOpen()
                            && (backend_ == Backend::SqlServer ? runOnServer(QStringLiteral("ROLLBACK TRANSACTION"))
                                                               : database().rollback());
    if (!rolledBack)
        noteFailure();
    // Either way the transaction is over: rolled back here, or by the server with the lost link.
    inTransaction_ = false;
    return rolledBack;
}

bool DbConnection::runOnServer(const QString &sql)
{
    // The transaction's statements as plain batches, with the driver left in autocommit: Qt's
    // begin and commit switch autocommit off and on, which FreeTDS sends as three transaction-
    // manager requests (begin; commit and begin the next; roll back and end that one), where
    // SQL Server's own BEGIN TRANSACTION and COMMIT TRANSACTION cost two.
    QSqlQuery statement(database());
    statement.setForwardOnly(true);
    return statement.exec(sql);
}
