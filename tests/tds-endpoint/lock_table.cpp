/*
 * Keeps every held lock in one list and the waits-for edges in one map, both guarded by mutex_,
 * with a generation counter that each releaseAll raises. A statement calls conflicts to get the
 * owners blocking it together with the current generation, then passes both to waitForChange.
 * waitForChange refuses with Deadlock when a blocker already waits on this owner, directly or
 * through others; otherwise it sleeps on changed_ until the generation moves or the cancel flag is
 * set. After any wake the caller must call conflicts again, since nothing says the conflict is
 * gone. hold records a lock, skipping exact duplicates; releaseAll drops all of an owner's locks
 * and wakes every waiter.
 */
#include "lock_table.h"

namespace {

// Two ranges overlap when the shorter is a leading part of the longer.
bool overlap(const QStringList &a, const QStringList &b)
{
    // Only the common leading part is compared: ["R1"] against ["R1","2026/12/10"] overlaps, and
    // an empty range compares nothing and overlaps every range, which is how a whole-table lock
    // meets any key.
    const qsizetype n = qMin(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// SQL Server's compatibility of what is asked with what is held, reduced to the modes above.
bool conflicting(LockMode asked, LockMode held)
{
    switch (asked) {
    case LockMode::Read:
    case LockMode::HeldRead:
        return held == LockMode::Exclusive;
    case LockMode::Update:
        return held == LockMode::Exclusive || held == LockMode::Update;
    case LockMode::Write:
        return held == LockMode::Exclusive || held == LockMode::Update || held == LockMode::HeldRead;
    case LockMode::Insert:
        // An insert never waits on Exclusive row locks, only on held Update or HeldRead ranges
        // that cover its key.
        return held == LockMode::Update || held == LockMode::HeldRead;
    case LockMode::Exclusive:
        break;
    }
    // Reached only when Exclusive is asked, which conflicts with every held mode.
    return true;
}

} // namespace

QString LockTable::normalised(const QString &value)
{
    qsizetype end = value.size();
    // Only trailing blanks are dropped, so "R1  " and "r1" normalise alike but " R1" stays
    // different.
    while (end > 0 && value.at(end - 1) == QLatin1Char(' '))
        --end;
    return value.left(end).toCaseFolded();
}

std::set<LockTable::Owner> LockTable::conflicts(Owner owner, const std::vector<LockRequest> &requests,
                                                quint64 *generation) const
{
    std::lock_guard lock(mutex_);
    *generation = generation_;
    std::set<Owner> owners;
    for (const Held &h : held_) {
        // An owner's own locks never block it.
        if (h.owner == owner)
            continue;
        for (const LockRequest &r : requests) {
            // Table names match in any case, but range values are compared exactly, so callers
            // must pass them through normalised first.
            if (r.table.compare(h.lock.table, Qt::CaseInsensitive) == 0 && conflicting(r.mode, h.lock.mode)
                && overlap(r.range, h.lock.range))
                owners.insert(h.owner);
        }
    }
    return owners;
}

bool LockTable::reaches(Owner from, Owner to, std::set<Owner> &seen) const
{
    if (from == to)
        return true;
    // A node already visited returns false, which stops cycles that do not pass through to from
    // recursing forever.
    if (!seen.insert(from).second)
        return false;
    const auto it = waitsFor_.find(from);
    if (it == waitsFor_.end())
        return false;
    for (Owner next : it->second) {
        if (reaches(next, to, seen))
            return true;
    }
    return false;
}

LockTable::Wait LockTable::waitForChange(Owner owner, const std::set<Owner> &blockers, quint64 generation,
                                         const std::atomic_bool &cancelled,
                                         std::optional<std::chrono::steady_clock::time_point> deadline)
{
    std::unique_lock lock(mutex_);
    // Example: A waits on B, and B now asks to wait on {A}; reaches(A, B) follows A to B and
    // returns true, so B is the victim and its own edge is never recorded.
    for (Owner blocker : blockers) {
        std::set<Owner> seen;
        if (reaches(blocker, owner, seen))
            return Wait::Deadlock;
    }
    waitsFor_[owner] = blockers;
    const auto woken = [&] { return generation_ != generation || cancelled.load(); };
    // Without a deadline the wait returns only once the predicate holds, so changed stays true.
    bool changed = true;
    if (deadline)
        changed = changed_.wait_until(lock, *deadline, woken);
    else
        changed_.wait(lock, woken);
    // The edge is removed before returning so that a session no longer waiting cannot make another
    // one a deadlock victim.
    waitsFor_.erase(owner);
    // A cancel wins over a generation change that happened at the same time.
    if (cancelled.load())
        return Wait::Cancelled;
    return changed ? Wait::Changed : Wait::TimedOut;
}

void LockTable::hold(Owner owner, const LockRequest &request)
{
    std::lock_guard lock(mutex_);
    for (const Held &h : held_) {
        // Only an identical lock is skipped; the table name is compared case-sensitively here,
        // unlike in conflicts.
        if (h.owner == owner && h.lock.mode == request.mode && h.lock.range == request.range
            && h.lock.table == request.table)
            return;
    }
    held_.push_back({owner, request});
}

void LockTable::releaseAll(Owner owner)
{
    {
        std::lock_guard lock(mutex_);
        std::erase_if(held_, [owner](const Held &h) { return h.owner == owner; });
        // Raised even when the owner held nothing, so every waiter wakes and re-checks.
        ++generation_;
    }
    changed_.notify_all();
}

void LockTable::wakeAll()
{
    {
        // Taking and dropping the mutex makes a waiter that has checked its predicate but not yet
        // slept finish going to sleep before the notify, so the wake is not lost.
        std::lock_guard lock(mutex_);
    }
    changed_.notify_all();
}
