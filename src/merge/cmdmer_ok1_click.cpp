#include "merge/merge.h"

#include "db/db_query.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "merge/merge_labels.h"
#include "merge/merge_messages.h"
#include "merge/merge_rules.h"
#include "merge/merge_statements.h"
#include "text/blank_trim.h"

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
    // Only the two rolls the lookups accepted, as the boxes still name them: a refused roll, a
    // box edited since its lookup, or one roll on both sides is never written.
    const QString baseRoll = statementRollNumber(base->text());
    const QString mergedRoll = statementRollNumber(merged->text());
    if (baseRoll != acceptedRoll_[kBaseSide] || mergedRoll != acceptedRoll_[kMergedSide] || baseRoll == mergedRoll) {
        showMergeFailedMessage(w.messages());
        return;
    }
    // The weight goes into the base roll as it is shown; a roll without one is not merged.
    const QString netWeight = ui.LBLMRG[merge_label::kNetWeight]->text();
    if (!isStorableWeight(netWeight)) {
        showMergedWeightNotNumberMessage(w.messages());
        return;
    }

    DbQuery *query = w.query();
    const bool written = query
                         && writeRollPair(*query, mergeBaseRollStatement(netWeight, merged->text(), baseRoll),
                                          mergeMergedRollStatement(base->text(), mergedRoll),
                                          PairAfter{baseRoll, mergedRoll, true});
    if (!written) {
        showMergeFailedMessage(w.messages());
        return;
    }
    // The pair is joined now: the cancel may part it at once, and neither roll merges again.
    forgetAccepted();
    joinedPair_ = JoinedPair{baseRoll, mergedRoll};
    showMergeDoneMessage(w.messages());
    ui.CmdMer_OK1->setEnabled(false);
    ui.CMD_DEL->setEnabled(true);
}
