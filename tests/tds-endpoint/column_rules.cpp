#include "column_rules.h"

#include "db/production_tables.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// present: the columns the store's table has (a test's file may hold only some).
QString ruleTriggers(const production::Table &table, const QSqlRecord &present)
{
    QStringList weights;
    QStringList counts;
    for (const production::Column &c : table.columns) {
        if (!present.contains(QLatin1StringView(c.name)))
            continue;
        if (c.kind == production::ColumnKind::Weight)
            weights << QString::fromLatin1(c.name);
        else if (c.kind == production::ColumnKind::Count)
            counts << QString::fromLatin1(c.name);
    }
    QStringList checks;
    for (const QString &w : weights)
        checks << QStringLiteral("SELECT RAISE(ABORT, 'endpoint 8115: Arithmetic overflow error converting numeric to "
                                 "data type numeric.') WHERE typeof(NEW.%1) IN ('real', 'integer') "
                                 "AND abs(round(NEW.%1, 2)) >= 1e16;")
                      .arg(w);
    for (const QString &c : counts)
        checks << QStringLiteral("SELECT RAISE(ABORT, 'endpoint 8115: Arithmetic overflow error converting expression "
                                 "to data type smallint.') WHERE typeof(NEW.%1) IN ('real', 'integer') "
                                 "AND (NEW.%1 < -32768 OR NEW.%1 > 32767);")
                      .arg(c);
    QStringList rounded;
    for (const QString &w : weights)
        rounded << QStringLiteral("%1 = CASE WHEN typeof(%1) = 'real' THEN round(%1, 2) ELSE %1 END").arg(w);
    const QString rounding = weights.isEmpty()
        ? QString()
        : QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;").arg(QLatin1StringView(table.name),
                                                                          rounded.join(QStringLiteral(", ")));
    return checks.join(QLatin1Char(' ')) + QLatin1Char(' ') + rounding;
}

} // namespace

bool installColumnRules(QSqlDatabase &db)
{
    QSqlQuery query(db);
    for (const production::Table &table : production::tables()) {
        if (!db.tables().contains(QLatin1StringView(table.name)))
            continue;
        const QString body = ruleTriggers(table, db.record(QLatin1StringView(table.name)));
        if (body.trimmed().isEmpty())
            continue;
        const QString name = QLatin1StringView(table.name);
        // After the write: the values are then stored with the column's affinity, so a weight
        // written as the text '0.285' is a number here too. A raise undoes the statement.
        for (const char *event : {"INSERT", "UPDATE"}) {
            const QString trigger = QStringLiteral("CREATE TEMP TRIGGER rules_%1_%2 AFTER %1 ON main.%2 BEGIN %3 END")
                                        .arg(QLatin1StringView(event), name, body);
            if (!query.exec(trigger))
                return false;
        }
    }
    return true;
}
