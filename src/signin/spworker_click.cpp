#include "signin/sign_in.h"

void SignIn::SPWORKER_Click()
{
    // A touch on the panel's own area reloads it like the inspector button does.
    LBLWORKER_Click();
}
