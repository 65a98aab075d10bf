/*
 * Makes the SQLite store refuse or adjust written rows as SQL Server would, through temporary
 * triggers on INSERT and UPDATE. installColumnRules first registers two SQL functions, mill_bytes
 * and mill_error, which the trigger bodies call. Then, for each event and each declared table the
 * store has, it creates a BEFORE trigger with text-length, NOT NULL and primary-key checks, and an
 * AFTER trigger that cuts trailing blanks past the declared length. For each schema table it
 * creates an AFTER trigger that checks numeric ranges and rounds weights. Each body uses only the
 * columns the store's table has, and the triggers belong to the one connection.
 */
#include "column_rules.h"

#include "collated_sql.h"
#include "mill_columns.h"
#include "mill_schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cstdio>
#include <sqlite3.h>

namespace {

// present: the columns the store's table has (a test's file may hold only some).
QString typeChecks(const mill::Table &table, const QSqlRecord &present)
{
    // Decimal columns are collected as weights and SmallInt columns as counts; other columns get
    // no check.
    QStringList weights;
    QStringList counts;
    for (const mill::Column &c : table.columns) {
        if (!present.contains(QLatin1StringView(c.name)))
            continue;
        if (c.type == mill::ColumnType::Decimal)
            weights << QString::fromLatin1(c.name);
        else if (c.type == mill::ColumnType::SmallInt)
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
    if (!weights.isEmpty())
        checks << QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;")
                      .arg(QLatin1StringView(table.name), rounded.join(QStringLiteral(", ")));
    // This is empty when the table has no weight or count column in the store, and then the caller
    // creates no trigger.
    return checks.join(QLatin1Char(' '));
}

// mill_bytes(text): its length in the collation's code page, trailing blanks left out.
void millBytes(sqlite3_context *context, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    // The Collation object is the user data given at registration, so it must stay alive while the
    // connection can call mill_bytes. For example, "abc  " counts the bytes of "abc".
    const auto *collation = static_cast<const Collation *>(sqlite3_user_data(context));
    QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    while (text.endsWith(QLatin1Char(' ')))
        text.chop(1);
    sqlite3_result_int(context, static_cast<int>(encodeInCodePage(*collation, text).size()));
}

// mill_error(text): fails the statement with the text, which (unlike RAISE's) may be computed.
void millError(sqlite3_context *context, int, sqlite3_value **argv)
{
    // A length of -1 makes SQLite read the message up to its terminating NUL; the statement then
    // fails with that text as its error.
    sqlite3_result_error(context, reinterpret_cast<const char *>(sqlite3_value_text(argv[0])), -1);
}

// The checks of the declared text columns and key, for a trigger of the given event.
QString declaredChecks(const mill::DeclaredTable &table, const QSqlRecord &present, const QString &event)
{
    const QString name = QLatin1StringView(table.name);
    const QString object = QStringLiteral("dbo.") + name;
    QStringList checks;
    for (const mill::TextColumn &c : table.text) {
        const QString column = QLatin1StringView(c.name);
        if (!present.contains(column))
            continue;
        // The message is built in SQL. replace doubles the quotes of the value so it stays inside
        // the literal, and substr shows only the declared length: with length 5, "ABCDEFG" is
        // refused and reported as 'ABCDE'.
        checks << QStringLiteral("SELECT mill_error('endpoint 2628: String or binary data would be truncated in "
                                 "table ''%1'', column ''%2''. Truncated value: ''' || replace(substr(NEW.%2, 1, %3), "
                                 "'''', '''''') || '''.') WHERE mill_bytes(NEW.%2) > %3;")
                      .arg(object, column)
                      .arg(c.length);
        // The NOT NULL check is added only for text columns marked notNull, and the message names
        // the event, as in "INSERT fails.".
        if (c.notNull)
            checks << QStringLiteral("SELECT mill_error('endpoint 515: Cannot insert the value NULL into column "
                                     "''%1'', table ''%2''; column does not allow nulls. %3 fails.') "
                                     "WHERE NEW.%1 IS NULL;")
                          .arg(column, object, event);
    }
    // A null primaryKey means the table gets no key check.
    if (!table.primaryKey)
        return checks.join(QLatin1Char(' '));
    QStringList same;
    QStringList values;
    // primaryKey is a list of names separated by commas. When any key column is missing from the
    // store, no key check is added, but the text checks already built are kept.
    for (const QString &column : QString::fromLatin1(table.primaryKey).split(QLatin1Char(','))) {
        if (!present.contains(column))
            return checks.join(QLatin1Char(' '));
        // The key columns compare under the mill collation, so 'abc' and 'ABC ' count as
        // duplicates.
        same << QStringLiteral("other.%1 = NEW.%1 COLLATE %2").arg(column, QLatin1StringView(kMillCollation));
        values << QStringLiteral("ifnull(NEW.%1, 'NULL')").arg(column);
    }
    // With key "A,B" the message shows the values as "x, y", and a NULL shows as NULL. The rowid
    // test leaves out the row itself, which on UPDATE is the row being changed.
    checks << QStringLiteral(
                  "SELECT mill_error('endpoint 2627: Violation of PRIMARY KEY constraint ''PK_%1''. "
                  "Cannot insert duplicate key in object ''%2''. The duplicate key value is (' || %3 || ').') "
                  "WHERE EXISTS (SELECT 1 FROM main.%1 other WHERE other.rowid <> NEW.rowid AND %4);")
                  .arg(name, object, values.join(QStringLiteral(" || ', ' || ")), same.join(QStringLiteral(" AND ")));
    return checks.join(QLatin1Char(' '));
}

// A rule the store refuses is a fault of the endpoint: said on the standard error.
// Trailing blanks past a declared length are cut without an error, as SQL Server cuts them.
QString blankCuts(const mill::DeclaredTable &table, const QSqlRecord &present)
{
    QStringList cuts;
    for (const mill::TextColumn &c : table.text) {
        const QString column = QLatin1StringView(c.name);
        if (present.contains(column))
            cuts << QStringLiteral("UPDATE %1 SET %2 = rtrim(%2, ' ') WHERE rowid = NEW.rowid "
                                   "AND mill_bytes(%2) + length(%2) - length(rtrim(%2, ' ')) > %3;")
                        .arg(QLatin1StringView(table.name), column)
                        .arg(c.length);
    }
    return cuts.join(QLatin1Char(' '));
}

bool run(QSqlQuery &query, const QString &statement)
{
    if (query.exec(statement))
        return true;
    // Prints the statement and SQLite's error, so a malformed trigger shows up in the test output;
    // the caller then stops installing.
    std::fprintf(stderr, "tds-endpoint: %s: %s\n", qPrintable(statement), qPrintable(query.lastError().text()));
    return false;
}

} // namespace

bool installColumnRules(QSqlDatabase &db, sqlite3 *handle, const Collation &collation)
{
    // The Collation object is passed as the user data of mill_bytes through const_cast; millBytes
    // only reads it.
    if (sqlite3_create_function_v2(handle, "mill_bytes", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                   const_cast<Collation *>(&collation), millBytes, nullptr, nullptr, nullptr)
            != SQLITE_OK
        || sqlite3_create_function_v2(handle, "mill_error", 1, SQLITE_UTF8, nullptr, millError, nullptr, nullptr,
                                      nullptr)
               != SQLITE_OK)
        return false;
    QSqlQuery query(db);
    // The tables are listed once; a file that holds only some tables gets triggers for those
    // alone.
    const QStringList stored = db.tables();
    // Trigger names join the event and the table, so the INSERT and UPDATE versions exist side by
    // side. Creating a name that already exists fails, so a second call on the same connection
    // returns false.
    for (const QString &event : {QStringLiteral("INSERT"), QStringLiteral("UPDATE")}) {
        // The declared columns are checked before the write, as SQL Server checks a row before
        // it stores it.
        for (const mill::DeclaredTable &table : mill::declaredTables()) {
            const QString name = QLatin1StringView(table.name);
            if (!stored.contains(name))
                continue;
            const QString body = declaredChecks(table, db.record(name), event);
            if (!body.isEmpty()
                && !run(query, QStringLiteral("CREATE TEMP TRIGGER declared_%1_%2 BEFORE %1 ON main.%2 BEGIN %3 END")
                                   .arg(event, name, body)))
                return false;
            const QString cuts = blankCuts(table, db.record(name));
            // This is an AFTER trigger, so the cut happens only once the row has passed the BEFORE
            // checks.
            if (!cuts.isEmpty()
                && !run(query, QStringLiteral("CREATE TEMP TRIGGER cut_%1_%2 AFTER %1 ON main.%2 BEGIN %3 END")
                                   .arg(event, name, cuts)))
                return false;
        }
        // The types after it: the values are then stored with the column's affinity, so a weight
        // written as the text '0.285' is a number here too. A raise undoes the statement.
        for (const mill::Table &table : mill::tables()) {
            const QString name = QLatin1StringView(table.name);
            if (!stored.contains(name))
                continue;
            const QString body = typeChecks(table, db.record(name));
            if (!body.isEmpty()
                && !run(query, QStringLiteral("CREATE TEMP TRIGGER types_%1_%2 AFTER %1 ON main.%2 BEGIN %3 END")
                                   .arg(event, name, body)))
                return false;
        }
    }
    // Any failure above returns false at once and leaves in place the triggers already created.
    return true;
}
