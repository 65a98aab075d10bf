#pragma once

#include "lock_table.h"

#include <QString>
#include <vector>

// What one statement reads and writes, as the lock manager needs it: for every table it names,
// the range of the table's seek key that its conditions pin down with values (equalities joined
// by AND, followed through joins: "A.ROLL_NUM = 'R1' AND H.ROLL_NUM = A.ROLL_NUM" pins both),
// and how it touches it (read, read under UPDLOCK / HOLDLOCK, write, insert). A condition with
// OR pins nothing: the statement then scans its tables, and so waits on any row locked in them,
// as SQL Server's scan does.
struct StatementScope {
    enum class Kind { Other, Select, Insert, Update, Delete };
    Kind kind = Kind::Other;
    std::vector<LockRequest> requests;
    // Whether the statement keeps locks to the end of its transaction (hints), or writes.
    bool holdsLocks = false;
};

StatementScope statementScope(const QString &sql);
