#pragma once

#include "tds_collation.h"

#include <QSqlDatabase>

struct sqlite3;

// The column types of the production tables at the mill, which the store (an SQLite file,
// where any column takes any value) does not keep: a weight is decimal(18,2), so a value is
// stored rounded to two places (0.285 becomes 0.29, half away from zero, as SQL Server rounds
// a decimal into a smaller scale) and one past 16 integer digits fails with 8115; a piece count
// is smallint and fails past its range with 8115. The text columns, NOT NULL and primary keys
// declared in mill_schema.h fail as SQL Server fails them: 2628 for text longer than its
// varchar (trailing blanks excepted), 515 for a NULL, 2627 for a key that is there already, as
// the collation compares keys. Temporary triggers of the session's own connection apply them to
// every write; handle is the connection's, for the byte length in the collation's code page.
bool installColumnRules(QSqlDatabase &db, sqlite3 *handle, const Collation &collation);
