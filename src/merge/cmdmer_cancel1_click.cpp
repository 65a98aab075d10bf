#include "merge/merge.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"

void Merge::CmdMer_Cancel1_Click()
{
    // What the panel shows and enables stays for its next opening, which clears the boxes.
    w.ui.SPFAB_MERGE->hide();
    w.showPanel(w.ui.SP1);
}
