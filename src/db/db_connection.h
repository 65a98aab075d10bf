#pragma once

#include "db/db_faults.h"
#include "db/db_link.h"
#include "db/db_link_thread.h"
#include "db/link_timeouts.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

// The open connection shared by the connector and its queries. Statements arrive in the
// SQL Server dialect; the embedded backend adapts them before running them. A SQL Server link
// opened on the application's main thread lives on a thread of its own (DbLinkThread), and
// every call that touches it runs there while the screen keeps painting.
//
// The link's state is a DbLink that only onLink hands out, on the link's thread: whatever needs
// the link goes through that one hop, and nothing else can reach it. What stays here is the
// owner's: the thread, the timeouts, the clock, the observers and the fault injector.
class DbConnection {
public:
    using Backend = DbBackend;

    DbConnection();
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    Backend backend() const;
    bool isOpen() const;

    // Opens the backend; false on failure. The embedded file then stays unusable; a SQL Server
    // login is kept, and the next statement that may wait logs in again (DbLink::ready).
    bool openSqlServer(const QString &host, int port, const QString &database, const QString &user,
                       const QString &password);
    bool openSqlite(const QString &file);
    // Closes the connection and forgets the login.
    void close();

    // Runs the work where the link lives, with the link in hand, and returns what it returns: at
    // once for the embedded file and for a link opened off the main thread, else on the link's
    // thread (DbLinkThread).
    template <class Work> auto onLink(Work work) const -> decltype(work(std::declval<DbLink &>()))
    {
        DbLink &link = *link_;
        if (!thread_ || thread_->isCurrent())
            return work(link);
        using Result = decltype(work(link));
        if constexpr (std::is_void_v<Result>) {
            thread_->run([&] { work(link); });
        } else {
            std::optional<Result> result;
            thread_->run([&] { result.emplace(work(link)); });
            return std::move(*result);
        }
    }

    // The statement timeout and the reconnection interval; a new statement timeout holds from
    // the next login.
    LinkTimeouts timeouts() const { return timeouts_; }
    void setTimeouts(const LinkTimeouts &timeouts) { timeouts_ = timeouts; }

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

    // True while the main thread waits for the link; its events still run meanwhile.
    bool waiting() const { return thread_ && thread_->waiting(); }
    // Told true as such a wait begins and false as it ends, on the waiting thread.
    void setWaitObserver(std::function<void(bool waiting)> observer);

private:
    LinkTimeouts timeouts_;
    std::function<void(const QString &)> observer_;
    std::optional<QDateTime> fixedClock_;
    std::shared_ptr<DbFaults> faults_;
    std::function<void(bool)> waitObserver_;
    std::unique_ptr<DbLink> link_;
    std::unique_ptr<DbLinkThread> thread_;
};
