#include "signin/sign_in.h"

#include "app/frmfac.h"
#include "app/panel3d.h"

void SignIn::LBLWORKER_Click()
{
    // Back to the chosen station's room, whichever room the panel showed last.
    LoadWorkerList(SyncRoomTabs());
    w.showPanel(w.ui.SPWORKER);
}
