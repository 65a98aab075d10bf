#pragma once

#include "lock_table.h"
#include "server_faults.h"
#include "tds_collation.h"
#include "undo_log.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

struct StatementScope;
struct sqlite3;
namespace tds {
class Writer;
}

// A session's side of the store, run on the session's own thread: its connection to the file,
// its transaction, its locks and its undo log. Writes reach the file at once; the lock table
// keeps other sessions off them, and a rollback undoes them. Every call answers with the tokens
// of the reply; a statement stops early, its reply unfinished, when cancelled is set (an
// ATTENTION), and the caller then answers the attention instead.
class SessionStore {
public:
    SessionStore(QString databaseFile, Collation collation, LockTable &locks, LockTable::Owner owner,
                 const std::atomic_bool &cancelled);
    ~SessionStore();
    SessionStore(const SessionStore &) = delete;
    SessionStore &operator=(const SessionStore &) = delete;

    bool open();
    // After the login: the database it named, and whether the server's user options start the
    // session with NOCOUNT on.
    void loggedIn(const QString &database, bool noCount);
    // What the endpoint's control commands made of the server at the time of the request.
    void setFaults(const ServerFaults &faults) { faults_ = faults; }
    bool isOpen() const { return handle_ != nullptr; }
    bool inTransaction() const { return !transactionId_.isEmpty(); }
    // now: what GETDATE() answers, as 'yyyy-MM-dd HH:mm:ss'. victimAt: the text (the control
    // command deadlock) whose statement is chosen as a deadlock victim; "" for none.
    // False when a statement failed or was cancelled.
    bool batch(const QString &sql, const QString &now, tds::Writer &out, const QString &victimAt = QString());
    enum TransactionRequest : quint16 { kBegin = 5, kCommit = 7, kRollback = 8 };
    void transaction(quint16 request, bool beginAnother, tds::Writer &out);
    // A statement was chosen as a deadlock victim (the control command deadlock): the whole open
    // transaction, its BEGIN included, is rolled back and it is answered with error 1205.
    void chosenAsDeadlockVictim(tds::Writer &out);
    // Stops a running statement of the store; from any thread.
    void interrupt();

private:
    enum class Outcome { Ran, Cancelled, Deadlock, TimedOut };
    // The statement in the store's dialect.
    static QString sqliteText(const QString &statement, const QString &now);
    // False with *why when the batch fails as SQL Server compiles it: the statement is not valid
    // SQL, or names a column its table does not have. An unknown table is no error here: SQL
    // Server resolves it when the statement runs (deferred name resolution).
    bool parses(const QString &statement, const QString &now, QString *why);
    void fail(tds::Writer &out, qint32 number, const QString &message, quint8 severity = 16);
    // False when the rest of the batch must not run.
    bool runStatement(const QString &sql, const QString &now, tds::Writer &out);
    // sql: the statement as the client sent it, adapted: as the store runs it.
    void runOnStore(const QString &sql, const QString &adapted, const QString &now, tds::Writer &out);
    // The statement in the store's dialect, with the session's @@ values and the catalog views.
    QString storeText(const QString &sql, const QString &now);
    Outcome underLocks(const StatementScope &scope, const std::function<void()> &run);
    bool waitFor(const QString &delay);
    void begin(tds::Writer &out);
    // Ends the transaction: keeps or undoes its writes and lets go of its locks.
    bool end(bool commit, QString *error);
    QByteArray nextTransactionId();

    QString databaseFile_;
    Collation collation_;
    LockTable &locks_;
    LockTable::Owner owner_;
    const std::atomic_bool &cancelled_;
    QString connectionName_;
    UndoLog undo_;
    std::mutex handleMutex_;
    sqlite3 *handle_ = nullptr;
    bool failed_ = false;
    quint16 more_ = 0;              // DONE_MORE while statements of the batch follow
    int lockTimeoutMillis_ = -1;    // SET LOCK_TIMEOUT; -1: wait as long as it takes
    bool noCount_ = false;      // SET NOCOUNT ON: no row counts in the DONE tokens
    qint64 rowCount_ = 0;       // @@ROWCOUNT: the rows of the session's last statement
    QString databaseName_;      // as the login named it
    ServerFaults faults_;
    // A trigger rolled the store's transaction back (RAISE(ROLLBACK)): what it raised, for
    // SQL Server's 3609 once the statement's locks are let go.
    std::optional<std::pair<qint32, QString>> endedInTrigger_;
    QByteArray transactionId_;  // empty: no transaction open
    int trancount_ = 0;         // @@TRANCOUNT: BEGIN TRANSACTION nests
    quint64 transactions_ = 0;
};
