#include "merge/merge.h"

#include "app/frmfac.h"
#include "app/text_box.h"
#include "db/db_query.h"
#include "lookup/blank_trim.h"
#include "merge/merge_labels.h"
#include "merge/merge_messages.h"
#include "merge/merge_rules.h"
#include "merge/merge_statements.h"

#include <QPushButton>

void Merge::CMD_DEL_Click()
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
        showNoMergedRollMessage(w.messages());
        merged->setFocus();
        return;
    }
    if (!CheckMergeCompatible())
        return;

    // A pair that is not joined (cancelled meanwhile, or a right side that is not the merged
    // roll) changes no row in the second statement: that is a failed cancel, not a success.
    DbQuery *query = w.query();
    const bool written = query
        && writeRollPair(*query, cancelBaseRollStatement(statementRollNumber(base->text())),
                         cancelMergedRollStatement(statementRollNumber(merged->text())));
    if (!written) {
        showMergeCancelFailedMessage(w.messages());
        return;
    }
    showMergeCancelledMessage(w.messages());
    ui.CmdMer_OK1->setEnabled(false);
    ui.CMD_DEL->setEnabled(false);
}
