#include "merge/merge.h"

#include "kit/station_window.h"
#include "kit/text_box.h"
#include "merge/merge_labels.h"

void Merge::CmdMer_Cancel_Click(int index)
{
    TextBox *box = w.ui.TXTMEG_BARCODE[index];
    box->setText(QString());
    acceptedRoll_[index].clear();
    joinedPair_.reset();
    clearSide(kMergedSide);
    // The merged side belongs to the base roll: without a base roll it goes too.
    if (index == kBaseSide) {
        w.ui.TXTMEG_BARCODE[kMergedSide]->setText(QString());
        acceptedRoll_[kMergedSide].clear();
        clearSide(kBaseSide);
    }
    box->setFocus();
}
