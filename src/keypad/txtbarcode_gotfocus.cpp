/*
 * Points the keypad at the roll-number box, leaving InputIndex as it was.
 */
#include "keypad/keypad.h"

#include "keypad/input_targets.h"
#include "kit/station_window.h"

void Keypad::TxtBarcode_GotFocus()
{
    w.vars.InputTarget = QLatin1String(input_target::kRollNumber);
}
