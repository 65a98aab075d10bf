#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <shared_mutex>
#include <vector>

// The endpoint's lock manager, shared by every session. Writes are applied to the store at once,
// so what keeps another session from reading or overwriting them before the commit is this
// table, as SQL Server's lock manager does: a session's transaction holds exclusive locks on the
// keys of the rows it wrote and update or shared locks on the key ranges it read under UPDLOCK or
// HOLDLOCK, until it commits or rolls back. Another session's statement waits while one of them
// conflicts with what it reads or writes.
//
// Keys are the values of a table's seek key (its leading index columns), compared as the
// collation compares them; a range is a leading part of a key (none: the whole table).
enum class LockMode {
    Read,       // a plain read under READ COMMITTED: waits on exclusive locks, holds nothing
    HeldRead,   // HOLDLOCK: a shared key range held to the end of the transaction
    Update,     // UPDLOCK: an update key range held to the end of the transaction
    Write,      // UPDATE / DELETE over a range; holds exclusive locks on the rows it wrote
    Insert,     // INSERT of a key; waits on held ranges that cover it
    Exclusive,  // held only: a written row's key
};

struct LockRequest {
    QString table;
    QStringList range;  // normalised key values, leading columns first
    LockMode mode;
};

class LockTable {
public:
    using Owner = int;
    enum class Wait { Changed, Cancelled, Deadlock, TimedOut };

    // Taken around a statement's check, run and acquisition: shared by plain reads, exclusive by
    // everything that writes or holds locks, so nothing changes between the check and the run.
    std::shared_mutex &gate() { return gate_; }

    // Owners other than owner whose locks conflict with one of the requests; with the
    // generation to hand to waitForChange.
    std::set<Owner> conflicts(Owner owner, const std::vector<LockRequest> &requests, quint64 *generation) const;
    // Waits until some lock is released after generation, or cancelled is set, or waiting on
    // blockers would close a cycle of sessions waiting on each other (this one is the victim),
    // or the deadline passes.
    Wait waitForChange(Owner owner, const std::set<Owner> &blockers, quint64 generation,
                       const std::atomic_bool &cancelled,
                       std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
    void hold(Owner owner, const LockRequest &lock);
    void releaseAll(Owner owner);
    // Wakes every waiter so it looks at its cancel flag.
    void wakeAll();

    // A key value as the announced collation compares it: case-insensitive, trailing blanks ignored.
    static QString normalised(const QString &value);

private:
    struct Held {
        Owner owner;
        LockRequest lock;
    };
    bool reaches(Owner from, Owner to, std::set<Owner> &seen) const;

    std::shared_mutex gate_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Held> held_;
    std::map<Owner, std::set<Owner>> waitsFor_;
    quint64 generation_ = 0;
};
