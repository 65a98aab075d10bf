#include "db/db_link.h"

#include "db/db_connection.h"
#include "db/freetds_conf.h"
#include "db/odbc_link.h"
#include "db/sql_server_address.h"
#include "db/sqlite_dialect.h"
#include "db/sqlite_file.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// An unreachable server must not hold the station for long: Connect answers within seconds.
constexpr int kLoginTimeoutSeconds = 5;
// Several stations may share one embedded file; a writer waits this long for another's lock.
constexpr int kSqliteBusyTimeoutMillis = 5000;

} // namespace

DbLink::DbLink(const DbConnection &owner)
    : owner_(owner), connectionName_(uniqueConnectionName(QStringLiteral("station-db")))
{
}

DbLink::~DbLink() = default;

bool DbLink::isOpen() const
{
    return backend_ != DbBackend::None && database().isOpen();
}

bool DbLink::openSqlServer(const QString &host, int port, const QString &database, const QString &user,
                           const QString &password)
{
    close();
    login_ = SqlServerLogin{host, port, database, user, password};
    return logIn();
}

bool DbLink::logIn()
{
    dropLink();
    bool opened = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName_);
        // Through the server's entry in freetds.conf when there is one (the station writes it at
        // start), so that what a site demands there of encryption holds for the station.
        const bool throughEntry = FreeTdsConfLeadsTo(FreeTdsConfPath(), login_->host);
        db.setDatabaseName(sqlServerConnectionString(freeTdsDriver(), login_->host, login_->port, login_->database,
                                                     login_->user, login_->password, owner_.timeouts().statementSeconds,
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
    backend_ = DbBackend::SqlServer;
    rowCountsOff_ = false;
    return true;
}

bool DbLink::ready(bool mayWait)
{
    if (isOpen())
        return true;
    if (!login_ || transaction_ == Transaction::Open || !mayWait)
        return false;
    if (sinceLoginAttempt_.isValid() && sinceLoginAttempt_.elapsed() < owner_.timeouts().reconnectMillis)
        return false;
    return logIn();
}

void DbLink::noteFailure()
{
    if (backend_ != DbBackend::SqlServer || !odbcLinkDead(database()))
        return;
    dropLink();
    // The failure counts as an attempt: the next login waits the interval from now.
    sinceLoginAttempt_.start();
}

void DbLink::noteRowCounts(const QString &sql)
{
    static const QRegularExpression noCount(QStringLiteral("^\\s*SET\\s+NOCOUNT\\s+(ON|OFF)\\b"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (backend_ != DbBackend::SqlServer)
        return;
    const QRegularExpressionMatch m = noCount.match(sql);
    if (m.hasMatch())
        rowCountsOff_ = m.captured(1).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
}

void DbLink::restoreRowCounts()
{
    if (backend_ != DbBackend::SqlServer || !rowCountsOff_ || !isOpen())
        return;
    QSqlQuery reset(database());
    reset.setForwardOnly(true);
    if (reset.exec(batchText(QStringLiteral("SET NOCOUNT OFF"))))
        rowCountsOff_ = false;
    else
        noteFailure();
}

bool DbLink::openSqlite(const QString &file)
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
    backend_ = DbBackend::Sqlite;
    return true;
}

void DbLink::close()
{
    login_.reset();
    dropLink();
    transaction_ = Transaction::None;
}

void DbLink::dropLink()
{
    backend_ = DbBackend::None;
    // A begin still owed goes out on the next link: nothing of the transaction was sent yet.
    if (transaction_ == Transaction::Open)
        transaction_ = Transaction::None;
    if (!QSqlDatabase::contains(connectionName_))
        return;
    QSqlDatabase::database(connectionName_, false).close();
    QSqlDatabase::removeDatabase(connectionName_);
}

QString DbLink::adapt(const QString &sql) const
{
    if (backend_ != DbBackend::Sqlite)
        return sql;
    const QDateTime now = owner_.fixedClock().value_or(QDateTime::currentDateTime());
    return adaptToSqlite(sql, now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

void DbLink::notifyStatement(const QString &sql) const
{
    owner_.notifyStatement(sql);
}

QSqlDatabase DbLink::database() const
{
    if (!QSqlDatabase::contains(connectionName_))
        return QSqlDatabase();
    return QSqlDatabase::database(connectionName_, false);
}

bool DbLink::beginTransaction()
{
    if (!ready(true))
        return false;
    if (backend_ == DbBackend::SqlServer) {
        transaction_ = Transaction::Owed;
        return true;
    }
    const bool begun = QSqlQuery(database()).exec(QStringLiteral("BEGIN IMMEDIATE"));
    transaction_ = begun ? Transaction::Open : Transaction::None;
    return begun;
}

bool DbLink::commitTransaction()
{
    const bool wasOpen = isOpen();
    const bool committed = wasOpen
                           && (backend_ == DbBackend::SqlServer
                                   ? runOnServer(batchText(QStringLiteral("COMMIT TRANSACTION")))
                                   : database().commit());
    commitOutcomeUnknown_ = false;
    if (committed) {
        transaction_ = Transaction::None;
        return true;
    }
    noteFailure();
    // The link died with the commit on its way: the server may have taken it before the answer
    // was lost. Finding out is worth a login now rather than after the interval, which is there
    // to spare a server that is away from a login at every touch.
    if (wasOpen && backend_ == DbBackend::None && login_) {
        commitOutcomeUnknown_ = true;
        sinceLoginAttempt_.invalidate();
    }
    return false;
}

bool DbLink::rollbackTransaction()
{
    // Nothing was sent: there is nothing to undo.
    if (transaction_ == Transaction::Owed) {
        transaction_ = Transaction::None;
        return true;
    }
    // A rollback that fails on a link that still answers found no transaction: the server ended
    // it itself (a deadlock victim, a trigger that rolls back), or never began it (the batch that
    // carried the begin was refused whole, as a batch that does not compile is). Autocommit never
    // left the link, so it is as after any other transaction.
    const bool rolledBack = isOpen()
                            && (backend_ == DbBackend::SqlServer ? runOnServer(QStringLiteral("ROLLBACK TRANSACTION"))
                                                                 : database().rollback());
    if (!rolledBack)
        noteFailure();
    // Either way the transaction is over: rolled back here, or by the server with the lost link.
    transaction_ = Transaction::None;
    return rolledBack;
}

QString DbLink::batchText(const QString &adapted)
{
    if (transaction_ != Transaction::Owed)
        return adapted;
    transaction_ = Transaction::Open;
    // Lines of one batch: SQL Server runs the begin, then the statement inside the transaction.
    return QStringLiteral("BEGIN TRANSACTION\r\n") + adapted;
}

bool DbLink::runOnServer(const QString &sql)
{
    // The transaction's statements as plain batches, with the driver left in autocommit: Qt's
    // begin and commit switch autocommit off and on, which FreeTDS sends as three transaction-
    // manager requests (begin; commit and begin the next; roll back and end that one), where
    // SQL Server's own BEGIN TRANSACTION, sent with the first statement, and COMMIT TRANSACTION
    // cost one.
    QSqlQuery statement(database());
    statement.setForwardOnly(true);
    return statement.exec(sql);
}
