#include "signin/sign_in.h"

#include "app/frmfac.h"
#include "db/db_query.h"
#include "db/sql_text.h"
#include "signin/error_trap.h"

void SignIn::LoadMachineList(const QString &roomNumber)
{
    underErrorTrap(w, [&] {
        DbQuery &query = windowQuery(w);
        // Rooms are coded "01" to "04" in MK_MACHINE.FT_CODE.
        const QString roomCode = (QStringLiteral("00") + roomNumber.trimmed()).right(2);
        const QString sql = QStringLiteral("SELECT MACH_CODE, MACH_NAME AS MACH_NAME\r\n"
                                           "FROM MK_MACHINE\r\n"
                                           "WHERE USE_YN = 'Y'\r\n"
                                           "AND FT_CODE = '%1' \r\n"
                                           "ORDER BY MACH_NAME")
                                .arg(sqlText(roomCode));
        const bool opened = query.OpenQuery(sql, 1, 3);
        // Nothing on the screen uses the room's machines; the query stays as the check that the
        // server answers when a room is chosen, so a lost connection is reported right there.
        query.CloseQuery();
        if (!opened)
            w.showServerError();
    });
}
