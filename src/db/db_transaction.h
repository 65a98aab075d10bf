#pragma once

#include "db/db_query.h"

// One transaction of a save: begun when made, rolled back when it goes out of scope unless it
// was committed, so a failed step or an early return never leaves half a save behind.
class DbTransaction {
public:
    explicit DbTransaction(DbQuery &query) : query_(query), begun_(query.BeginTransaction()) {}
    ~DbTransaction()
    {
        if (begun_ && !ended_)
            query_.RollbackTransaction();
    }
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    // False when no transaction could be begun: nothing may then be written.
    bool begun() const { return begun_; }

    // False when the commit failed; the transaction is then rolled back.
    bool commit()
    {
        if (!begun_ || ended_)
            return false;
        ended_ = query_.CommitTransaction();
        outcomeUnknown_ = !ended_ && query_.CommitOutcomeUnknown();
        return ended_;
    }
    // After a failed commit: the link died on it, so it may have been committed after all.
    bool outcomeUnknown() const { return outcomeUnknown_; }

private:
    DbQuery &query_;
    bool begun_;
    bool ended_ = false;
    bool outcomeUnknown_ = false;
};
