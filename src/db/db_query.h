#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class DbConnection;
class DbLink;
class QSqlQuery;

// Runs SQL text over a shared connection and exposes the current row. Rows are small, so a
// query reads all of them when it opens. Failures come back as false, never as an exception.
// Each call that needs the server hands its work to the link in one place (linked): the private
// functions that do that work take the DbLink, which exists only inside that hop.
class DbQuery {
public:
    DbQuery();
    ~DbQuery();
    DbQuery(const DbQuery &) = delete;
    DbQuery &operator=(const DbQuery &) = delete;

    void SetConnection(std::shared_ptr<DbConnection> connection);

    // A background query (the clock's) never waits for a new login: on a lost connection it
    // fails at once, so that the screen does not wait for a server that is away. Only what
    // the inspector asked for may wait, up to the login timeout.
    void SetBackground(bool background) { background_ = background; }

    // Runs a statement; a SELECT's rows are then open on the first row. A statement that returns
    // no rows (an UPDATE) also runs here and leaves no current row.
    bool OpenQuery(const QString &sql);
    // Sends the SELECTs a handler is about to open, in the order it will open them, to a SQL
    // Server as one batch: one round trip for all. Each OpenQuery of the next of them then takes
    // its rows from there. One whose result did not come back whole (it failed, or a statement
    // before it did; over ODBC a failure can also show on an empty result before it) is asked
    // again by itself when it is opened, so the caller sees what it would have seen asking them
    // one by one; unless the batch failed on the statement timeout: it then fails as it is. Opening anything else, any
    // other statement of this query and DropReadAhead drop what is left. Statements already ahead in that order are not
    // sent again; the embedded file answers within a frame and sends nothing ahead. Each statement sent is seen by the
    // statement observer when it goes. True when this call sent a batch.
    bool ReadAhead(const QStringList &selects);
    void DropReadAhead();
    bool IsEof() const;
    // "" for NULL and when there is no current row.
    QString ColumnText(int index) const;
    void MoveFirst();
    void MoveNext();
    int RecordCount() const;
    void CloseQuery();

    bool ExecuteStatement(const QString &sql);
    // How many rows the last ExecuteStatement inserted, changed or deleted, as the backend
    // counts them (SQLite's changes, ODBC's SQLRowCount); -1 after a failed statement, before
    // any, and when the backend cannot tell; meaningless after a SELECT. A conditional UPDATE
    // learns from it whether its condition still held.
    int RowsAffected() const;
    // Runs one INSERT, UPDATE or DELETE as ExecuteStatement does, and RowsAffected is then the
    // rows that statement itself changed, whatever else the server counts: on SQL Server its
    // batch ends with SELECT @@ROWCOUNT, read back, which holds the statement's own count after
    // its triggers have run and also under SET NOCOUNT ON (a trigger's own counted DONEINPROC
    // would otherwise stand for the statement's, and NOCOUNT leaves no count at all). The
    // embedded file's count leaves triggers out by itself.
    bool ExecuteCounted(const QString &sql);

    // False when the transaction could not be begun or ended; a failed commit leaves the
    // transaction open, to be rolled back.
    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();
    // After a failed CommitTransaction: true when the link died on the commit, so it may have
    // been committed; only a read of what it wrote, once the link is back, tells.
    bool CommitOutcomeUnknown() const;

private:
    struct Cell {
        QString text;
        bool isNull = false;
    };
    using Rows = std::vector<std::vector<Cell>>;

    // Runs the work where the link lives, with the link in hand (DbConnection::onLink); false
    // without a connection.
    template <class Work> bool linked(Work work) const;

    // On the link: the work of OpenQuery, ReadAhead, ExecuteStatement and ExecuteCounted.
    bool open(DbLink &link, const QString &sql);
    bool readAhead(DbLink &link, const QStringList &selects);
    bool execute(DbLink &link, const QString &sql);
    bool executeCounted(DbLink &link, const QString &sql);
    // Reports the statement, adapts it and runs it; nothing when it did not run.
    std::optional<QSqlQuery> run(DbLink &link, const QString &sql) const;
    // Several statements as one batch, each reported in order (SQL Server only); lead, not
    // reported, goes first.
    std::optional<QSqlQuery> run(DbLink &link, const QStringList &statements, const QString &lead = QString()) const;
    // The current result's rows (none when it has no columns); nothing when the read broke off.
    std::optional<Rows> readRows(DbLink &link, QSqlQuery &query) const;
    // The results of the SELECTs of ReadAhead, each its rows or nothing when it did not come back.
    std::vector<std::optional<Rows>> runSelects(DbLink &link, const QStringList &selects) const;

    std::shared_ptr<DbConnection> connection_;
    Rows rows_;
    struct Ahead {
        QString sql;
        std::optional<Rows> rows; // nothing: to be asked again
        bool timedOut = false; // or, when the server did not answer in time, failed as it is
    };
    // The rows kept ahead for this statement, when it is the next one kept; nothing, and
    // whatever was kept dropped, when another statement comes first.
    std::optional<Ahead> takeAhead(const QString &sql);
    std::deque<Ahead> ahead_;
    // The last batch run failed on the statement timeout.
    mutable bool timedOut_ = false;
    int current_ = 0;
    int rowsAffected_ = -1;
    bool background_ = false;
};
