#include "registration/registration.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "registration/registration_values.h"
#include "text/number_format.h"

#include <QLabel>

void Registration::SPPoor_SUB2_SAVE_Click()
{
    // Every box is checked before anything is asked: only a number may reach the statement.
    KindValues entered;
    double total = 0;
    for (int k = 0; k < kDefectKindCount; ++k) {
        const QString text = w.ui.txtPoor_SUB2[k]->text();
        const std::optional<QString> weight = weightFromBox(text);
        if (!weight) {
            showWeightRefused(w.messages(), kDefectKinds[k], text);
            return;
        }
        if (!ownPartOfWeight(*weight, weightOthers_[k])) {
            showWeightBelowOthers(w.messages(), kDefectKinds[k], plainNumber(weightOthers_[k]));
            return;
        }
        entered[k] = *weight;
        total += numberFromText(*weight).value_or(0);
    }
    // The confirmation states what is saved, whatever was typed around the keypad.
    w.ui.LBDPoor[12]->setText(plainNumber(total));

    if (!confirmWeights(w.messages(), cardSummary(), w.ui.LBDPoor[12]->text())) {
        ClearWeightPanel();
        w.ui.SPPoor_SUB2->hide();
        return;
    }
    const bool inserting = w.vars.RegistrationMode == QLatin1String("I");
    // The own parts from the others as they stand when the save writes: another program may have
    // changed them since the opening, and the sums must stay what the inspector confirmed.
    const auto ownParts = [&entered](const WeightOthers &others) -> std::optional<KindValues> {
        KindValues weights;
        for (int k = 0; k < kDefectKindCount; ++k) {
            const std::optional<QString> own = ownPartOfWeight(entered[k], others[k]);
            if (!own)
                return std::nullopt;
            weights[k] = *own;
        }
        return weights;
    };
    finishSave(save(Save{RegistrationPanel::Weights, cardKey(true), inserting}, ownParts));
}
