/*
 * Closes the inspector panel by hiding SPWORKER; nothing else is reset.
 */
#include "signin/sign_in.h"

#include "kit/panel3d.h"
#include "kit/station_window.h"

void SignIn::BTNCLOSE_Click()
{
    w.ui.SPWORKER->hide();
}
