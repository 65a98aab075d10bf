/*
 * Keeps an undo log of store writes in a table of the SQLite file: per-connection TEMP triggers
 * note each insert, update and delete on every store table, with the connection's owner number,
 * the rowid, the old row as a JSON array and the key columns as JSON. A session calls install
 * once, then begin per transaction, which makes the triggers on first use and switches noting on
 * through a row in temp.undo_noting; keysWrittenSinceMark reports keys written so far, and undo or
 * forget end the transaction by replaying or dropping the owner's entries and switching noting
 * off. recover replays every owner's entries left in the file.
 */
#include "undo_log.h"

#include "lock_table.h"
#include "mill_keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <cstdio>

namespace {

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// json_array(ROW.a, ROW.b, ...)
QString jsonOf(const QString &row, const QStringList &columns)
{
    QStringList parts;
    for (const QString &c : columns)
        parts << row + QLatin1Char('.') + quotedName(c);
    // Row NEW with columns id and name gives json_array(NEW."id", NEW."name").
    return QStringLiteral("json_array(%1)").arg(parts.join(QStringLiteral(", ")));
}

QStringList keyOf(const QString &json)
{
    QStringList key;
    if (json.isEmpty())
        return key;
    for (const QJsonValue &v : QJsonDocument::fromJson(json.toUtf8()).array())
        key << LockTable::normalised(v.isString()   ? v.toString()
                                     : v.isDouble() ? QString::number(v.toDouble())
                                                    : QString());
    return key;
}

// Every table of the store but the log itself, with its columns.
struct TableColumns {
    QString table;
    QStringList columns;
};

std::vector<TableColumns> storeTables(QSqlDatabase &db)
{
    std::vector<TableColumns> tables;
    QSqlQuery query(db);
    QStringList names;
    query.prepare(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                 "'sqlite_%' AND name <> ?"));
    query.addBindValue(QString::fromLatin1(UndoLog::kUndoTable));
    if (!query.exec())
        return tables;
    while (query.next())
        names << query.value(0).toString();
    for (const QString &name : names) {
        TableColumns table{name, {}};
        // Column 1 of table_info is the name; this order is both how triggers lay out old_row and
        // the position json_extract reads back in undoNoted, so the two agree while the schema
        // stays unchanged.
        query.exec(QStringLiteral("PRAGMA main.table_info(%1)").arg(quotedName(name)));
        while (query.next())
            table.columns << query.value(1).toString();
        tables.push_back(table);
    }
    return tables;
}

bool hasLog(QSqlDatabase &db)
{
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?"));
    query.addBindValue(QString::fromLatin1(UndoLog::kUndoTable));
    return query.exec() && query.next();
}

bool createLog(QSqlDatabase &db, QString *error)
{
    QSqlQuery query(db);
    // seq orders the entries, op is I, U or D, rid the rowid, old_row the whole old row, old_key
    // and new_key the key columns before and after.
    if (query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS main.%1 (seq INTEGER PRIMARY KEY, owner INTEGER, "
                                  "tbl TEXT, op TEXT, rid INTEGER, old_row TEXT, old_key TEXT, new_key TEXT)")
                       .arg(QLatin1StringView(UndoLog::kUndoTable))))
        return true;
    *error = query.lastError().text();
    return false;
}

// Undoes the noted writes, newest first, of one owner or (owner 0) of all, and forgets them; in one
// store transaction, so that a server killed meanwhile undoes them all again at its next start.
// Undoing is idempotent for that reason: a deleted row comes back over itself.
bool undoNoted(QSqlDatabase &db, int owner, QString *error)
{
    const std::vector<TableColumns> tables = storeTables(db);
    QSqlQuery step(db);
    // IMMEDIATE takes the write lock at once, so no other connection writes between reading the
    // log and emptying it.
    if (!step.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        *error = step.lastError().text();
        return false;
    }
    const QString log = QStringLiteral("main.") + QLatin1StringView(UndoLog::kUndoTable);
    const QString mine = owner ? QStringLiteral(" WHERE owner = %1").arg(owner) : QString();
    QSqlQuery entries(db);
    entries.setForwardOnly(true);
    // Newest first, so several writes to one row are undone back to its state before the first of
    // them.
    if (!entries.exec(QStringLiteral("SELECT tbl, op, rid, old_row FROM %1%2 ORDER BY seq DESC").arg(log, mine))) {
        *error = entries.lastError().text();
        QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    struct Entry {
        QString table, op;
        qint64 rid;
        QString oldRow;
    };
    std::vector<Entry> list;
    while (entries.next())
        list.push_back({entries.value(0).toString(), entries.value(1).toString(), entries.value(2).toLongLong(),
                        entries.value(3).toString()});
    entries.finish();
    bool ok = true;
    for (const Entry &e : list) {
        const auto table =
            std::find_if(tables.begin(), tables.end(), [&](const TableColumns &t) { return t.table == e.table; });
        // Entries of a table no longer in the store are skipped, yet still deleted with the rest
        // below.
        if (table == tables.end())
            continue;
        const QString target = QStringLiteral("main.") + quotedName(table->table);
        QStringList values;
        for (int i = 0; i < table->columns.size(); ++i)
            values << QStringLiteral("json_extract(j, '$[%1]')").arg(i);
        QStringList names;
        for (const QString &c : table->columns)
            names << quotedName(c);
        step.finish();
        // An insert is undone by deleting its rowid, an update by setting every column from the
        // old row's JSON, a delete by putting the old row back under its rowid, replacing whatever
        // holds it now.
        if (e.op == QLatin1String("I")) {
            step.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(target));
        } else if (e.op == QLatin1String("U")) {
            step.prepare(QStringLiteral("UPDATE %1 SET (%2) = (SELECT %3 FROM (SELECT ? AS j)) WHERE rowid = ?")
                             .arg(target, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
            step.addBindValue(e.oldRow);
        } else {
            step.prepare(QStringLiteral("INSERT OR REPLACE INTO %1 (rowid, %2) SELECT ?, %3 FROM (SELECT ? AS j)")
                             .arg(target, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
            step.addBindValue(e.rid);
            step.addBindValue(e.oldRow);
        }
        // Insert and update statements end in WHERE rowid = ?, so an update binds old_row then rid
        // and an insert rid alone.
        if (e.op != QLatin1String("D"))
            step.addBindValue(e.rid);
        if (!step.exec()) {
            *error = step.lastError().text();
            ok = false;
            break;
        }
    }
    QSqlQuery end(db);
    if (ok) {
        // The entries are deleted in the same transaction that restores the rows; on any failure
        // the rollback keeps both rows and log as they were.
        ok = end.exec(QStringLiteral("DELETE FROM %1%2").arg(log, mine)) && end.exec(QStringLiteral("COMMIT"));
        if (!ok)
            *error = end.lastError().text();
    }
    if (!ok)
        end.exec(QStringLiteral("ROLLBACK"));
    return ok;
}

} // namespace

bool UndoLog::recover(const QString &databaseFile, QString *error)
{
    const QString connection = QStringLiteral("tds-recovery");
    bool ok = false;
    {
        // Opened under its own connection name; the handle is destroyed when this block ends,
        // before removeDatabase.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(databaseFile);
        if (!db.open())
            *error = db.lastError().text();
        else
            ok = !hasLog(db) || undoNoted(db, 0, error);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

bool UndoLog::install(QSqlDatabase &db, int owner)
{
    owner_ = owner;
    // A TEMP table belongs to this connection alone, so its rows switch noting for this session's
    // triggers only.
    return QSqlQuery(db).exec(QStringLiteral("CREATE TEMP TABLE undo_noting (on_ INTEGER)"));
}

bool UndoLog::makeTriggers(QSqlDatabase &db, QString *error)
{
    if (!createLog(db, error))
        return false;
    QSqlQuery query(db);
    for (const TableColumns &table : storeTables(db)) {
        const QString &name = table.table;
        QStringList key;
        // The key is the seekKeyOf columns the table really has, compared case-insensitively.
        for (const QString &column : seekKeyOf(name)) {
            if (table.columns.contains(column, Qt::CaseInsensitive))
                key << column;
        }
        const QString literal =
            QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        const QString target = QStringLiteral("main.") + quotedName(name);
        // Unqualified: a trigger body may not name a database; a TEMP trigger's finds the file's.
        const QString log = QLatin1StringView(kUndoTable);
        const QString noting = QStringLiteral("WHEN EXISTS (SELECT 1 FROM temp.undo_noting)");
        // Inserts are noted after the fact, when NEW.rowid is known; updates and deletes before,
        // while OLD still holds the row. Each trigger carries this session's owner number as a
        // literal and fires only while temp.undo_noting has a row.
        const QString triggers[] = {
            QStringLiteral("CREATE TEMP TRIGGER %1 AFTER INSERT ON %2 %7 BEGIN INSERT INTO %5 "
                           "(owner, tbl, op, rid, new_key) VALUES (%6, %3, 'I', NEW.rowid, %4); END")
                .arg(quotedName(QStringLiteral("undo_i_") + name), target, literal, jsonOf(QStringLiteral("NEW"), key),
                     log, QString::number(owner_), noting),
            QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE ON %2 %9 BEGIN INSERT INTO %7 "
                           "(owner, tbl, op, rid, old_row, old_key, new_key) VALUES (%8, %3, 'U', OLD.rowid, %4, %5, "
                           "%6); END")
                .arg(quotedName(QStringLiteral("undo_u_") + name), target, literal,
                     jsonOf(QStringLiteral("OLD"), table.columns), jsonOf(QStringLiteral("OLD"), key),
                     jsonOf(QStringLiteral("NEW"), key), log, QString::number(owner_), noting),
            QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE DELETE ON %2 %8 BEGIN INSERT INTO %6 "
                           "(owner, tbl, op, rid, old_row, old_key) VALUES (%7, %3, 'D', OLD.rowid, %4, %5); END")
                .arg(quotedName(QStringLiteral("undo_d_") + name), target, literal,
                     jsonOf(QStringLiteral("OLD"), table.columns), jsonOf(QStringLiteral("OLD"), key), log,
                     QString::number(owner_), noting),
        };
        for (const QString &trigger : triggers) {
            // The first trigger that cannot be made returns its error; triggers already made stay.
            if (!query.exec(trigger)) {
                *error = query.lastError().text();
                return false;
            }
        }
    }
    return true;
}

void UndoLog::begin(QSqlDatabase &db)
{
    // Every statement the session prepares compiles the triggers, which need the log's table;
    // so both come with the session's first transaction, and a server that is only read leaves
    // its file as it was.
    QString why;
    // On failure triggersMade_ stays false, so the next begin tries again; this transaction's
    // writes then go unnoted.
    if (!triggersMade_ && !(triggersMade_ = makeTriggers(db, &why)))
        std::fprintf(stderr, "tds-endpoint: cannot note what a transaction writes: %s\n", qPrintable(why));
    QSqlQuery(db).exec(QStringLiteral("INSERT INTO temp.undo_noting VALUES (1)"));
    // A mark of 0 lets the first keysWrittenSinceMark report every entry of this owner.
    mark_ = 0;
}

std::vector<UndoLog::WrittenKey> UndoLog::keysWrittenSinceMark(QSqlDatabase &db)
{
    std::vector<WrittenKey> keys;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Only this owner's entries past the mark, in order; the mark moves to the last one read, so
    // each entry is reported once.
    query.prepare(QStringLiteral("SELECT seq, tbl, old_key, new_key FROM main.%1 WHERE owner = ? AND seq > ? "
                                 "ORDER BY seq")
                      .arg(QLatin1StringView(kUndoTable)));
    query.addBindValue(owner_);
    query.addBindValue(mark_);
    if (!query.exec())
        return keys;
    while (query.next()) {
        mark_ = query.value(0).toLongLong();
        // Columns 2 and 3 are old_key and new_key: an update yields both, an insert only its new
        // key, a delete only its old key.
        for (int column : {2, 3}) {
            if (!query.value(column).isNull())
                keys.push_back({query.value(1).toString(), keyOf(query.value(column).toString())});
        }
    }
    return keys;
}

bool UndoLog::undo(QSqlDatabase &db, QString *error)
{
    // When the replay fails its entries stay in the log for recover, yet noting is switched off
    // all the same.
    const bool ok = undoNoted(db, owner_, error);
    QSqlQuery(db).exec(QStringLiteral("DELETE FROM temp.undo_noting"));
    mark_ = 0;
    return ok;
}

void UndoLog::forget(QSqlDatabase &db)
{
    QSqlQuery(db).exec(
        QStringLiteral("DELETE FROM main.%1 WHERE owner = %2").arg(QLatin1StringView(kUndoTable)).arg(owner_));
    QSqlQuery(db).exec(QStringLiteral("DELETE FROM temp.undo_noting"));
    mark_ = 0;
}
