#include "signin/sign_in.h"

#include "kit/station_window.h"

void SignIn::BTN_S_GotFocus(int)
{
    // A station button is not an entry box: the keypad must type nowhere while it has the focus.
    w.vars.IdleMillis = 0;
    w.vars.InputTarget.clear();
}
