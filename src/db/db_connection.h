#pragma once

#include "db/db_faults.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The open connection shared by the connector and its queries. Statements arrive in the
// SQL Server dialect; the embedded backend adapts them before running them.
class DbConnection {
public:
    enum class Backend { None, SqlServer, Sqlite };

    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    Backend backend() const { return backend_; }
    bool isOpen() const;

    // Opens the backend; false on failure (the connection then stays unusable).
    bool openSqlServer(const QString &host, int port, const QString &database, const QString &user,
                       const QString &password);
    bool openSqlite(const QString &file);
    void close();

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

    QSqlDatabase database() const;

    // One transaction at a time on this connection; false when it cannot be begun or ended.
    // The embedded database takes its write lock at the start, so that two stations sharing
    // a file wait for each other there instead of failing halfway through a save.
    bool beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();

private:
    Backend backend_ = Backend::None;
    QString connectionName_;
    std::function<void(const QString &)> observer_;
    std::optional<QDateTime> fixedClock_;
    std::shared_ptr<DbFaults> faults_;
};
