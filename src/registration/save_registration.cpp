#include "registration/registration.h"

#include "app/frmfac.h"
#include "app/panel3d.h"
#include "app/text_box.h"
#include "db/db_query.h"
#include "db/db_transaction.h"
#include "registration/registration_statements.h"

namespace {

// Whether the query finds a row. Asked inside the save's transaction, which holds the embedded
// database's write lock and on SQL Server the query's own locks, the answer holds until the commit.
bool rowFound(DbQuery &query, const QString &select, bool *found)
{
    if (!query.OpenQuery(select, 1, 3)) {
        query.CloseQuery();
        return false;
    }
    *found = !query.IsEof();
    query.CloseQuery();
    return true;
}

// Whether the row the save is about to write is as the panel found it. An insert needs the roll
// still without a row for the day: another station may have registered it since the panel
// opened, and a second row would stand beside its. An update needs the row still there under the
// card's lot: one deleted meanwhile, or written by another program under another lot, would
// be matched by nothing and the save would report a success that wrote nothing.
bool rowAsOpened(DbQuery &query, const RegistrationKey &key, bool inserting)
{
    bool found = false;
    if (!rowFound(query, RegistrationRowLockQuery(key, !inserting), &found))
        return false;
    return found != inserting;
}

}  // namespace

bool Registration::writeRegistration(const QString &statement, const QString &status, bool statusAsQuery,
                                     const RegistrationKey &key)
{
    DbQuery *query = w.query();
    if (!query)
        return false;
    DbTransaction transaction(*query);
    if (!transaction.begun())
        return false;
    if (!rowAsOpened(*query, key, w.vars.RegistrationMode == QLatin1String("I")))
        return false;
    if (!query->ExecuteStatement(statement))
        return false;
    // The weight save has always sent its status statement as a query; it is closed once the
    // transaction has ended either way.
    const bool marked = statusAsQuery ? query->OpenQuery(status, 1, 3) : query->ExecuteStatement(status);
    const bool saved = marked && transaction.commit();
    if (statusAsQuery)
        query->CloseQuery();
    return saved;
}

void Registration::returnToInspectorPanel()
{
    // The boxes keep their text; the next opening of a panel empties them.
    w.ui.TxtBarcode->setText(QString());
    w.ui.SPPoor->hide();
    w.ui.SPBarcode->hide();
    w.showPanel(w.ui.SPWORKER);
}
