#include "registration/registration.h"

#include "db/db_query.h"
#include "db/production_tables.h"
#include "kit/station_window.h"
#include "text/blank_trim.h"
#include "text/status_code.h"

bool Registration::mayOpen(RegistrationPanel panel)
{
    ClearCountPanel();
    ClearWeightPanel();
    w.ClearMergePanel();

    const RegistrationKey key = cardKey(false);
    DbQuery *query = w.query();
    if (!query || !query->OpenQuery(RegistrationCheckQuery(key), 1, 3)) {
        if (query)
            query->CloseQuery();
        w.showServerError();
        return false;
    }
    // No row reads as nobody. Compared trimmed: a CHECKER padded with blanks is still the same
    // inspector.
    const QString registered = trimBlanks(query->ColumnText(0));
    query->CloseQuery();

    // A finished roll can be registered again only by whoever registered it under this date.
    if (registered != key.inspector && statusIs(w.vars.RollCheckStatus, production::kInspected)) {
        showRegistrationRefused(w.messages(), panel);
        return false;
    }
    return true;
}

bool Registration::loadRegistration(const QString &sql, bool *exists)
{
    DbQuery *query = w.query();
    if (!query || !query->OpenQuery(sql, 1, 3)) {
        if (query)
            query->CloseQuery();
        w.showServerError();
        return false;
    }
    *exists = query->RecordCount() != 0 && !query->IsEof();
    if (*exists && trimBlanks(query->ColumnText(13)) != cardKey(false).inspector) {
        query->CloseQuery();
        showNotOwnRegistration(w.messages());
        return false;
    }
    return true;
}
