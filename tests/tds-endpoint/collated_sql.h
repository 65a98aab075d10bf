#pragma once

#include <QString>

struct sqlite3;

// SQL Server compares varchar as the database's collation does; both a Korean mill's
// (Korean_Wansung_CI_AS) and a Western one's (Latin1_General_CI_AS) are case-insensitive, and
// every comparison of varchar ignores trailing blanks. SQLite compares bytes. These make the
// store compare text the same way.

inline constexpr char kMillCollation[] = "MILL_CI";

// Registers the collation on a session's connection; false when SQLite refuses it.
bool registerMillCollation(sqlite3 *handle);

// The statement (already in SQLite's dialect) with the collation on the right-hand side of each
// comparison (=, <>, <, >, <=, >=, IN), which SQLite then uses for text on both sides, and on
// each item of ORDER BY and GROUP BY. Numbers compare as before: a collation only affects text.
QString withMillCollation(const QString &sql);
