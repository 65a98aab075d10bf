#include "registration/registration.h"

#include "app/frmfac.h"
#include "db/db_query.h"
#include "db/production_tables.h"
#include "text/blank_trim.h"
#include "text/status_code.h"

bool Registration::openRegistration(RegistrationPanel panel, QString (*loadQuery)(const RegistrationKey &),
                                    bool *exists)
{
    ClearCountPanel();
    ClearWeightPanel();
    w.ClearMergePanel();

    const RegistrationKey key = cardKey(false);
    DbQuery *query = w.query();
    // The check and the load in one batch, one round trip: the load is read also when the check
    // then refuses, and its rows are dropped.
    if (!query || !query->OpenQueries({RegistrationCheckQuery(key), loadQuery(key)})) {
        if (query)
            query->CloseQuery();
        w.showServerError();
        return false;
    }
    // No row reads as nobody. Compared trimmed: a CHECKER padded with blanks is still the same
    // inspector.
    const QString registered = trimBlanks(query->ColumnText(0));

    // A finished roll can be registered again only by whoever registered it under this date.
    if (registered != key.inspector && statusIs(w.vars.RollCheckStatus, production::kInspected)) {
        query->CloseQuery();
        showRegistrationRefused(w.messages(), panel);
        return false;
    }

    if (!query->NextResult()) {
        query->CloseQuery();
        w.showServerError();
        return false;
    }
    *exists = query->RecordCount() != 0 && !query->IsEof();
    if (*exists && trimBlanks(query->ColumnText(13)) != key.inspector) {
        query->CloseQuery();
        showNotOwnRegistration(w.messages());
        return false;
    }
    return true;
}
