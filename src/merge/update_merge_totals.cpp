/*
 * Recomputes the three total labels from both sides' value labels, empty whenever either side's
 * label is not a number.
 */
#include "merge/merge.h"

#include "kit/station_window.h"
#include "merge/merge_labels.h"
#include "merge/merge_rules.h"

#include <QLabel>

void Merge::UpdateMergeTotals()
{
    Controls &ui = w.ui;
    const auto total = [&ui](int index) { return mergeTotalText(ui.LBLSTD[index]->text(), ui.LBLMRG[index]->text()); };
    ui.LBLMake->setText(total(merge_label::kWeight));
    ui.LBLBad->setText(total(merge_label::kBadKg));
    ui.LBLTot->setText(total(merge_label::kNetWeight));
}
