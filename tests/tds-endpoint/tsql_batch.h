#pragma once

#include <QString>
#include <QStringList>

// A batch as SQL Server reads it: statements one after another, with or without semicolons
// between them ("SET NOCOUNT ON UPDATE ..." is two). Each comes back as its own text, in order.
QStringList batchStatements(const QString &batch);

// The T-SQL forms of one statement that SQLite reads otherwise, in SQLite's: N'...' literals
// as plain ones, TOP n (or TOP (n)) as LIMIT n at the end of its SELECT, and + beside a text
// literal or a text column of the production tables as || (SQLite's + adds numbers).
QString tsqlForSqlite(const QString &statement);
