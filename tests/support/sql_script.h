#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// Cuts SQL text into its statements at the semicolons that stand outside quotes and comments.
// A CREATE TRIGGER statement runs on to the "END;" that closes its body. Blank statements and
// statements of comments only are left out.
QStringList splitSqlStatements(const QString &text);

// Runs every statement of the text in order; stops at the first failure and says which.
bool runSqlText(QSqlDatabase &database, const QString &text, QString *error);

// The first row of a query: its columns joined by '|', NULL written <null>, no row <none>.
// Empty with *error set when the query fails.
QString firstRowText(QSqlDatabase &database, const QString &select, QString *error);
