#include "merge/merge.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "merge/merge_labels.h"
#include "registration/registration.h"

void Merge::BtnFAB_MERGE_Click()
{
    w.showPanel(w.ui.SPFAB_MERGE);
    registration_.ClearCountPanel();
    registration_.ClearWeightPanel();
    ClearMergePanel();
    // The card's roll as the box holds it; the lookup upper-cases it.
    w.ui.TXTMEG_BARCODE[kBaseSide]->writeText(w.ui.TxtBarcode->text());
    CmdMer_OK_Click(kBaseSide);
}
