#include "merge/merge.h"

#include "db/db_query.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "merge/merge_labels.h"
#include "merge/merge_messages.h"
#include "merge/merge_rules.h"
#include "merge/merge_statements.h"
#include "text/blank_trim.h"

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

    // Only the joined pair the lookups showed, with both its rolls still named by the boxes, in
    // either box: an inspector who scans the merged roll sees its base come in on the right.
    const QString left = statementRollNumber(base->text());
    const QString right = statementRollNumber(merged->text());
    const bool pairOnView = joinedPair_
                            && ((left == joinedPair_->base && right == joinedPair_->merged)
                                || (left == joinedPair_->merged && right == joinedPair_->base));
    // A pair that is not joined any more (cancelled meanwhile) changes no row: that is a failed
    // cancel, not a success.
    DbQuery *query = w.query();
    const bool written = pairOnView && query
                         && writeRollPair(*query, cancelBaseRollStatement(joinedPair_->base, joinedPair_->merged),
                                          cancelMergedRollStatement(joinedPair_->merged, joinedPair_->base),
                                          PairAfter{joinedPair_->base, joinedPair_->merged, false});
    if (!written) {
        showMergeCancelFailedMessage(w.messages());
        return;
    }
    forgetAccepted();
    showMergeCancelledMessage(w.messages());
    ui.CmdMer_OK1->setEnabled(false);
    ui.CMD_DEL->setEnabled(false);
}
