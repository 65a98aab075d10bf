/*
 * Builds the sign-in's two SELECT texts, each filtering on a flag constant and on a caller's code
 * passed through sqlText before it goes into the statement.
 */
#include "signin/signin_statements.h"

#include "db/production_tables.h"
#include "db/sql_text.h"

QString workerListSql(const QString &teamCode)
{
    return QStringLiteral("SELECT TEAM_CODE, EMP_CODE, EMP_KNAME\r\n"
                          "FROM TCFUSER A\r\n"
                          "WHERE USE_OX = '%1' AND TEAM_CODE = '%2' \r\n"
                          "ORDER BY TEAM_CODE, EMP_KNAME")
        .arg(QLatin1String(production::kWorkerListed), sqlText(teamCode));
}

QString machineListSql(const QString &roomNumber)
{
    // Pads on the left to two characters: "3" becomes "03", "12" stays "12", "" gives "00", and
    // "123" keeps only its last two, "23".
    const QString roomCode = (QStringLiteral("00") + roomNumber.trimmed()).right(2);
    return QStringLiteral("SELECT MACH_CODE, MACH_NAME AS MACH_NAME\r\n"
                          "FROM MK_MACHINE\r\n"
                          "WHERE USE_YN = '%1'\r\n"
                          "AND FT_CODE = '%2' \r\n"
                          "ORDER BY MACH_NAME")
        .arg(QLatin1String(production::kMachineInUse), sqlText(roomCode));
}
