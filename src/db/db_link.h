#pragma once

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QString>
#include <optional>

class DbConnection;

enum class DbBackend { None, SqlServer, Sqlite };

// The open connection as it stands where its link lives: the backend, the login, the transaction
// and the session's row counts, and everything done to them. Only DbConnection::onLink hands one
// out, on the link's thread, so code that touches the link cannot be written without the hop.
// What the owner sets (timeouts, fixed clock, faults, observers) stays with the DbConnection;
// this side reads it there.
class DbLink {
public:
    explicit DbLink(const DbConnection &owner);
    ~DbLink();
    DbLink(const DbLink &) = delete;
    DbLink &operator=(const DbLink &) = delete;

    DbBackend backend() const { return backend_; }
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

    // The statement as the backend runs it (the embedded backend rewrites the dialect).
    QString adapt(const QString &sql) const;
    // Tells the owner's statement observer, exactly as the station wrote it.
    void notifyStatement(const QString &sql) const;

    QSqlDatabase database() const;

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

    const DbConnection &owner_;
    DbBackend backend_ = DbBackend::None;
    std::optional<SqlServerLogin> login_;
    QElapsedTimer sinceLoginAttempt_;
    // Owed: begun by the station, not yet sent to the server. Open: sent, or (on a failed batch)
    // perhaps sent; a lost link ends it, as the server rolls it back.
    enum class Transaction { None, Owed, Open };
    Transaction transaction_ = Transaction::None;
    bool rowCountsOff_ = false;  // SET NOCOUNT ON holds on the SQL Server session
    bool commitOutcomeUnknown_ = false;
    QString connectionName_;
};
