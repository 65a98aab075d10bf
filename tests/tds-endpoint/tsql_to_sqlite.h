#pragma once

#include <QString>

// One T-SQL statement of the kinds the station sends, as the store (SQLite) reads it. Each
// rewrite follows what SQL Server documents for the form:
//   N'...'                 a Unicode literal: a plain literal (the store's text is Unicode)
//   TOP n, TOP (n)         the first n rows of the SELECT: LIMIT n at its end
//   +                      beside a text literal or a varchar column: concatenation, ||
//   ISNULL(a, b)           b when a is NULL: IFNULL(a, b)
//   GETDATE()              the server's clock as a datetime: the literal of now
//   WITH (UPDLOCK, ...)    table hints: dropped, the endpoint's lock table takes them
//                          (statement_scope.h); the store itself has no row locks
// Nothing inside a literal, a quoted name or a comment is touched.
// now: what GETDATE() answers, 'yyyy-MM-dd HH:mm:ss.zzz'.
QString tsqlForSqlite(const QString &statement, const QString &now);
