#pragma once

#include <QString>
#include <QStringList>

// A batch of several statements, as SQL Server takes them: one after the other, separated by ';'
// or simply by the next statement's first word. Enough of T-SQL for the batches the station and
// the tests send: a statement starts at a line whose first word is SELECT, INSERT, UPDATE,
// DELETE or SET, outside quotes, comments and parentheses, unless that word carries on the
// statement before it (the SET of an UPDATE, the SELECT of an INSERT ... SELECT or of a UNION).
// The pieces keep their text; blank ones are left out.
QStringList splitBatch(const QString &batch);

// The session's values that the store cannot know, written into the statement as numbers:
// @@ROWCOUNT (the rows of the session's previous statement), @@OPTIONS and @@TRANCOUNT.
struct SessionValues {
    qint64 rowCount = 0;
    qint64 options = 0;
    int transactionCount = 0;
};
QString withSessionValues(const QString &sql, const SessionValues &values);
