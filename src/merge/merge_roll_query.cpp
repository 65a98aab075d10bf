/*
 * Builds the statement that reads one roll for the merge panel and copies a query's current row
 * into a MergeRollRow. kColumns pairs the statement's select order with the struct's members, so
 * readMergeRollRow and shownColumn both reach columns through it.
 */
#include "merge/merge_roll_query.h"

#include "db/db_query.h"
#include "db/sql_text.h"

#include <QStringList>
#include <array>

namespace {

// Column i of the SELECT goes into member kColumns[i]; reordering either the select list or this
// table without the other puts values into the wrong members.
constexpr std::array<QString MergeRollRow::*, 16> kColumns = {
    &MergeRollRow::SNAME,         &MergeRollRow::STYLE_NO,   &MergeRollRow::WS_NAME, &MergeRollRow::GUBUN_NAME,
    &MergeRollRow::LOT_NO,        &MergeRollRow::WEIGHT,     &MergeRollRow::BAD_KG,  &MergeRollRow::REAL_KG,
    &MergeRollRow::YARN_GUBUN,    &MergeRollRow::TG_CODE,    &MergeRollRow::TF_CODE, &MergeRollRow::TFS_CODE,
    &MergeRollRow::CHULHA_STATUS, &MergeRollRow::CHK_STATUS, &MergeRollRow::ADD_KG,  &MergeRollRow::NOTE,
};

} // namespace

QString MergeRollQuery(const QString &rollNumber)
{
    // The LEFT OUTER JOINs keep a roll that has no matching order row, with its descriptive
    // columns NULL.
    const QStringList lines = {
        QStringLiteral("SELECT F.SNAME, C.STYLE_NO, D.WS_NAME, E.GUBUN_NAME, A.LOT_NO"),
        QStringLiteral(", A.WEIGHT, A.BAD_KG"),
        QStringLiteral(", (A.WEIGHT - A.BAD_KG) AS REAL_KG"),
        QStringLiteral(", D.YARN_GUBUN, D.TG_CODE, D.TF_CODE, D.TFS_CODE, A.CHULHA_STATUS"),
        QStringLiteral(", A.CHK_STATUS, A.ADD_KG"),
        QStringLiteral(", ISNULL(A.NOTE, '') AS NOTE"),
        QStringLiteral("FROM MK_DAYMAKE A"),
        QStringLiteral("LEFT OUTER JOIN MK_DAY_ORDER B"),
        QStringLiteral("ON A.JOB_DATE = B.ORDER_DATE AND A.MACH_CODE = B.MACH_CODE"),
        QStringLiteral("AND A.ORD_SERL = B.ORD_SERL AND A.DAY_GUBUN = B.DAY_GUBUN"),
        QStringLiteral("LEFT OUTER JOIN MK_JSTYLE C"),
        QStringLiteral("ON B.COM_CODE = C.COM_CODE AND B.PO_NO = C.PO_NO"),
        QStringLiteral("LEFT OUTER JOIN MK_WORKSHEET D"),
        QStringLiteral("ON B.COM_CODE = D.COM_CODE AND B.PO_NO = D.PO_NO"),
        QStringLiteral("AND B.WS_SERL = D.WS_SERL"),
        QStringLiteral("LEFT OUTER JOIN MK_WS_PATTERN E"),
        QStringLiteral("ON B.COM_CODE = E.COM_CODE AND B.PO_NO = E.PO_NO"),
        QStringLiteral("AND B.WS_SERL = E.WS_SERL AND B.NAME_NO = E.NAME_NO"),
        QStringLiteral("LEFT OUTER JOIN TSL15 F"),
        QStringLiteral("ON B.COM_CODE = F.CODE"),
        QStringLiteral("WHERE A.ROLL_NUM = '%1' ").arg(sqlText(rollNumber)),
    };
    // Joined with CRLF into one statement; the roll number reaches the WHERE through sqlText
    // inside quotes.
    return lines.join(QStringLiteral("\r\n"));
}

// The query must already stand on a row; this reads no further.
MergeRollRow readMergeRollRow(const DbQuery &query)
{
    MergeRollRow row;
    // Reads all 16 columns by position, so the statement must select at least that many.
    for (int i = 0; i < static_cast<int>(kColumns.size()); ++i)
        row.*kColumns[i] = query.ColumnText(i);
    return row;
}

// c indexes kColumns directly, so only 0 to 15 exist; the panel passes 0 to 11.
const QString &shownColumn(const MergeRollRow &row, int c)
{
    return row.*kColumns[c];
}
