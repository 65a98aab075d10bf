#include "keypad/keypad.h"

#include "app/frmfac.h"

Keypad::Keypad(Frmfac &window) : w(window) {}
