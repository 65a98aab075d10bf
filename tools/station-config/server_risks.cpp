/*
 * Checks a SQL Server's catalog against what the station writes, and turns each mismatch into a
 * "risk: ..." line. serverRisks runs three helpers on one DbQuery in turn. The first reads the
 * column types of MK_DAYMAKE and MK_CHECK from INFORMATION_SCHEMA, the second the enabled triggers
 * on those tables, and the third the session options, collation and compatibility level. Each
 * helper opens the query and leaves it closed for the next, and only the third adds "server: ..."
 * facts. A catalog view that cannot be read gives a risk line naming what went unchecked, not a
 * failure.
 */
#include "server_risks.h"

#include "catalogue/defect_catalogue.h"
#include "db/db_query.h"
#include "db/production_tables.h"

#include <QHash>

namespace {

// How the station writes a column, which decides what its server type must allow.
enum class Written {
    QuotedWeight, // a weight as quoted text ('23.50'): ADD_KG of a merge
    Weight,       // a bare decimal (2.5): MK_CHECK's weights
    Count,        // a bare whole number: MK_CHECK's counts
    Text,         // quoted text of up to `length` characters
};

struct WrittenColumn {
    const char *table;
    QString column;
    Written how;
    const char *use; // what the station writes, for the message
};

// The fixed columns come first, then one count and one weight column of MK_CHECK for each entry of
// kDefectKinds, so with N kinds the list holds 5 + 2N entries.
QList<WrittenColumn> writtenColumns()
{
    QList<WrittenColumn> list = {
        {production::MK_DAYMAKE, QStringLiteral("ADD_KG"), Written::QuotedWeight, "the merged roll's net weight"},
        {production::MK_DAYMAKE, QStringLiteral("NOTE"), Written::Text, "the partner's roll number"},
        {production::MK_DAYMAKE, QStringLiteral("CHK_STATUS"), Written::Text, "the status code"},
        {production::MK_CHECK, QStringLiteral("CHECK_DATE"), Written::Text, "the work date (2026/12/10)"},
        {production::MK_CHECK, QStringLiteral("IPT_CODE"), Written::Text, "the station code"},
    };
    for (const DefectKind &kind : kDefectKinds) {
        list.append({production::MK_CHECK, QLatin1String(kind.countColumn), Written::Count, "a piece count"});
        list.append({production::MK_CHECK, QLatin1String(kind.weightColumn), Written::Weight, "a defect weight"});
    }
    return list;
}

// Text: the longest text the station writes there, as the production tables record it.
int writtenLength(const WrittenColumn &c)
{
    // A column the production tables do not list gives 0, and then the length test in columnRisk
    // never fires.
    const production::Column *column = production::findColumn(c.table, c.column);
    return column ? column->writtenLength : 0;
}

struct ColumnType {
    QString type;
    // -1 is how INFORMATION_SCHEMA reports max, while 0 means no length was given, as for numeric
    // types.
    int length = 0; // characters; -1 for max
    int scale = 0;
};

bool isText(const QString &type)
{
    // Any type ending in "char" counts, so char, varchar, nchar and nvarchar all pass.
    return type.endsWith(QLatin1String("char")) || type == QLatin1String("text") || type == QLatin1String("ntext");
}

bool isInteger(const QString &type)
{
    return type == QLatin1String("tinyint") || type == QLatin1String("smallint") || type == QLatin1String("int")
           || type == QLatin1String("bigint");
}

bool isDecimal(const QString &type)
{
    return type == QLatin1String("decimal") || type == QLatin1String("numeric") || type == QLatin1String("money")
           || type == QLatin1String("smallmoney");
}

QString typeText(const ColumnType &t)
{
    // Only text with a known length shows it: varchar with -1 prints as "varchar(max)" and
    // nvarchar of 20 as "nvarchar(20)". Decimal types show their scale instead, e.g. "decimal with
    // 2 decimals".
    if (isText(t.type) && t.length != 0)
        return QStringLiteral("%1(%2)").arg(t.type, t.length < 0 ? QStringLiteral("max") : QString::number(t.length));
    if (isDecimal(t.type))
        return QStringLiteral("%1 with %2 decimals").arg(t.type).arg(t.scale);
    return t.type;
}

// What goes wrong when the station writes `c` into a column of type `t`; empty when nothing.
QString columnRisk(const WrittenColumn &c, const ColumnType &t)
{
    // Every message starts with this, e.g. "MK_DAYMAKE.ADD_KG is varchar(10)", so each case below
    // only adds what goes wrong.
    const QString name = QStringLiteral("%1.%2 is %3").arg(QLatin1String(c.table), c.column, typeText(t));
    const QString use = QLatin1String(c.use);
    switch (c.how) {
    case Written::QuotedWeight:
        // A text column always gets the conversion risk. The length clause is added only for 1 to
        // 6 characters, so varchar(5) gets it, while varchar(10) and varchar(max) (-1) do not.
        if (isText(t.type))
            return name
                   + QStringLiteral(": the merge tests it as a number, so while any row holds a text that is no "
                                    "number the merge may fail with a conversion error (8114)")
                   + (t.length > 0 && t.length < 7 ? QStringLiteral(", and a weight of more than %1 characters is "
                                                                    "refused (8152)")
                                                         .arg(t.length)
                                                   : QString());
        if (isInteger(t.type))
            return name
                   + QStringLiteral(": the merge writes %1 as '23.50', which SQL Server will not convert to a "
                                    "whole number (245): no merge goes through")
                         .arg(use);
        // A scale of 2 or more keeps both decimals of '23.50', but a decimal with scale 0 yields
        // "rounded to 0 decimals". Any other numeric type, such as float, falls through to the
        // empty result.
        if (isDecimal(t.type) && t.scale < 2)
            return name + QStringLiteral(": %1 is rounded to %2 decimals").arg(use).arg(t.scale);
        return QString();
    case Written::Weight:
        if (isInteger(t.type))
            return name + QStringLiteral(": %1 loses its decimals (2.5 kg is stored as 2)").arg(use);
        if (isDecimal(t.type) && t.scale < 2)
            return name + QStringLiteral(": %1 is rounded to %2 decimals").arg(use).arg(t.scale);
        if (isText(t.type))
            return name
                   + QStringLiteral(": the weight panel adds these columns up as numbers; a text that is no "
                                    "number there makes the panel fail to open");
        return QString();
    case Written::Count:
        // Only tinyint gets the overflow warning; smallint, int and bigint pass as wide enough.
        if (t.type == QLatin1String("tinyint"))
            return name + QStringLiteral(": %1 above 255 is refused (220) and the save fails").arg(use);
        if (isText(t.type))
            return name + QStringLiteral(": %1 is kept as text, which other programs' sums may not read").arg(use);
        return QString();
    case Written::Text:
        if (!isText(t.type))
            return name + QStringLiteral(": the station writes %1 there as text").arg(use);
        // Needs both a known column length and a recorded written length. varchar(8) against 10
        // recorded characters is flagged, while varchar(max) (-1) or an unrecorded length (0)
        // never is.
        if (const int length = writtenLength(c); t.length > 0 && t.length < length)
            return name
                   + QStringLiteral(": %1 (%2 characters) is refused (8152) and the write fails").arg(use).arg(length);
        return QString();
    }
    return QString();
}

QStringList columnRisks(DbQuery &query)
{
    // Both table names are literals here, so a table added to writtenColumns must also be added to
    // this IN list, or all its columns are silently skipped.
    if (!query.OpenQuery(QStringLiteral("SELECT TABLE_NAME, COLUMN_NAME, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, "
                                        "NUMERIC_SCALE\r\nFROM INFORMATION_SCHEMA.COLUMNS\r\n"
                                        "WHERE TABLE_NAME IN ('MK_DAYMAKE', 'MK_CHECK')"))) {
        query.CloseQuery();
        return {QStringLiteral("risk: INFORMATION_SCHEMA.COLUMNS cannot be read: the column types are not checked")};
    }
    QHash<QString, ColumnType> types;
    for (; !query.IsEof(); query.MoveNext()) {
        // The catalog side of each key is upper-cased, as "TABLE.COLUMN", and type names are
        // lower-cased for the is* tests.
        const QString key = query.ColumnText(0).toUpper() + u'.' + query.ColumnText(1).toUpper();
        types.insert(key, {query.ColumnText(2).toLower(), query.ColumnText(3).toInt(), query.ColumnText(4).toInt()});
    }
    query.CloseQuery();
    QStringList risks;
    for (const WrittenColumn &c : writtenColumns()) {
        // The lookup key is built without upper-casing, so names in writtenColumns must already be
        // upper case to be found.
        const auto found = types.constFind(QLatin1String(c.table) + u'.' + c.column);
        if (found == types.constEnd())
            continue; // a missing column has its own line
        if (const QString risk = columnRisk(c, *found); !risk.isEmpty())
            risks << QStringLiteral("risk: ") + risk;
    }
    return risks;
}

QStringList triggerRisks(DbQuery &query)
{
    // Disabled triggers are left out, and the ORDER BY keeps the lines in a stable order from run
    // to run.
    if (!query.OpenQuery(QStringLiteral("SELECT O.name, T.name\r\nFROM sys.triggers T\r\n"
                                        "JOIN sys.objects O ON O.object_id = T.parent_id\r\n"
                                        "WHERE O.name IN ('MK_DAYMAKE', 'MK_CHECK') AND T.is_disabled = 0\r\n"
                                        "ORDER BY O.name, T.name"))) {
        query.CloseQuery();
        return {QStringLiteral("risk: sys.triggers cannot be read: triggers are not checked")};
    }
    QStringList risks;
    for (; !query.IsEof(); query.MoveNext()) {
        // Compared case-insensitively, since the catalog may return the name in any case.
        // MK_DAYMAKE is touched by merge, cancel and save, MK_CHECK by save only.
        const bool rolls = query.ColumnText(0).compare(QLatin1String(production::MK_DAYMAKE), Qt::CaseInsensitive) == 0;
        risks << QStringLiteral("risk: trigger %1 on %2 runs with every %3: what it refuses or rolls back fails that "
                                "write (the station reports it and keeps nothing of it), and the row counts it "
                                "sends are not the station's (merge and cancel read their own)")
                     .arg(query.ColumnText(1), query.ColumnText(0),
                          rolls ? QStringLiteral("merge, cancel and save") : QStringLiteral("save"));
    }
    query.CloseQuery();
    return risks;
}

QStringList settingRisks(DbQuery &query, QStringList *facts)
{
    // The @@OPTIONS bit that the message below calls NOCOUNT. E.g. options of 544 (512 + 32) have
    // it, while 32 alone does not.
    constexpr qint64 kNoCount = 512;
    QStringList risks;
    // A failed or empty @@OPTIONS read is passed over without any risk line, unlike the
    // sys.databases read below; the close after it runs either way.
    if (query.OpenQuery(QStringLiteral("SELECT @@OPTIONS")) && !query.IsEof()) {
        const qint64 options = query.ColumnText(0).toLongLong();
        *facts << QStringLiteral("server: session options %1 at login").arg(options);
        if (options & kNoCount)
            risks << QStringLiteral("risk: NOCOUNT is on at every login (server option \"user options\" has 512): "
                                    "the server sends no row counts; the station's merge and cancel read their own, "
                                    "but programs that trust the driver's count take every write for none");
    }
    query.CloseQuery();
    // DB_NAME() limits the read to the database of this login, so one row is expected, and no row
    // counts as unreadable.
    if (!query.OpenQuery(QStringLiteral("SELECT collation_name, compatibility_level\r\nFROM sys.databases\r\n"
                                        "WHERE name = DB_NAME()"))
        || query.IsEof()) {
        query.CloseQuery();
        return risks << QStringLiteral("risk: sys.databases cannot be read: collation and compatibility level are "
                                       "not checked");
    }
    const QString collation = query.ColumnText(0);
    const int level = query.ColumnText(1).toInt();
    query.CloseQuery();
    *facts << QStringLiteral("server: database collation %1, compatibility level %2").arg(collation).arg(level);
    // Matched on the name's start, so Korean_Wansung_CI_AS passes and SQL_Latin1_General_CP1_CI_AS
    // is flagged.
    if (!collation.startsWith(QLatin1String("Korean"), Qt::CaseInsensitive))
        risks << QStringLiteral("risk: collation %1 is not a Korean one: its varchar text cannot hold Korean, so "
                                "names and captions the station reads from it show '?'")
                     .arg(collation);
    // Korean_Wansung_CS_AS or Korean_Wansung_BIN are flagged here even though they passed the
    // Korean test, since _CI_AS names contain neither part.
    if (collation.contains(QLatin1String("_CS"), Qt::CaseInsensitive)
        || collation.contains(QLatin1String("_BIN"), Qt::CaseInsensitive))
        risks << QStringLiteral("risk: collation %1 tells upper and lower case apart: the station reads status codes "
                                "as a case-insensitive server compares them, so its panels and this server's "
                                "statements may disagree on a status written in lower case ('m')")
                     .arg(collation);
    constexpr int kOldestTested = 100;
    // E.g. level 90 is flagged, while 100 and above are not.
    if (level < kOldestTested)
        risks << QStringLiteral("risk: compatibility level %1 is older than SQL Server 2008 (100), the oldest the "
                                "station's statements are known to run under")
                     .arg(level);
    return risks;
}

} // namespace

QStringList serverRisks(DbQuery &query, QStringList *facts)
{
    // Column lines come first, then trigger lines, then setting lines; facts are filled only by
    // settingRisks.
    return columnRisks(query) + triggerRisks(query) + settingRisks(query, facts);
}
