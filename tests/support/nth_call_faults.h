#pragma once

#include "db/db_faults.h"

#include <map>

// Counts the database calls of each kind and, when armed, fails the nth call of one kind
// (counted from 1 since arming); every other call goes through.
class NthCallFaults : public DbFaults {
public:
    bool fails(DbOperation operation, const QString &) override
    {
        const int call = ++counts_[operation];
        return armed_ && operation == operation_ && call == nth_;
    }

    // Starts counting anew; with nth > 0 the nth call of `operation` will fail.
    void arm(DbOperation operation, int nth)
    {
        counts_.clear();
        operation_ = operation;
        nth_ = nth;
        armed_ = nth > 0;
    }
    void disarm() { armed_ = false; }
    int count(DbOperation operation) const
    {
        const auto found = counts_.find(operation);
        return found == counts_.end() ? 0 : found->second;
    }

private:
    std::map<DbOperation, int> counts_;
    DbOperation operation_ = DbOperation::OpenQuery;
    int nth_ = 0;
    bool armed_ = false;
};
