#pragma once

#include <QString>

// Rewrites the station's SQL Server statements for the embedded SQLite database:
//   SET NOCOUNT ON / OFF    removed (with the blanks after it on the same line and a ';')
//   ISNULL(                 IFNULL(
//   GETDATE()               the quoted text of now ('yyyy-MM-dd HH:mm:ss')
//   WITH (hint, ...)        table hints removed: a writer already holds the whole file's lock
// Keywords match whole words in any case. Text inside quoted literals ('...', where '' is an
// escaped quote), quoted names ("..." and [...]) and comments is never touched, since a roll
// number or a note may hold anything.
QString adaptToSqlite(const QString &sql, const QString &now);
