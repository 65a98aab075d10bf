#include "db/db_connection.h"

#include "db/freetds_conf.h"
#include "db/odbc_link.h"
#include "db/sql_server_address.h"
#include "db/sqlite_dialect.h"
#include "db/sqlite_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// An unreachable server must not hold the station for long: Connect answers within seconds.
constexpr int kLoginTimeoutSeconds = 5;
// Several stations may share one embedded file; a writer waits this long for another's lock.
constexpr int kSqliteBusyTimeoutMillis = 5000;

bool onMainThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace

DbConnection::DbConnection() : connectionName_(uniqueConnectionName(QStringLiteral("station-db"))) {}

DbConnection::~DbConnection()
{
    if (link_)
        link_->runBlocking([this] { close(); });
    else
        close();
}

bool DbConnection::isOpen() const
{
    if (awayFromLink())
        return onLink([this] { return isOpen(); });
    return backend_ != Backend::None && database().isOpen();
}

bool DbConnection::openSqlServer(const QString &host, int port, const QString &database, const QString &user,
                                 const QString &password)
{
    close();
    // The screen's connection gets a thread of its own; one made on a worker's thread (the
    // clock's) already is off the screen's thread.
    if (!link_ && onMainThread()) {
        link_ = std::make_unique<DbLinkThread>();
        link_->setWaitObserver(waitObserver_);
    }
    login_ = SqlServerLogin{host, port, database, user, password};
    return onLink([this] { return logIn(); });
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
                                                     login_->user, login_->password, timeouts_.statementSeconds,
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
    if (awayFromLink())
        return onLink([this, mayWait] { return ready(mayWait); });
    if (isOpen())
        return true;
    if (!login_ || transaction_ == Transaction::Open || !mayWait)
        return false;
    if (sinceLoginAttempt_.isValid() && sinceLoginAttempt_.elapsed() < timeouts_.reconnectMillis)
        return false;
    return logIn();
}

void DbConnection::noteFailure()
{
    if (awayFromLink())
        return onLink([this] { noteFailure(); });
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
    if (awayFromLink())
        return onLink([this] { restoreRowCounts(); });
    if (backend_ != Backend::SqlServer || !rowCountsOff_ || !isOpen())
        return;
    QSqlQuery reset(database());
    reset.setForwardOnly(true);
    if (reset.exec(batchText(QStringLiteral("SET NOCOUNT OFF"))))
        rowCountsOff_ = false;
    else
        noteFailure();
}

bool DbConnection::openSqlite(const QString &file)
{
    close();
    // The embedded file is read on the caller's thread: it answers within a frame.
    link_.reset();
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
    if (awayFromLink())
        return onLink([this] { close(); });
    login_.reset();
    dropLink();
    transaction_ = Transaction::None;
}

void DbConnection::dropLink()
{
    backend_ = Backend::None;
    // A begin still owed goes out on the next link: nothing of the transaction was sent yet.
    if (transaction_ == Transaction::Open)
        transaction_ = Transaction::None;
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
    if (!observer_)
        return;
    // Observers live on the main thread, where the clock's statements are told too: from the
    // link's thread the news is queued there, ahead of the end of the wait for this statement.
    if (link_ && link_->isCurrent()) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [observer = observer_, sql] { observer(sql); }, Qt::QueuedConnection);
        return;
    }
    observer_(sql);
}

void DbConnection::setWaitObserver(std::function<void(bool waiting)> observer)
{
    waitObserver_ = std::move(observer);
    if (link_)
        link_->setWaitObserver(waitObserver_);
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
    if (awayFromLink())
        return onLink([this] { return beginTransaction(); });
    if (!ready(true))
        return false;
    if (backend_ == Backend::SqlServer) {
        transaction_ = Transaction::Owed;
        return true;
    }
    const bool begun = QSqlQuery(database()).exec(QStringLiteral("BEGIN IMMEDIATE"));
    transaction_ = begun ? Transaction::Open : Transaction::None;
    return begun;
}

bool DbConnection::commitTransaction()
{
    if (awayFromLink())
        return onLink([this] { return commitTransaction(); });
    const bool wasOpen = isOpen();
    const bool committed = wasOpen
                           && (backend_ == Backend::SqlServer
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
    if (wasOpen && backend_ == Backend::None && login_) {
        commitOutcomeUnknown_ = true;
        sinceLoginAttempt_.invalidate();
    }
    return false;
}

bool DbConnection::rollbackTransaction()
{
    if (awayFromLink())
        return onLink([this] { return rollbackTransaction(); });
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
                            && (backend_ == Backend::SqlServer ? runOnServer(QStringLiteral("ROLLBACK TRANSACTION"))
                                                               : database().rollback());
    if (!rolledBack)
        noteFailure();
    // Either way the transaction is over: rolled back here, or by the server with the lost link.
    transaction_ = Transaction::None;
    return rolledBack;
}

QString DbConnection::batchText(const QString &adapted)
{
    if (transaction_ != Transaction::Owed)
        return adapted;
    transaction_ = Transaction::Open;
    // Lines of one batch: SQL Server runs the begin, then the statement inside the transaction.
    return QStringLiteral("BEGIN TRANSACTION\r\n") + adapted;
}

bool DbConnection::runOnServer(const QString &sql)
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
