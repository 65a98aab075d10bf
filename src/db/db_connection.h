#pragma once

#include "db/db_faults.h"
#include "db/db_link_thread.h"
#include "db/link_timeouts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

// The open connection shared by the connector and its queries. Statements arrive in the
// SQL Server dialect; the embedded backend adapts them before running them. A SQL Server link
// opened on the application's main thread lives on a thread of its own (DbLinkThread), and
// every call that touches it runs there while the screen keeps painting.
class DbConnection {
public:
    enum class Backend { None, SqlServer, Sqlite };

    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    Backend backend() const { return backend_; }
    bool isOpen() const;

    // Opens the backend; false on failure. The embedded file then stays unusable; a SQL Server
    // login is kept, and ready() logs in again later.
    bool openSqlServer(const QString &host, int port, const QString &database, const QString &user,
                       const QString &password);
    bool openSqlite(const QString &file);
    // Closes the connection and forgets the login.
    void close();

    // Before a statement: true when the connection can take one. A SQL Server connection that was
    // lost, or never came up, logs in again first, without a word, when the caller may wait for
    // a login, the last attempt lies the reconnection interval back, and no transaction was open
    // on the lost link (its statements must fail until it is rolled back: a new link would
    // write half a save outside the transaction).
    bool ready(bool mayWait);
    // After a failed statement: a SQL Server connection whose link died counts as lost from now.
    void noteFailure();
    // After a statement, whether it succeeded or failed: one that began with SET NOCOUNT ON
    // leaves SQL Server without row counts for the rest of the session.
    void noteRowCounts(const QString &sql);
    // Before a statement whose row count is read (a conditional UPDATE learns from it whether its
    // condition held): the counts are turned back on when a statement turned them off. Done here,
    // and not after every such statement, so that a save whose statements all set NOCOUNT
    // themselves, and the reads after it, pay no round trip for it.
    void restoreRowCounts();

    // The statement timeout and the reconnection interval; a new statement timeout holds from
    // the next login.
    LinkTimeouts timeouts() const { return timeouts_; }
    void setTimeouts(const LinkTimeouts &timeouts) { timeouts_ = timeouts; }

    // The statement as the backend runs it (the embedded backend rewrites the dialect).
    QString adapt(const QString &sql) const;

    // Seen before every statement, exactly as the station wrote it; used by tools that trace.
    void setStatementObserver(std::function<void(const QString &)> observer);
    void notifyStatement(const QString &sql) const;

    // Tests only: a fault injector asked before each query, statement and commit; null: none.
    void setFaults(std::shared_ptr<DbFaults> faults) { faults_ = std::move(faults); }
    bool faultInjected(DbOperation operation, const QString &sql) const
    {
        return faults_ && faults_->fails(operation, sql);
    }

    // The embedded database's GETDATE(): the machine's local time unless a fixed time is set.
    void setFixedClock(std::optional<QDateTime> when);
    std::optional<QDateTime> fixedClock() const { return fixedClock_; }

    // Only where the link lives: inside onLink, or on the thread that opened the embedded file.
    QSqlDatabase database() const;

    // Runs the work where the link lives and returns what it returns: at once for the embedded
    // file and for a link opened off the main thread, else on the link's thread (DbLinkThread).
    template <class Work> auto onLink(Work work) const -> decltype(work())
    {
        if (!link_ || link_->isCurrent())
            return work();
        if constexpr (std::is_void_v<decltype(work())>) {
            link_->run(work);
        } else {
            std::optional<decltype(work())> result;
            link_->run([&] { result.emplace(work()); });
            return std::move(*result);
        }
    }
    // True on any thread but the link's, where a call must go through onLink.
    bool awayFromLink() const { return link_ && !link_->isCurrent(); }
    // True while the main thread waits for the link; its events still run meanwhile.
    bool waiting() const { return link_ && link_->waiting(); }
    // Told true as such a wait begins and false as it ends, on the waiting thread.
    void setWaitObserver(std::function<void(bool waiting)> observer);

    // One transaction at a time on this connection; false when it cannot be begun or ended.
    // A failed commit leaves the transaction to be rolled back. On SQL Server they are the
    // statements BEGIN, COMMIT and ROLLBACK TRANSACTION; the begin is not sent by itself but in
    // front of the transaction's first batch (see batchText), which saves it a round trip. A
    // transaction that sent nothing commits as a begin and a commit in one batch and rolls back
    // without a word.
    // The embedded database takes its write lock at the start, so that two stations sharing
    // a file wait for each other there instead of failing halfway through a save.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();
    // After a failed commit: true when the link died on it, so the server may have committed
    // or not. The next login may then go at once, to ask it which.
    bool commitOutcomeUnknown() const { return commitOutcomeUnknown_; }
    // The batch to send for a statement already adapted: on SQL Server, with the begin of a
    // transaction still owed in front of it. Called just before the batch goes out; from then
    // on the transaction counts as open, even if the batch fails: the begin may have run, and
    // only the rollback can tell.
    QString batchText(const QString &adapted);

private:
    struct SqlServerLogin {
        QString host;
        int port;
        QString database;
        QString user;
        QString password;
    };
    bool logIn();
    void dropLink();
    // A transaction statement on the SQL Server link; false when it failed.
    bool runOnServer(const QString &sql);

    Backend backend_ = Backend::None;
    std::optional<SqlServerLogin> login_;
    LinkTimeouts timeouts_;
    QElapsedTimer sinceLoginAttempt_;
    // Owed: begun by the station, not yet sent to the server. Open: sent, or (on a failed batch)
    // perhaps sent; a lost link ends it, as the server rolls it back.
    enum class Transaction { None, Owed, Open };
    Transaction transaction_ = Transaction::None;
    bool rowCountsOff_ = false;  // SET NOCOUNT ON holds on the SQL Server session
    bool commitOutcomeUnknown_ = false;
    QString connectionName_;
    std::function<void(const QString &)> observer_;
    std::optional<QDateTime> fixedClock_;
    std::shared_ptr<DbFaults> faults_;
    std::function<void(bool)> waitObserver_;
    std::unique_ptr<DbLinkThread> link_;
};
