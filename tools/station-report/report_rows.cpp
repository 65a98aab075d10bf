/*
 * Builds the SELECT for one inspection date and reads its rows into RegisteredRoll values, along
 * with two code-to-name tables. The statement selects six fixed columns, then one count column per
 * defect kind, then each kind's non-null weight columns in turn. The reading loop walks that same
 * layout with a running column index, so registrationsSql, weightColumns and readRegistrations
 * must keep one order. readReportData reuses one DbQuery, opening and closing it for each of the
 * three statements in sequence.
 */
#include "report_rows.h"

#include "db/db_query.h"
#include "db/sql_text.h"
#include "report_period.h"
#include "text/blank_trim.h"
#include "text/number_format.h"
#include "time/shift_rule.h"

#include <QStringList>

#include <algorithm>

namespace {

// The weight columns in the order the statement selects them: each kind's read columns in turn.
QStringList weightColumns()
{
    QStringList columns;
    for (const DefectKind &kind : kDefectKinds) {
        for (const char *column : kind.weightRead) {
            // Null entries are skipped here and also in readRegistrations, so that both count the
            // same columns.
            if (column)
                columns << QLatin1StringView(column);
        }
    }
    return columns;
}

// Fixed places of the statement's leading columns.
enum Place { kRollNum, kMachCode, kIptCode, kChecker, kInsDate, kWeight, kFirstCount };

// A missing or unreadable number counts as 0, so an empty count or weight box adds nothing.
double numberOr0(const QString &text)
{
    return numberFromText(text).value_or(0.0);
}

} // namespace

QString registrationsSql(const QDate &workDate)
{
    // This order must match the Place enum, which the reader uses to find each column.
    QStringList columns = {QStringLiteral("C.ROLL_NUM"), QStringLiteral("C.MACH_CODE"), QStringLiteral("C.IPT_CODE"),
                           QStringLiteral("C.CHECKER"),  QStringLiteral("C.INS_DATE"),  QStringLiteral("D.WEIGHT")};
    // The count columns begin at index kFirstCount, right after D.WEIGHT.
    for (const DefectKind &kind : kDefectKinds)
        columns << QStringLiteral("C.") + QLatin1StringView(kind.countColumn);
    for (const QString &column : weightColumns())
        columns << QStringLiteral("C.") + column;
    // The left join keeps a roll even when MK_DAYMAKE has no row with its ROLL_NUM and JOB_DATE,
    // and its D.WEIGHT then comes back empty. The date text passes through sqlText before it goes
    // between the quotes.
    return QStringLiteral("SELECT %1\r\n"
                          "FROM MK_CHECK C\r\n"
                          "LEFT OUTER JOIN MK_DAYMAKE D ON D.ROLL_NUM = C.ROLL_NUM AND D.JOB_DATE = C.JOB_DATE\r\n"
                          "WHERE C.CHECK_DATE = '%2'")
        .arg(columns.join(QStringLiteral(", ")), sqlText(inspectionDateText(workDate)));
}

QString staffNamesSql()
{
    return QStringLiteral("SELECT EMP_CODE, EMP_KNAME\r\nFROM TCFUSER");
}

QString machineNamesSql()
{
    return QStringLiteral("SELECT MACH_CODE, MACH_NAME\r\nFROM MK_MACHINE");
}

std::vector<RegisteredRoll> readRegistrations(DbQuery &query, const ReportPeriod &period)
{
    std::vector<RegisteredRoll> rolls;
    for (query.MoveFirst(); !query.IsEof(); query.MoveNext()) {
        RegisteredRoll roll;
        // The stamp is read first so that rows of other shifts are dropped before any other column
        // is read.
        roll.insertStamp = query.ColumnText(kInsDate);
        if (!period.holdsStamp(roll.insertStamp))
            continue;
        roll.rollNumber = trimBlanks(query.ColumnText(kRollNum));
        roll.machineCode = trimBlanks(query.ColumnText(kMachCode));
        roll.station = trimBlanks(query.ColumnText(kIptCode));
        roll.checker = trimBlanks(query.ColumnText(kChecker));
        roll.rollWeight = numberFromText(query.ColumnText(kWeight));
        int column = kFirstCount;
        for (int k = 0; k < kDefectKindCount; ++k)
            roll.counts[k] = static_cast<qint64>(numberOr0(query.ColumnText(column++)));
        for (int k = 0; k < kDefectKindCount; ++k) {
            for (const char *name : kDefectKinds[k].weightRead) {
                if (name)
                    roll.weights[k] += numberOr0(query.ColumnText(column++));
            }
        }
        rolls.push_back(std::move(roll));
    }
    // Sorting by roll number, then by stamp text, keeps every registration of one roll together,
    // in the text order of their stamps.
    std::sort(rolls.begin(), rolls.end(), [](const RegisteredRoll &a, const RegisteredRoll &b) {
        return a.rollNumber != b.rollNumber ? a.rollNumber < b.rollNumber : a.insertStamp < b.insertStamp;
    });
    return rolls;
}

QHash<QString, QString> readNames(DbQuery &query)
{
    QHash<QString, QString> names;
    for (query.MoveFirst(); !query.IsEof(); query.MoveNext()) {
        // Codes are trimmed so that they match the trimmed checker and machine codes of the rolls
        // when looked up.
        const QString code = trimBlanks(query.ColumnText(0));
        // The first row of a code wins, so that a later duplicate cannot rename it.
        if (!names.contains(code))
            names.insert(code, trimBlanks(query.ColumnText(1)));
    }
    return names;
}

std::optional<ReportData> readReportData(DbQuery &query, const ReportPeriod &period)
{
    ReportData data;
    if (!query.OpenQuery(registrationsSql(period.workDate))) {
        // The query is closed even after a failed open, so it is left closed before the next
        // statement or the return.
        query.CloseQuery();
        return std::nullopt;
    }
    data.rolls = readRegistrations(query, period);
    query.CloseQuery();
    // With no rolls, the two name queries are skipped and the data comes back with empty name
    // tables, which runReport reports as no registrations.
    if (data.rolls.empty())
        return data;
    if (!query.OpenQuery(staffNamesSql())) {
        query.CloseQuery();
        return std::nullopt;
    }
    data.inspectorNames = readNames(query);
    query.CloseQuery();
    if (!query.OpenQuery(machineNamesSql())) {
        query.CloseQuery();
        return std::nullopt;
    }
    data.machineNames = readNames(query);
    query.CloseQuery();
    return data;
}
