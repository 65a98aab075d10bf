#include "undo_log.h"

#include "lock_table.h"
#include "mill_keys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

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

} // namespace

bool UndoLog::install(QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE TEMP TABLE undo_log (seq INTEGER PRIMARY KEY, tbl TEXT, op TEXT, "
                                   "rid INTEGER, old_row TEXT, old_key TEXT, new_key TEXT)")))
        return false;
    QStringList names;
    if (!query.exec(
            QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")))
        return false;
    while (query.next())
        names << query.value(0).toString();
    for (const QString &name : names) {
        TableColumns table{name, {}};
        if (!query.exec(QStringLiteral("PRAGMA main.table_info(%1)").arg(quotedName(name))))
            return false;
        while (query.next())
            table.columns << query.value(1).toString();
        QStringList key;
        for (const QString &column : seekKeyOf(name)) {
            if (table.columns.contains(column, Qt::CaseInsensitive))
                key << column;
        }
        const QString literal =
            QLatin1Char('\'') + QString(name).replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        const QString target = QStringLiteral("main.") + quotedName(name);
        const QString triggers[] = {
            QStringLiteral("CREATE TEMP TRIGGER %1 AFTER INSERT ON %2 BEGIN INSERT INTO undo_log "
                           "(tbl, op, rid, new_key) VALUES (%3, 'I', NEW.rowid, %4); END")
                .arg(quotedName(QStringLiteral("undo_i_") + name), target, literal, jsonOf(QStringLiteral("NEW"), key)),
            QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE UPDATE ON %2 BEGIN INSERT INTO undo_log "
                           "(tbl, op, rid, old_row, old_key, new_key) VALUES (%3, 'U', OLD.rowid, %4, %5, %6); END")
                .arg(quotedName(QStringLiteral("undo_u_") + name), target, literal,
                     jsonOf(QStringLiteral("OLD"), table.columns), jsonOf(QStringLiteral("OLD"), key),
                     jsonOf(QStringLiteral("NEW"), key)),
            QStringLiteral("CREATE TEMP TRIGGER %1 BEFORE DELETE ON %2 BEGIN INSERT INTO undo_log "
                           "(tbl, op, rid, old_row, old_key) VALUES (%3, 'D', OLD.rowid, %4, %5); END")
                .arg(quotedName(QStringLiteral("undo_d_") + name), target, literal,
                     jsonOf(QStringLiteral("OLD"), table.columns), jsonOf(QStringLiteral("OLD"), key)),
        };
        for (const QString &trigger : triggers) {
            if (!query.exec(trigger))
                return false;
        }
        tables_.push_back(table);
    }
    return true;
}

std::vector<UndoLog::WrittenKey> UndoLog::keysWrittenSinceMark(QSqlDatabase &db)
{
    std::vector<WrittenKey> keys;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT seq, tbl, old_key, new_key FROM temp.undo_log WHERE seq > ? ORDER BY seq"));
    query.addBindValue(mark_);
    if (!query.exec())
        return keys;
    while (query.next()) {
        mark_ = query.value(0).toLongLong();
        for (int column : {2, 3}) {
            if (!query.value(column).isNull())
                keys.push_back({query.value(1).toString(), keyOf(query.value(column).toString())});
        }
    }
    return keys;
}

bool UndoLog::undo(QSqlDatabase &db, QString *error)
{
    QSqlQuery entries(db);
    entries.setForwardOnly(true);
    if (!entries.exec(QStringLiteral("SELECT tbl, op, rid, old_row FROM temp.undo_log ORDER BY seq DESC"))) {
        *error = entries.lastError().text();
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
    QSqlQuery step(db);
    if (!step.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        *error = step.lastError().text();
        return false;
    }
    bool ok = true;
    for (const Entry &e : list) {
        const auto table =
            std::find_if(tables_.begin(), tables_.end(), [&](const TableColumns &t) { return t.table == e.table; });
        if (table == tables_.end())
            continue;
        const QString target = QStringLiteral("main.") + quotedName(table->table);
        QStringList values;
        for (int i = 0; i < table->columns.size(); ++i)
            values << QStringLiteral("json_extract(j, '$[%1]')").arg(i);
        QStringList names;
        for (const QString &c : table->columns)
            names << quotedName(c);
        step.finish();
        if (e.op == QLatin1String("I")) {
            step.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(target));
        } else if (e.op == QLatin1String("U")) {
            step.prepare(QStringLiteral("UPDATE %1 SET (%2) = (SELECT %3 FROM (SELECT ? AS j)) WHERE rowid = ?")
                             .arg(target, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
            step.addBindValue(e.oldRow);
        } else {
            step.prepare(QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT ?, %3 FROM (SELECT ? AS j)")
                             .arg(target, names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
            step.addBindValue(e.rid);
            step.addBindValue(e.oldRow);
        }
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
        ok = end.exec(QStringLiteral("DELETE FROM temp.undo_log")) && end.exec(QStringLiteral("COMMIT"));
        if (!ok)
            *error = end.lastError().text();
    }
    if (!ok)
        end.exec(QStringLiteral("ROLLBACK"));
    mark_ = 0;
    return ok;
}

void UndoLog::forget(QSqlDatabase &db)
{
    QSqlQuery(db).exec(QStringLiteral("DELETE FROM temp.undo_log"));
    mark_ = 0;
}
