/*
 * Opens the defect-weight panel. Once mayOpen and loadRegistration accept the roll, the stored row
 * fills one box per defect kind and records the weights that other entries hold for each kind. The
 * mode then records whether a row was found, and the panel is shown with its total.
 */
#include "registration/registration.h"

#include "db/db_query.h"
#include "db/db_read_ahead.h"
#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "registration/registration_values.h"
#include "text/number_format.h"

#include <QLabel>

void Registration::CMDPoor_SUB2_Click()
{
    // Cleared first, so a refused or failed opening leaves no others from an earlier roll.
    weightOthers_.fill(0);
    // The check of who may register the roll and the load of its stored row, in one round trip.
    const RegistrationKey key = cardKey(false);
    const DbReadAhead ahead(w.query(), {RegistrationCheckQuery(key), WeightLoadQuery(key)});
    if (!mayOpen(RegistrationPanel::Weights))
        return;
    bool exists = false;
    if (!loadRegistration(WeightLoadQuery(key), &exists))
        return;

    DbQuery *query = w.query();
    double total = 0;
    for (int k = 0; k < kDefectKindCount; ++k) {
        const QString shown = exists ? weightBoxText(query->ColumnText(k)) : QString();
        w.ui.txtPoor_SUB2[k]->setText(shown);
        total += numberFromText(shown).value_or(0);
        // A negative column means the kind has no others, so its entry stays 0.
        if (const int others = weightOthersColumn(k); exists && others >= 0)
            weightOthers_[k] = numberFromText(query->ColumnText(others)).value_or(0);
    }
    w.vars.RegistrationMode = exists ? QStringLiteral("U") : QStringLiteral("I");
    query->CloseQuery();

    w.ui.LBDPoor[12]->setText(plainNumber(total));
    w.showPanel(w.ui.SPPoor_SUB2);
    w.ui.SPPoor_SUB1->hide();
    w.ui.SPFAB_MERGE->hide();
}
