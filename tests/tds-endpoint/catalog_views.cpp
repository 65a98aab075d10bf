#include "catalog_views.h"

#include "result_column_type.h"
#include "undo_log.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// The type columns of one INFORMATION_SCHEMA.COLUMNS row; a null QVariant is bound as SQL NULL.
struct ServerType {
    QString name;
    QVariant length;    // characters; NULL for other types
    QVariant precision; // NULL for text
    QVariant scale;
};

ServerType declaredAsServer(const QString &declared, const QString &table, const QString &column)
{
    // Captures the base word, then an optional length or precision (or "max") and an optional
    // scale: "DECIMAL(18,1)" gives decimal, 18 and 1; "varchar(max)" gives varchar and max.
    static const QRegularExpression shape(QStringLiteral(
                                              "^\\s*(\\w+)\\s*(?:\\(\\s*(\\d+|max)\\s*(?:,\\s*(\\d+)\\s*)?\\))?"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = shape.match(declared);
    const QString base = m.captured(1).toLower();
    const QVariant none(QMetaType::fromType<int>());
    // A bare NUMERIC is reported as decimal(18,2); a numeric with digits falls through to the
    // decimal branch below and keeps its own name.
    if (base == QLatin1String("numeric") && m.captured(2).isEmpty())
        return {QStringLiteral("decimal"), none, 18, 2};
    if (base == QLatin1String("integer"))
        return {QStringLiteral("smallint"), none, 5, 0};
    // For an untyped or TEXT column, resultColumnType decides: datetime when it says DateTime,
    // otherwise varchar(50).
    if (base == QLatin1String("text") || base.isEmpty()) {
        if (resultColumnType(table, column) == mill::ColumnType::DateTime)
            return {QStringLiteral("datetime"), none, none, none};
        return {QStringLiteral("varchar"), 50, none, none};
    }
    if (base.endsWith(QLatin1String("char"))) {
        const QString length = m.captured(2);
        // "varchar(max)" gives length -1, a char with no length gives 1, and "nvarchar(20)" gives
        // 20.
        return {base, length == QLatin1String("max") ? QVariant(-1) : QVariant(length.isEmpty() ? 1 : length.toInt()),
                none, none};
    }
    if (base == QLatin1String("decimal") || base == QLatin1String("numeric"))
        return {base, none, m.captured(2).toInt(), m.captured(3).toInt()};
    static const QList<std::pair<QString, int>> integers = {{QStringLiteral("tinyint"), 3},
                                                            {QStringLiteral("smallint"), 5},
                                                            {QStringLiteral("int"), 10},
                                                            {QStringLiteral("bigint"), 19}};
    for (const auto &[name, digits] : integers) {
        if (base == name)
            return {base, none, digits, 0};
    }
    // Any other type name is reported as written, with no length, precision or scale.
    return {base, none, none, none};
}

bool exec(QSqlQuery &query, const QString &sql)
{
    return query.exec(sql);
}

void fillColumns(QSqlDatabase store)
{
    QSqlQuery q(store);
    // The table is dropped and recreated on every fill, so rows from an earlier fill never remain.
    exec(q, QStringLiteral("DROP TABLE IF EXISTS temp.information_schema_columns"));
    exec(q, QStringLiteral("CREATE TEMP TABLE information_schema_columns (TABLE_NAME TEXT, COLUMN_NAME TEXT, "
                           "ORDINAL_POSITION INT, DATA_TYPE TEXT, CHARACTER_MAXIMUM_LENGTH INT, "
                           "NUMERIC_PRECISION INT, NUMERIC_SCALE INT)"));
    QSqlQuery columns(store);
    // The undo log's table is skipped. When this listing fails, the temporary table stays empty
    // and the statement still runs against it.
    if (!columns.exec(QStringLiteral("SELECT m.name, p.cid, p.name, p.type FROM sqlite_master m, "
                                     "pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name <> '%1' "
                                     "ORDER BY m.name, p.cid")
                          .arg(QLatin1StringView(UndoLog::kUndoTable))))
        return;
    QSqlQuery insert(store);
    insert.prepare(QStringLiteral("INSERT INTO information_schema_columns VALUES (?, ?, ?, ?, ?, ?, ?)"));
    while (columns.next()) {
        const QString table = columns.value(0).toString();
        const QString column = columns.value(2).toString();
        const ServerType type = declaredAsServer(columns.value(3).toString(), table, column);
        for (const QVariant &v : {QVariant(table), QVariant(column), QVariant(columns.value(1).toInt() + 1),
                                  QVariant(type.name), type.length, type.precision, type.scale})
            insert.addBindValue(v);
        insert.exec();
    }
}

void fillTriggers(QSqlDatabase store)
{
    QSqlQuery q(store);
    exec(q, QStringLiteral("DROP TABLE IF EXISTS temp.sys_objects"));
    exec(q, QStringLiteral("DROP TABLE IF EXISTS temp.sys_triggers"));
    // object_id is the rowid from sqlite_master, the same value that sys_triggers gives as
    // parent_id and object_id, so a join between the two lines up. The types are U for tables, TR
    // for triggers and V for views.
    exec(q, QStringLiteral("CREATE TEMP TABLE sys_objects AS SELECT rowid AS object_id, name, "
                           "CASE type WHEN 'table' THEN 'U' WHEN 'trigger' THEN 'TR' ELSE 'V' END AS type "
                           "FROM main.sqlite_master WHERE type IN ('table', 'trigger', 'view') AND name <> '%1'")
                .arg(QLatin1StringView(UndoLog::kUndoTable)));
    // Every trigger is reported as enabled and not INSTEAD OF; parent_id is the rowid of the table
    // it fires on.
    exec(q, QStringLiteral("CREATE TEMP TABLE sys_triggers AS SELECT t.name AS name, o.rowid AS parent_id, "
                           "t.rowid AS object_id, 0 AS is_disabled, 0 AS is_instead_of_trigger "
                           "FROM main.sqlite_master t JOIN main.sqlite_master o ON o.type = 'table' "
                           "AND o.name = t.tbl_name WHERE t.type = 'trigger'"));
}

void fillDatabases(QSqlDatabase store, const CatalogFacts &facts)
{
    QSqlQuery q(store);
    exec(q, QStringLiteral("DROP TABLE IF EXISTS temp.sys_databases"));
    exec(q, QStringLiteral("CREATE TEMP TABLE sys_databases (database_id INT, name TEXT, collation_name TEXT, "
                           "compatibility_level INT)"));
    // There is one row, the login's database, and its database_id is always 5.
    q.prepare(QStringLiteral("INSERT INTO sys_databases VALUES (5, ?, ?, ?)"));
    q.addBindValue(facts.database);
    q.addBindValue(facts.collation);
    q.addBindValue(facts.compatibilityLevel);
    q.exec();
}

} // namespace

QString withCatalogViews(const QString &sql, QSqlDatabase store, const CatalogFacts &facts)
{
    // This quick text test ignores case. A statement that names none of the views and no DB_NAME
    // comes back unchanged, without touching the store.
    if (!sql.contains(QLatin1String("INFORMATION_SCHEMA."), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("sys."), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("DB_NAME"), Qt::CaseInsensitive))
        return sql;
    QString out = sql;
    // Replaces each whole-word occurrence of the view with temp.<table> and reports whether there
    // was one, so a table is filled only when a statement uses it. For example, "sys.Objects"
    // becomes "temp.sys_objects".
    auto point = [&out](const char *view, const char *table) {
        const QRegularExpression name(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(QLatin1String(view))),
                                      QRegularExpression::CaseInsensitiveOption);
        if (!out.contains(name))
            return false;
        out.replace(name, QStringLiteral("temp.%1").arg(QLatin1String(table)));
        return true;
    };
    if (point("INFORMATION_SCHEMA.COLUMNS", "information_schema_columns"))
        fillColumns(store);
    // This is computed before the ||, so sys.triggers is rewritten even when sys.objects is also
    // present; one fill serves both tables.
    const bool triggers = point("sys.triggers", "sys_triggers");
    if (point("sys.objects", "sys_objects") || triggers)
        fillTriggers(store);
    if (point("sys.databases", "sys_databases"))
        fillDatabases(store, facts);
    // Single quotes are doubled so that the name makes a valid SQL string literal: a name O'B
    // becomes 'O''B'.
    QString quotedDatabase = facts.database;
    quotedDatabase.replace(u'\'', QStringLiteral("''"));
    // DB_NAME() matches with any spaces inside; DB_NAME(5), which has an argument, is left alone.
    out.replace(QRegularExpression(QStringLiteral("\\bDB_NAME\\s*\\(\\s*\\)"),
                                   QRegularExpression::CaseInsensitiveOption),
                QLatin1Char('\'') + quotedDatabase + QLatin1Char('\''));
    return out;
}
