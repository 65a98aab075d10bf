#pragma once

#include <QString>

// The calls of the database component at which a failure can be injected, so that tests can
// show the station survives every failure the database can give in the middle of a write.
enum class DbOperation { OpenQuery, ExecuteStatement, CommitTransaction };

class DbFaults {
public:
    virtual ~DbFaults() = default;
    // True: this call fails as the database would fail it (false result, nothing run or
    // committed). sql is the statement as the station wrote it; empty for a commit.
    virtual bool fails(DbOperation operation, const QString &sql) = 0;
};
