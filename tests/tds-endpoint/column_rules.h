#pragma once

#include <QSqlDatabase>

// The column types of the production tables at the mill, which the store (an SQLite file,
// where any column takes any value) does not keep: a weight is decimal(18,2), so a value is
// stored rounded to two places (0.285 becomes 0.29, half away from zero, as SQL Server rounds
// a decimal into a smaller scale) and one past 16 integer digits fails with 8115; a piece count
// is smallint and fails past its range with 8115. Temporary triggers of the session's own
// connection apply them to every write.
bool installColumnRules(QSqlDatabase &db);
