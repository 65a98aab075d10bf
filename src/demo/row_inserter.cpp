/*
 * Prepares one INSERT with a "?" per column when constructed, then binds and runs it for each row;
 * the first prepare or exec failure is kept as "table: driver text".
 */
#include "demo/row_inserter.h"

#include <QSqlDatabase>
#include <QSqlError>

RowInserter::RowInserter(QSqlDatabase &db, const char *table, const QStringList &columns)
    : query_(db), table_(QString::fromLatin1(table))
{
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table_, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!query_.prepare(sql))
        error_ = QStringLiteral("%1: %2").arg(table_, query_.lastError().text());
}

bool RowInserter::insert(const QVariantList &values)
{
    // An error already kept, whether from prepare or an earlier row, makes every later row fail
    // without running the statement.
    if (!ok())
        return false;
    for (qsizetype i = 0; i < values.size(); ++i)
        query_.bindValue(static_cast<int>(i), values.at(i));
    if (query_.exec())
        return true;
    error_ = QStringLiteral("%1: %2").arg(table_, query_.lastError().text());
    return false;
}
