#include "registration/registration.h"

#include "db/db_query.h"
#include "db/db_read_ahead.h"
#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "registration/registration_values.h"

#include <QLabel>

void Registration::CMDPoor_SUB1_Click()
{
    // The check of who may register the roll and the load of its stored row, in one round trip.
    const RegistrationKey key = cardKey(false);
    const DbReadAhead ahead(w.query(), {RegistrationCheckQuery(key), CountLoadQuery(key)});
    if (!mayOpen(RegistrationPanel::Counts))
        return;
    bool exists = false;
    if (!loadRegistration(CountLoadQuery(key), &exists))
        return;

    DbQuery *query = w.query();
    // Wider than the 16 bits a count has, so that stored counts adding up beyond them still open;
    // the save refuses such a total.
    qint64 total = 0;
    for (int k = 0; k < kDefectKindCount; ++k) {
        const QString shown = exists ? countBoxText(query->ColumnText(k)) : QString();
        w.ui.txtPoor_SUB1[k]->setText(shown);
        total += shown.toLongLong();
    }
    w.vars.RegistrationMode = exists ? QStringLiteral("U") : QStringLiteral("I");
    query->CloseQuery();

    w.ui.LBDPoor[13]->setText(QString::number(total));
    w.showPanel(w.ui.SPPoor_SUB1);
    w.ui.SPPoor_SUB2->hide();
    w.ui.SPFAB_MERGE->hide();
}
