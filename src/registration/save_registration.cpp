#include "registration/registration.h"

#include "app/frmfac.h"
#include "app/panel3d.h"
#include "app/text_box.h"
#include "db/db_query.h"
#include "db/db_transaction.h"
#include "registration/registration_statements.h"

namespace {

// Whether the roll still has no row for the day. Another station may have registered it since
// this panel opened; inserting then would put a second row beside its. Asked inside the save's
// transaction, which holds the embedded database's write lock, the answer holds until the commit.
bool stillUnregistered(DbQuery &query, const RegistrationKey &key)
{
    if (!query.OpenQuery(RegistrationCheckQuery(key), 1, 3)) {
        query.CloseQuery();
        return false;
    }
    const bool none = query.IsEof();
    query.CloseQuery();
    return none;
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
    if (w.vars.RegistrationMode == QLatin1String("I") && !stillUnregistered(*query, key))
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
