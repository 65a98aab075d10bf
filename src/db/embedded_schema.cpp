/*
 * Builds the embedded SQLite schema from the production table list. Each table's columns get a
 * SQLite type from their kind, the indexes come from a fixed list, and every statement goes
 * through one helper that records the failing statement with the driver's error text.
 * createEmbeddedSchema runs the tables and then the indexes in one transaction and rolls back on
 * any failure; createEmbeddedDatabase runs it on a new file through withNewSqliteFile.
 */
#include "db/embedded_schema.h"

#include "db/production_tables.h"
#include "db/sqlite_file.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace {

// columns is a comma-separated list pasted as is between the parentheses of CREATE INDEX.
struct IndexDef {
    const char *name;
    const char *table;
    const char *columns;
};

// The roll numbers every lookup starts from, and the keys of the lookups' joins.
constexpr IndexDef kIndexes[] = {
    {"IX_MK_DAYMAKE_ROLL_NUM", production::MK_DAYMAKE, "ROLL_NUM"},
    {"IX_MK_CHECK_ROLL_NUM", production::MK_CHECK, "ROLL_NUM, JOB_DATE, CHECK_DATE"},
    {"IX_MK_DAY_ORDER_KEY", production::MK_DAY_ORDER, "ORDER_DATE, MACH_CODE, ORD_SERL, DAY_GUBUN"},
    {"IX_MK_JSTYLE_KEY", production::MK_JSTYLE, "COM_CODE, PO_NO"},
    {"IX_MK_WORKSHEET_KEY", production::MK_WORKSHEET, "COM_CODE, PO_NO, WS_SERL"},
    {"IX_MK_WS_PATTERN_KEY", production::MK_WS_PATTERN, "COM_CODE, PO_NO, WS_SERL, NAME_NO"},
    {"IX_TSL15_CODE", production::TSL15, "CODE"},
    {"IX_MK_MACHINE_MACH_CODE", production::MK_MACHINE, "MACH_CODE"},
    {"IX_TCFUSER_TEAM_CODE", production::TCFUSER, "TEAM_CODE"},
};

// Text and Stamp columns, like any kind not listed, fall through to TEXT.
QString sqliteType(production::ColumnKind kind)
{
    switch (kind) {
    case production::ColumnKind::Weight:
        return QStringLiteral("NUMERIC");
    case production::ColumnKind::Count:
        return QStringLiteral("INTEGER");
    case production::ColumnKind::Text:
    case production::ColumnKind::Stamp:
        break;
    }
    return QStringLiteral("TEXT");
}

// Columns A (Weight) and B (Count) of table T give "CREATE TABLE T (A NUMERIC, B INTEGER)". No
// constraint is added, so every column is nullable.
QString createTableStatement(const production::Table &table)
{
    QStringList columns;
    for (const production::Column &column : table.columns)
        columns << QStringLiteral("%1 %2").arg(QLatin1StringView(column.name), sqliteType(column.kind));
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QLatin1StringView(table.name), columns.join(QStringLiteral(", ")));
}

// On failure error becomes "statement: driver message"; on success it is left untouched. error may
// be null.
bool run(QSqlDatabase &db, const QString &statement, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return true;
    if (error)
        *error = QStringLiteral("%1: %2").arg(statement, query.lastError().text());
    return false;
}

} // namespace

bool createEmbeddedTables(QSqlDatabase &db, QString *error)
{
    // Stops at the first table that fails; tables made before it stay unless the caller rolls
    // back.
    for (const production::Table &table : production::tables()) {
        if (!run(db, createTableStatement(table), error))
            return false;
    }
    return true;
}

bool createEmbeddedIndexes(QSqlDatabase &db, QString *error)
{
    // Each index needs its table, so this must run after createEmbeddedTables.
    for (const IndexDef &index : kIndexes) {
        const QString statement = QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                      .arg(QLatin1StringView(index.name), QLatin1StringView(index.table),
                                           QLatin1StringView(index.columns));
        if (!run(db, statement, error))
            return false;
    }
    return true;
}

bool createEmbeddedSchema(QSqlDatabase &db, QString *error)
{
    if (!db.transaction()) {
        if (error)
            *error = db.lastError().text();
        return false;
    }
    if (createEmbeddedTables(db, error) && createEmbeddedIndexes(db, error) && db.commit())
        return true;
    // A failed statement has already written its reason, which is kept; only a failed commit
    // leaves error empty and takes the database's last error.
    if (error && error->isEmpty())
        *error = db.lastError().text();
    // Undoes the tables and indexes created before the failure.
    db.rollback();
    return false;
}

bool createEmbeddedDatabase(const QString &file, QString *error)
{
    return withNewSqliteFile(file, error, [](QSqlDatabase &db, QString *reason) {
        return createEmbeddedSchema(db, reason);
    });
}
