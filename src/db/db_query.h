#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

class DbConnection;
class QSqlQuery;

// Runs SQL text over a shared connection and exposes the current row. Rows are small, so a
// query reads all of them when it opens. Failures come back as false, never as an exception.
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
    // no rows (an UPDATE) also runs here and leaves no current row. The cursor and lock arguments
    // are accepted for the callers' sake and carry no meaning here.
    bool OpenQuery(const QString &sql, int cursorType = 1, int lockType = 3);
    // Runs several SELECTs and opens the first one's rows, as OpenQuery opens a query's; NextResult
    // then opens the next one's. On SQL Server they go as one batch, one round trip; the embedded
    // backend runs them one after another. Each is seen by the statement observer, in order. False
    // when the first failed (or when any is failed by an injected fault: then none runs). Over
    // ODBC a failure also shows on the result before it when that one has no rows: FreeTDS looks
    // past its end for a row.
    bool OpenQueries(const QStringList &selects);
    // The rows of the next SELECT of the last OpenQueries, open on the first; false, with no rows
    // open, when that statement failed or there is none.
    bool NextResult();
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

private:
    struct Cell {
        QString text;
        bool isNull = false;
    };
    using Rows = std::vector<std::vector<Cell>>;

    // Reports the statement, adapts it and runs it; nothing when it did not run.
    std::optional<QSqlQuery> run(const QString &sql) const;
    // Several statements as one batch, each reported in order (SQL Server only); lead, not
    // reported, goes first.
    std::optional<QSqlQuery> run(const QStringList &statements, const QString &lead = QString()) const;
    // The current result's rows (none when it has no columns); nothing when the read broke off.
    std::optional<Rows> readRows(QSqlQuery &query) const;
    // The results of the SELECTs of OpenQueries, each its rows or nothing when it failed.
    std::vector<std::optional<Rows>> runSelects(const QStringList &selects) const;

    std::shared_ptr<DbConnection> connection_;
    Rows rows_;
    // The later SELECTs' results of the last OpenQueries, not yet opened.
    std::deque<std::optional<Rows>> nextResults_;
    int current_ = 0;
    int rowsAffected_ = -1;
    bool background_ = false;
};
