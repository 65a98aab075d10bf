#include "registration/registration.h"

#include "app/frmfac.h"
#include "app/panel3d.h"
#include "app/text_box.h"
#include "lookup/number_format.h"
#include "registration/registration_values.h"

#include <QLabel>

void Registration::SPPoor_SUB2_SAVE_Click()
{
    // Every box is checked before anything is asked: only a number may reach the statement.
    KindValues weights;
    double total = 0;
    for (int k = 0; k < kDefectKindCount; ++k) {
        const QString text = w.ui.txtPoor_SUB2[k]->text();
        const std::optional<QString> entered = weightFromBox(text);
        if (!entered) {
            showWeightRefused(w.messages(), kDefectKinds[k], text);
            return;
        }
        const std::optional<QString> own = ownPartOfWeight(*entered, weightOthers_[k]);
        if (!own) {
            showWeightBelowOthers(w.messages(), kDefectKinds[k], plainNumber(weightOthers_[k]));
            return;
        }
        weights[k] = *own;
        total += numberFromText(*entered).value_or(0);
    }
    // The confirmation states what is saved, whatever was typed around the keypad.
    w.ui.LBDPoor[12]->setText(plainNumber(total));

    if (!confirmWeights(w.messages(), cardSummary(), w.ui.LBDPoor[12]->text())) {
        ClearWeightPanel();
        w.ui.SPPoor_SUB2->hide();
        return;
    }
    const RegistrationKey key = cardKey(true);
    const QString statement = w.vars.RegistrationMode == QLatin1String("I") ? WeightInsertStatement(key, weights)
                                                                              : WeightUpdateStatement(key, weights);
    if (!writeRegistration(statement, WeightStatusStatement(key.rollNumber), true, key)) {
        showSaveFailed(w.messages());
        return;
    }
    showSaved(w.messages());
    returnToInspectorPanel();
}
