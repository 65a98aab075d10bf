#include "signin/sign_in.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"

void SignIn::LBLWORKER_Click()
{
    // Back to the chosen station's room, whichever room the panel showed last.
    LoadWorkerList(SyncRoomTabs());
    w.showPanel(w.ui.SPWORKER);
}
