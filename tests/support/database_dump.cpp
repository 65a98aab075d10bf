/*
 * Opens an SQLite file on a connection of its own and writes each table as a "[name]" line
 * followed by one line per row, with every column followed by '|'. The connection is removed again
 * once the dump is built.
 */
#include "support/database_dump.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

QString databaseDump(const QString &file, const QStringList &tables)
{
    // A connection name derived from the file keeps this connection apart from the program's
    // default one and from dumps of other files.
    const QString connection = QStringLiteral("database-dump:") + file;
    QString dump;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(file);
        if (!db.open())
            return QStringLiteral("cannot open ") + file;
        QStringList names = tables;
        if (names.isEmpty()) {
            QSqlQuery all(db);
            // With no tables named, every table is dumped, in name order.
            all.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
            while (all.next())
                names << all.value(0).toString();
        }
        for (const QString &table : names) {
            dump += QStringLiteral("[%1]\n").arg(table);
            QSqlQuery rows(db);
            rows.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table));
            while (rows.next()) {
                for (int i = 0; i < rows.record().count(); ++i)
                    dump += (rows.value(i).isNull() ? QStringLiteral("<null>") : rows.value(i).toString()) + u'|';
                dump += u'\n';
            }
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return dump;
}
