#include "registration/registration.h"

#include "app/frmfac.h"
#include "app/panel3d.h"
#include "app/text_box.h"
#include "db/db_query.h"
#include "db/db_transaction.h"
#include "registration/registration_statements.h"
#include "text/number_format.h"

namespace {

// Whether the row the save is about to write is as the panel found it, read under the save's
// lock; with others, also the weights other programs keep beside the station's. An insert needs the roll
// still without a row for the day: another station may have registered it since the panel
// opened, and a second row would stand beside its. An update needs the row still there under the
// card's lot: one deleted meanwhile, or written by another program under another lot, would
// be matched by nothing and the save would report a success that wrote nothing.
bool rowAsOpened(DbQuery &query, const RegistrationKey &key, bool inserting, WeightOthers *others)
{
    if (!query.OpenQuery(RegistrationRowLockQuery(key, !inserting, others != nullptr), 1, 3)) {
        query.CloseQuery();
        return false;
    }
    const bool found = !query.IsEof();
    for (int k = 0; others && k < kDefectKindCount; ++k) {
        const int column = lockedOthersColumn(k);
        (*others)[k] = found && column >= 0 ? numberFromText(query.ColumnText(column)).value_or(0) : 0;
    }
    query.CloseQuery();
    return found != inserting;
}

}  // namespace

bool Registration::writeRegistration(const StatementFor &statement, const QString &status, bool statusAsQuery,
                                     const RegistrationKey &key, bool readOthers)
{
    DbQuery *query = w.query();
    if (!query)
        return false;
    DbTransaction transaction(*query);
    if (!transaction.begun())
        return false;
    WeightOthers others{};
    if (!rowAsOpened(*query, key, w.vars.RegistrationMode == QLatin1String("I"), readOthers ? &others : nullptr))
        return false;
    const std::optional<QString> written = statement(others);
    if (!written || !query->ExecuteStatement(*written))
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
