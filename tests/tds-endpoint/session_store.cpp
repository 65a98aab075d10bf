#include "session_store.h"

#include "catalog_views.h"
#include "collated_sql.h"
#include "column_rules.h"
#include "server_errors.h"
#include "session_values.h"
#include "statement_scope.h"
#include "tds_result.h"
#include "tds_tokens.h"
#include "tsql_batch.h"
#include "tsql_to_sqlite.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTime>
#include <chrono>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <sqlite3.h>
#include <utility>

namespace {

// @@OPTIONS' bit for SET NOCOUNT ON.
constexpr qint64 kNoCountOption = 512;

bool isSessionOption(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("SET "), Qt::CaseInsensitive);
}

// SET NOCOUNT ON / OFF at the head of a batch: ON or OFF, or nothing when it has none.
std::optional<bool> noCountSetting(const QString &sql)
{
    static const QRegularExpression head(QStringLiteral("^\\s*SET\\s+NOCOUNT\\s+(ON|OFF)\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = head.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    return m.captured(1).compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
}

} // namespace

SessionStore::SessionStore(QString databaseFile, Collation collation, LockTable &locks, LockTable::Owner owner,
                           const std::atomic_bool &cancelled)
    : databaseFile_(std::move(databaseFile)), collation_(std::move(collation)), locks_(locks), owner_(owner),
      cancelled_(cancelled), connectionName_(QStringLiteral("tds-session-%1").arg(owner))
{
}

SessionStore::~SessionStore()
{
    // A session that ends with its transaction open has it rolled back, as SQL Server does.
    QString why;
    if (!transactionId_.isEmpty())
        end(false, &why);
    locks_.releaseAll(owner_);
    {
        std::lock_guard lock(handleMutex_);
        handle_ = nullptr;
    }
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase::database(connectionName_, false).close();
        QSqlDatabase::removeDatabase(connectionName_);
    }
}

bool SessionStore::open()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
    db.setDatabaseName(databaseFile_);
    // The gate keeps the endpoint's own sessions from writing at once; this covers a test that
    // reads the file beside them.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open() || !undo_.install(db, owner_))
        return false;
    // An automatic index is built with the column's own collation and then finds rows by bytes
    // where the statement compares them as the mill's collation (SQLite 3.40).
    if (!QSqlQuery(db).exec(QStringLiteral("PRAGMA automatic_index = OFF")))
        return false;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    std::lock_guard lock(handleMutex_);
    handle_ = *static_cast<sqlite3 *const *>(handle.data());
    return registerMillCollation(handle_) && installColumnRules(db, handle_, collation_);
}

void SessionStore::loggedIn(const QString &database, bool noCount)
{
    databaseName_ = database;
    noCount_ = noCount;
}

void SessionStore::interrupt()
{
    std::lock_guard lock(handleMutex_);
    if (handle_)
        sqlite3_interrupt(handle_);
}

void SessionStore::fail(tds::Writer &out, qint32 number, const QString &message, quint8 severity)
{
    failed_ = true;
    tds::error(out, number, message, severity);
    tds::done(out, tds::kDoneError | more_);
}

bool SessionStore::batch(const QString &sql, const QString &now, tds::Writer &out, const QString &victimAt)
{
    static const QRegularExpression
        transactionStatement(QStringLiteral("^\\s*(BEGIN|COMMIT|ROLLBACK)(\\s+TRAN(SACTION)?)?\\s*;?\\s*$"),
                             QRegularExpression::CaseInsensitiveOption);
    failed_ = false;
    const QStringList statements = batchStatements(sql);
    if (statements.isEmpty()) {
        more_ = 0;
        tds::done(out, tds::kDoneFinal);
        return true;
    }
    // SQL Server compiles the whole batch first: a syntax error or an unknown column anywhere runs
    // none of it.
    for (const QString &statement : statements) {
        QString why;
        if (!transactionStatement.match(statement).hasMatch() && !parses(statement, now, &why)) {
            more_ = 0;
            const ServerError e = serverErrorFor(why);
            fail(out, e.number, e.message);
            return false;
        }
    }
    // Every statement of the batch runs and answers with a DONE of its own; all but the last say
    // that more follows. As on SQL Server, a batch of several SELECTs is answered with each one's
    // COLMETADATA and ROW tokens closed by its DONE with DONE_MORE (the last's without), which
    // the client reads as one result set per SELECT; one that fails sends its ERROR and a DONE
    // with DONE_ERROR in its place, and the statements after it still run.
    QString ranSoFar;
    for (qsizetype i = 0; i < statements.size() && !cancelled_; ++i) {
        more_ = i + 1 < statements.size() ? tds::kDoneMore : 0;
        ranSoFar += QLatin1Char(' ') + statements[i];
        if (!victimAt.isEmpty() && ranSoFar.simplified().contains(victimAt.simplified())) {
            chosenAsDeadlockVictim(out);
            break;
        }
        const QRegularExpressionMatch m = transactionStatement.match(statements[i]);
        if (m.hasMatch()) {
            const QString verb = m.captured(1).toUpper();
            transaction(verb == QLatin1String("BEGIN")    ? kBegin
                        : verb == QLatin1String("COMMIT") ? kCommit
                                                          : kRollback,
                        false, out);
        } else if (!runStatement(statements[i], now, out)) {
            break;  // a deadlock victim's batch ends there
        }
    }
    more_ = 0;
    return !failed_ && !cancelled_;
}

QString SessionStore::sqliteText(const QString &statement, const QString &now)
{
    return withMillCollation(tsqlForSqlite(statement, now));
}

bool SessionStore::parses(const QString &statement, const QString &now, QString *why)
{
    static const QRegularExpression ownStatement(QStringLiteral("^\\s*(WAITFOR|SET)\\s"),
                                                 QRegularExpression::CaseInsensitiveOption);
    if (ownStatement.match(statement).hasMatch())
        return true;
    const QString text = sqliteText(withSessionValues(statement, {}), now);
    if (text.trimmed().isEmpty())
        return true;
    QSqlQuery query(QSqlDatabase::database(connectionName_, false));
    if (query.prepare(text))
        return true;
    *why = query.lastError().databaseText();
    return !why->contains(QLatin1String("syntax error")) && !why->contains(QLatin1String("incomplete input"))
           && !why->contains(QLatin1String("no such column"));
}

bool SessionStore::waitFor(const QString &delay)
{
    const QTime length = QTime::fromString(delay, QStringLiteral("HH:mm:ss"));
    QDeadlineTimer deadline(length.isValid() ? length.msecsSinceStartOfDay() : 0);
    while (!deadline.hasExpired()) {
        if (cancelled_)
            return false;
        QThread::msleep(static_cast<unsigned long>(qMin<qint64>(20, qMax<qint64>(1, deadline.remainingTime()))));
    }
    return true;
}

bool SessionStore::runStatement(const QString &sql, const QString &now, tds::Writer &out)
{
    static const QRegularExpression lockTimeout(QStringLiteral("^\\s*SET\\s+LOCK_TIMEOUT\\s+(-?[0-9]+)\\s*;?\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
    if (const QRegularExpressionMatch m = lockTimeout.match(sql); m.hasMatch())
        lockTimeoutMillis_ = m.captured(1).toInt();
    static const QRegularExpression waitForDelay(QStringLiteral("^\\s*WAITFOR\\s+DELAY\\s+'([0-9:]+)'\\s*;?\\s*$"),
                                                 QRegularExpression::CaseInsensitiveOption);
    // As on SQL Server, NOCOUNT holds for the rest of the session, not only for its batch.
    if (const auto noCount = noCountSetting(sql))
        noCount_ = *noCount;
    if (const QRegularExpressionMatch m = waitForDelay.match(sql); m.hasMatch()) {
        rowCount_ = 0;
        if (waitFor(m.captured(1)))
            tds::done(out, tds::kDoneFinal | more_);
        return true;
    }
    const QString adapted = storeText(sql, now);
    // Session options (SET QUOTED_IDENTIFIER ON, which Qt sends when it opens) change nothing here;
    // as on SQL Server they set @@ROWCOUNT to 0.
    if (adapted.trimmed().isEmpty() || isSessionOption(adapted)) {
        rowCount_ = 0;
        tds::done(out, tds::kDoneFinal | more_);
        return true;
    }
    const StatementScope scope = statementScope(sql);
    const Outcome outcome = underLocks(scope, [&] { runOnStore(sql, adapted, now, out); });
    if (endedInTrigger_) {
        // SQL Server's trigger that rolls back: the whole transaction is undone and the batch
        // is aborted with error 3609.
        const auto [number, raised] = *std::exchange(endedInTrigger_, std::nullopt);
        QString why;
        end(false, &why);
        failed_ = true;
        tds::transactionEndedInTrigger(out, number, raised, std::exchange(transactionId_, {}));
        return false;
    }
    if (outcome == Outcome::TimedOut)
        fail(out, 1222, QStringLiteral("Lock request time out period exceeded."));
    if (outcome == Outcome::Deadlock) {
        QString why;
        end(false, &why);
        tds::envChangeBytes(out, tds::kEnvRollbackTransaction, QByteArray(), std::exchange(transactionId_, {}));
        fail(out, 1205,
             QStringLiteral("Transaction (Process ID %1) was deadlocked on lock resources with another process and has "
                            "been chosen as the deadlock victim. Rerun the transaction.")
                 .arg(owner_),
             13);
        return false;
    }
    return true;
}

QString SessionStore::storeText(const QString &sql, const QString &now)
{
    const QString valued = withSessionValues(sql, {rowCount_, noCount_ ? kNoCountOption : 0, trancount_});
    const QString cataloged = withCatalogViews(valued, QSqlDatabase::database(connectionName_, false),
                                               {databaseName_, collation_.name, faults_.compatibilityLevel()});
    return sqliteText(cataloged, now);
}

void SessionStore::chosenAsDeadlockVictim(tds::Writer &out)
{
    failed_ = true;
    rowCount_ = 0;
    if (!transactionId_.isEmpty()) {
        QString why;
        end(false, &why);
    }
    tds::deadlockVictim(out, std::exchange(transactionId_, {}));
}

SessionStore::Outcome SessionStore::underLocks(const StatementScope &scope, const std::function<void()> &run)
{
    const bool writes = scope.holdsLocks || scope.kind == StatementScope::Kind::Other;
    std::optional<std::chrono::steady_clock::time_point> deadline;
    if (lockTimeoutMillis_ >= 0)
        deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(lockTimeoutMillis_);
    for (;;) {
        if (cancelled_)
            return Outcome::Cancelled;
        std::unique_lock<std::shared_mutex> exclusive(locks_.gate(), std::defer_lock);
        std::shared_lock<std::shared_mutex> shared(locks_.gate(), std::defer_lock);
        if (writes)
            exclusive.lock();
        else
            shared.lock();
        quint64 generation = 0;
        const std::set<LockTable::Owner> blockers = locks_.conflicts(owner_, scope.requests, &generation);
        if (blockers.empty()) {
            run();
            QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
            // Outside a transaction nothing was noted: the write is committed already.
            if (transactionId_.isEmpty())
                return Outcome::Ran;
            for (const LockRequest &request : scope.requests) {
                if (request.mode == LockMode::HeldRead || request.mode == LockMode::Update)
                    locks_.hold(owner_, request);
            }
            for (const UndoLog::WrittenKey &key : undo_.keysWrittenSinceMark(db))
                locks_.hold(owner_, {key.table, key.key, LockMode::Exclusive});
            return Outcome::Ran;
        }
        if (exclusive.owns_lock())
            exclusive.unlock();
        else
            shared.unlock();
        switch (locks_.waitForChange(owner_, blockers, generation, cancelled_, deadline)) {
        case LockTable::Wait::Changed:
            break;
        case LockTable::Wait::TimedOut:
            return Outcome::TimedOut;
        case LockTable::Wait::Cancelled:
            return Outcome::Cancelled;
        case LockTable::Wait::Deadlock:
            return transactionId_.isEmpty() ? Outcome::Cancelled : Outcome::Deadlock;
        }
    }
}

void SessionStore::runOnStore(const QString &sql, const QString &adapted, const QString &now, tds::Writer &out)
{
    const quint16 counted = (noCount_ ? tds::kDoneFinal : tds::kDoneCount) | more_;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    // Inside a session's transaction the statement runs in a store transaction of its own, so
    // that a trigger's RAISE(ROLLBACK) shows: it ends that store transaction, where RAISE(ABORT)
    // only fails the statement.
    const bool watched = !transactionId_.isEmpty() && QSqlQuery(db).exec(QStringLiteral("BEGIN"));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const bool ran = query.exec(adapted);
    const QString storeError = ran ? QString() : query.lastError().databaseText();
    if (watched) {
        std::lock_guard lock(handleMutex_);
        // An interrupted write inside a transaction ends it too; the attention is answered
        // instead, and the client's rollback follows.
        if (!ran && !cancelled_ && sqlite3_get_autocommit(handle_)) {
            endedInTrigger_ = {serverErrorFor(storeError).number, serverErrorFor(storeError).message};
            rowCount_ = 0;
            return;
        }
    }
    if (!ran) {
        rowCount_ = 0;
        if (watched)
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        const ServerError e = serverErrorFor(storeError);
        fail(out, e.number, e.message);
        return;
    }
    if (!query.isSelect()) {
        rowCount_ = qMax(0, query.numRowsAffected());
        query.finish();
        if (watched)
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
        // A trigger of the mill counts its own statement's rows ahead of the UPDATE's DONE.
        if (const auto triggered = faults_.triggerRows(updatedTable(sql)))
            tds::done(out, (noCount_ ? 0 : tds::kDoneCount) | tds::kDoneMore, 0, noCount_ ? 0 : *triggered,
                      tds::kDoneInProcToken);
        tds::done(out, counted, 0, noCount_ ? 0 : static_cast<quint64>(rowCount_));
        return;
    }
    ResultSet result;
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i)
        result.columns.push_back({record.fieldName(i), record.field(i).tableName()});
    while (query.next()) {
        std::vector<QVariant> row;
        for (int i = 0; i < record.count(); ++i)
            row.push_back(query.value(i));
        result.rows.push_back(std::move(row));
    }
    rowCount_ = static_cast<qint64>(result.rows.size());
    const QSqlError readError = query.lastError();
    query.finish();
    if (watched)
        QSqlQuery(db).exec(QStringLiteral("COMMIT"));
    if (readError.isValid()) {
        const ServerError e = serverErrorFor(readError.databaseText());
        fail(out, e.number, e.message);
        return;
    }
    qint32 number = 0;
    QString why;
    tds::Writer rows;
    if (!writeResult(rows, result, collation_, QLatin1Char('\'') + now + QLatin1Char('\''), &number, &why)) {
        fail(out, number, why);
        return;
    }
    out.bytes(rows.data());
    tds::done(out, counted, tds::kSelectCommand, noCount_ ? 0 : result.rows.size());
}

QByteArray SessionStore::nextTransactionId()
{
    ++transactions_;
    QByteArray id;
    for (int i = 0; i < 8; ++i)
        id.append(static_cast<char>((transactions_ >> (8 * i)) & 0xFF));
    return id;
}

void SessionStore::begin(tds::Writer &out)
{
    transactionId_ = nextTransactionId();
    trancount_ = 1;
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    undo_.begin(db);
    tds::envChangeBytes(out, tds::kEnvBeginTransaction, transactionId_, QByteArray());
}

bool SessionStore::end(bool commit, QString *error)
{
    QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
    bool ok = true;
    {
        std::unique_lock exclusive(locks_.gate());
        if (commit)
            undo_.forget(db);
        else
            ok = undo_.undo(db, error);
    }
    locks_.releaseAll(owner_);
    trancount_ = 0;
    return ok;
}

void SessionStore::transaction(quint16 request, bool beginAnother, tds::Writer &out)
{
    // BEGIN, COMMIT and ROLLBACK set @@ROWCOUNT to 0, as on SQL Server.
    rowCount_ = 0;
    if (request == kBegin) {
        // A nested BEGIN only counts: the outermost transaction is the one that commits.
        if (!transactionId_.isEmpty()) {
            ++trancount_;
            tds::done(out, tds::kDoneFinal | more_);
            return;
        }
        // Nothing is locked yet: the rows are locked as the transaction reads and writes them.
        begin(out);
        tds::done(out, tds::kDoneFinal | more_);
        return;
    }
    if (request != kCommit && request != kRollback) {
        fail(out, 8509, QStringLiteral("This transaction request is not supported."));
        return;
    }
    const bool commit = request == kCommit;
    if (transactionId_.isEmpty()) {
        fail(out, commit ? 3902 : 3903,
             commit ? QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION.")
                    : QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
        return;
    }
    // An inner COMMIT only counts down; a ROLLBACK ends every level at once.
    if (commit && trancount_ > 1) {
        --trancount_;
        tds::done(out, tds::kDoneFinal | more_);
        return;
    }
    QString why;
    if (!end(commit, &why)) {
        const ServerError e = serverErrorFor(why);
        fail(out, e.number, e.message);
        return;
    }
    tds::envChangeBytes(out, commit ? tds::kEnvCommitTransaction : tds::kEnvRollbackTransaction, QByteArray(),
                        std::exchange(transactionId_, {}));
    // Ending with autocommit still off opens the next transaction at once; it locks nothing
    // until it reads or writes.
    if (beginAnother)
        begin(out);
    tds::done(out, tds::kDoneFinal | more_);
}
