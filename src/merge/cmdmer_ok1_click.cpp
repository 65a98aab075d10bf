#include "merge/merge.h"

#include "app/frmfac.h"
#include "app/text_box.h"
#include "db/db_query.h"
#include "lookup/blank_trim.h"
#include "merge/merge_labels.h"
#include "merge/merge_messages.h"
#include "merge/merge_rules.h"
#include "merge/merge_statements.h"

#include <QLabel>
#include <QPushButton>

void Merge::CmdMer_OK1_Click()
{
    Controls &ui = w.ui;
    TextBox *base = ui.TXTMEG_BARCODE[kBaseSide];
    TextBox *merged = ui.TXTMEG_BARCODE[kMergedSide];
    if (trimBlanks(base->text()).isEmpty()) {
        showNoBaseRollMessage(w.messages());
        base->setFocus();
        return;
    }
    if (trimBlanks(merged->text()).isEmpty()) {
        showPictureMessage(kMissingRollPicture);
        showNoMergedRollMessage(w.messages());
        return;
    }
    if (!CheckMergeCompatible())
        return;
    // The weight goes into the base roll as it is shown; a roll without one is not merged.
    const QString netWeight = ui.LBLMRG[merge_label::kNetWeight]->text();
    if (!isStorableWeight(netWeight)) {
        showMergedWeightNotNumberMessage(w.messages());
        return;
    }

    DbQuery *query = w.query();
    const bool written = query
        && writeRollPair(*query, mergeBaseRollStatement(netWeight, merged->text(), statementRollNumber(base->text())),
                         mergeMergedRollStatement(base->text(), statementRollNumber(merged->text())));
    if (!written) {
        showMergeFailedMessage(w.messages());
        return;
    }
    showMergeDoneMessage(w.messages());
    ui.CmdMer_OK1->setEnabled(false);
    ui.CMD_DEL->setEnabled(true);
}
