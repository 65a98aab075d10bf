/*
 * Handles a side's OK button: the right side needs a base roll first, and a roll the lookup
 * accepts updates the totals and focuses the right box.
 */
#include "merge/merge.h"

#include "kit/station_window.h"
#include "kit/text_box.h"
#include "merge/merge_labels.h"
#include "merge/merge_messages.h"
#include "text/blank_trim.h"

void Merge::CmdMer_OK_Click(int index)
{
    TextBox *base = w.ui.TXTMEG_BARCODE[kBaseSide];
    TextBox *merged = w.ui.TXTMEG_BARCODE[kMergedSide];
    // A base box holding only blanks counts as empty.
    if (index == kMergedSide && rtrimBlanks(base->text()).isEmpty()) {
        showEnterBaseRollFirstMessage(w.messages());
        merged->setText(QString());
        acceptedRoll_[kMergedSide].clear();
        base->setFocus();
        return;
    }
    if (!LookupMergeRoll(index))
        return;
    UpdateMergeTotals();
    merged->setFocus();
}
