/*
 * Compares both sides' hidden code labels; a difference shows the mismatch picture on the message
 * panel.
 */
#include "merge/merge.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "merge/merge_labels.h"

#include <QLabel>

bool Merge::CheckMergeCompatible()
{
    for (int i = merge_label::kFirstCode; i <= merge_label::kLastCode; ++i) {
        if (w.ui.LBLSTD[i]->text() != w.ui.LBLMRG[i]->text()) {
            showPictureMessage(kMismatchPicture);
            return false;
        }
    }
    return true;
}

void Merge::showPictureMessage(int shown)
{
    w.ui.PMSG[shown]->show();
    // Only two pictures exist, so shown must be 0 or 1.
    w.ui.PMSG[1 - shown]->hide();
    w.showPanel(w.ui.SPMSG);
}
