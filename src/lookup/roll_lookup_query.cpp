/*
 * Builds the one SELECT that fetches a roll's production row by roll number. Names come from
 * left-joined order, style, worksheet, pattern, TSL15 and machine tables, and the registered piece
 * total is summed from MK_CHECK. readRollRow copies the selected columns, in select order, into a
 * RollRow.
 */
#include "lookup/roll_lookup_query.h"

#include "db/db_query.h"
#include "db/sql_text.h"

#include <QStringList>

QString RollLookupQuery(const QString &rollNumber)
{
    // The prepared number is used in both quoted comparisons below.
    const QString r = sqlText(rollNumber);
    // Left outer joins keep the MK_DAYMAKE row even when no order or inspection matches. The
    // joined columns then come back null, while G_TOT becomes 0 through ISNULL.
    const QStringList lines = {
        QStringLiteral("SELECT F.SNAME, C.STYLE_NO, D.WS_NAME, E.GUBUN_NAME, A.LOT_NO"),
        QStringLiteral(", A.JOB_DATE, G.MACH_NAME, A.WEIGHT, B.CHIM_SU, A.CHULHA_STATUS"),
        QStringLiteral(", A.CHK_STATUS, A.BAD_KG"),
        QStringLiteral(", A.MACH_CODE, A.ORD_SERL, A.DAY_GUBUN, ISNULL(H.G_TOT, 0)"),
        QStringLiteral("FROM MK_DAYMAKE A"),
        QStringLiteral("LEFT OUTER JOIN MK_DAY_ORDER B"),
        QStringLiteral("ON A.JOB_DATE = B.ORDER_DATE AND A.MACH_CODE = B.MACH_CODE"),
        QStringLiteral("AND A.ORD_SERL = B.ORD_SERL AND A.DAY_GUBUN = B.DAY_GUBUN"),
        QStringLiteral("LEFT OUTER JOIN MK_JSTYLE C ON B.COM_CODE = C.COM_CODE AND B.PO_NO = C.PO_NO"),
        QStringLiteral("LEFT OUTER JOIN MK_WORKSHEET D ON B.COM_CODE = D.COM_CODE AND B.PO_NO = D.PO_NO"),
        QStringLiteral("AND B.WS_SERL = D.WS_SERL"),
        QStringLiteral("LEFT OUTER JOIN MK_WS_PATTERN E ON B.COM_CODE = E.COM_CODE AND B.PO_NO = E.PO_NO"),
        QStringLiteral("AND B.WS_SERL = E.WS_SERL AND B.NAME_NO = E.NAME_NO"),
        QStringLiteral("LEFT OUTER JOIN TSL15 F ON B.COM_CODE = F.CODE"),
        QStringLiteral("LEFT OUTER JOIN MK_MACHINE G ON A.MACH_CODE = G.MACH_CODE"),
        QStringLiteral("LEFT OUTER JOIN (SELECT HH.ROLL_NUM"),
        QStringLiteral(", SUM(ISNULL(G_BS, 0) + ISNULL(G_MG, 0) + ISNULL(G_SS, 0)"),
        QStringLiteral("+ ISNULL(G_YD, 0) + ISNULL(G_HN, 0) + ISNULL(G_SJ, 0)"),
        QStringLiteral("+ ISNULL(G_SP + G_SB, 0) + ISNULL(G_OTHER, 0)"),
        QStringLiteral("+ ISNULL(G_FLO, 0) + ISNULL(G_ND, 0) + ISNULL(G_CJ, 0)"),
        QStringLiteral("+ ISNULL(G_OL, 0) + ISNULL(G_MS, 0) ) AS G_TOT"),
        QStringLiteral("FROM MK_CHECK HH"),
        // Only this roll's inspections are summed: grouping the whole of MK_CHECK on every scan
        // grows with the table. The outer join keeps this roll's group only, so the total is the
        // same either way.
        QStringLiteral("WHERE HH.ROLL_NUM = '%1'").arg(r),
        QStringLiteral("GROUP BY HH.ROLL_NUM) H ON A.ROLL_NUM = H.ROLL_NUM"),
        QStringLiteral("WHERE A.ROLL_NUM = '%1' ").arg(r),
    };
    // The result ends with a blank after the last quoted literal.
    return lines.join(QStringLiteral("\r\n"));
}

RollRow readRollRow(const DbQuery &query)
{
    RollRow row;
    // This pointer order must match the SELECT order: index 0 is SNAME and index 15 is G_TOT. A
    // column added to the query needs an entry here in the same place.
    QString *columns[] = {&row.SNAME,     &row.STYLE_NO,      &row.WS_NAME,    &row.GUBUN_NAME,
                          &row.LOT_NO,    &row.JOB_DATE,      &row.MACH_NAME,  &row.WEIGHT,
                          &row.CHIM_SU,   &row.CHULHA_STATUS, &row.CHK_STATUS, &row.BAD_KG,
                          &row.MACH_CODE, &row.ORD_SERL,      &row.DAY_GUBUN,  &row.G_TOT};
    // 16 is both the array's size and the number of selected columns, and it has to change with
    // them.
    for (int i = 0; i < 16; ++i)
        *columns[i] = query.ColumnText(i);
    return row;
}
