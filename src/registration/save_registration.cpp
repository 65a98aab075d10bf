#include "registration/registration.h"

#include "app/frmfac.h"
#include "app/panel3d.h"
#include "app/text_box.h"
#include "db/db_query.h"
#include "db/db_transaction.h"

bool Registration::writeRegistration(const QString &statement, const QString &status, bool statusAsQuery)
{
    DbQuery *query = w.query();
    if (!query)
        return false;
    DbTransaction transaction(*query);
    if (!transaction.begun() || !query->ExecuteStatement(statement))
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
