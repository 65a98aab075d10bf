#include "signin/sign_in.h"

#include "app/frmfac.h"
#include "app/panel3d.h"

void SignIn::BTNCLOSE_Click()
{
    w.ui.SPWORKER->hide();
}
