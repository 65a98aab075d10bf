#include "db/production_schema_check.h"

#include "db/db_query.h"
#include "db/production_tables.h"

namespace {

// True when the columns of the table can be selected; no row comes back.
bool selectable(DbQuery &query, const QString &table, const QStringList &columns)
{
    const bool ran = query.OpenQuery(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(columns.join(u", "), table));
    query.CloseQuery();
    return ran;
}

} // namespace

QStringList missingProductionColumns(DbQuery &query)
{
    QStringList missing;
    for (const production::Table &table : production::tables()) {
        const QString name = QString::fromLatin1(table.name);
        QStringList columns;
        for (const production::Column &column : table.columns)
            columns << QString::fromLatin1(column.name);
        // One statement per table when all is well; column by column only to name what fails.
        if (selectable(query, name, columns))
            continue;
        if (!selectable(query, name, {QStringLiteral("*")})) {
            missing << name;
            continue;
        }
        for (const QString &column : columns) {
            if (!selectable(query, name, {column}))
                missing << name + u'.' + column;
        }
    }
    return missing;
}
