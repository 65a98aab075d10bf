/*
 * Points the keypad at the password box, leaving InputIndex as it was.
 */
#include "keypad/keypad.h"

#include "app/frmfac.h"
#include "keypad/input_targets.h"

void Keypad::TXTPW_GotFocus()
{
    w.vars.InputTarget = QLatin1String(input_target::kPassword);
}
