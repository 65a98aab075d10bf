#pragma once

#include <QString>

class QSqlDatabase;

// The production tables as an embedded SQLite database, for demos, training and tests. The
// station itself never creates tables; only tools and test fixtures call these.
//
// Every column is nullable and none is required beyond those of the production tables: texts
// are TEXT, weights NUMERIC, piece counts INTEGER, dates TEXT ('2026/12/10', and the server
// clock stamps as 'yyyy-MM-dd HH:mm:ss').

// Creates the tables on an open database. error (if given) receives the reason on failure.
bool createEmbeddedTables(QSqlDatabase &db, QString *error = nullptr);

// Creates the indexes on the roll numbers and the join keys. Bulk loaders call this after
// their inserts, which is much faster than keeping the indexes up to date row by row.
bool createEmbeddedIndexes(QSqlDatabase &db, QString *error = nullptr);

// Tables and indexes.
bool createEmbeddedSchema(QSqlDatabase &db, QString *error = nullptr);

// Makes a new database file holding the empty tables and their indexes. Refuses a file that
// already exists (remove it first); a file left half made by a failure is removed.
bool createEmbeddedDatabase(const QString &file, QString *error = nullptr);
