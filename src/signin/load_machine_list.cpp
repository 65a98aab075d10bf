#include "signin/sign_in.h"

#include "db/db_query.h"
#include "kit/error_trap.h"
#include "kit/station_window.h"
#include "signin/signin_statements.h"

void SignIn::LoadMachineList(const QString &roomNumber)
{
    underErrorTrap(w, [&] {
        DbQuery &query = windowQuery(w);
        const bool opened = query.OpenQuery(machineListSql(roomNumber), 1, 3);
        // Nothing on the screen uses the room's machines; the query stays as the check that the
        // server answers when a room is chosen, so a lost connection is reported right there.
        query.CloseQuery();
        if (!opened)
            w.showServerError();
    });
}
