#include "registration/registration.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "registration/registration_values.h"

#include <QLabel>

void Registration::SPPoor_SUB1_SAVE_Click()
{
    // Every box is checked before anything is asked: a keyboard can type what no count is.
    KindValues counts;
    qint64 total = 0;
    for (int k = 0; k < kDefectKindCount; ++k) {
        const QString text = w.ui.txtPoor_SUB1[k]->text();
        const std::optional<int> count = countFromBox(text);
        if (!count) {
            showCountRefused(w.messages(), kDefectKinds[k], text);
            return;
        }
        counts[k] = QString::number(*count);
        total += *count;
    }
    if (total < kCountMin || total > kCountMax) {
        showCountTotalRefused(w.messages(), total);
        return;
    }
    // The confirmation states what is saved, whatever was typed around the keypad.
    w.ui.LBDPoor[13]->setText(QString::number(total));

    if (!confirmCounts(w.messages(), cardSummary(), w.ui.LBDPoor[13]->text())) {
        ClearCountPanel();
        w.ui.SPPoor_SUB1->hide();
        return;
    }
    const bool inserting = w.vars.RegistrationMode == QLatin1String("I");
    finishSave(save(Save{RegistrationPanel::Counts, cardKey(true), inserting},
                    [&counts](const WeightOthers &) { return std::optional<KindValues>(counts); }));
}
