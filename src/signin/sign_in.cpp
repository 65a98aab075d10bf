#include "signin/sign_in.h"

#include "app/frmfac.h"

SignIn::SignIn(Frmfac &window) : w(window) {}
