#include "keypad/keypad.h"

#include "app/frmfac.h"
#include "keypad/input_targets.h"

void Keypad::TxtBarcode_GotFocus()
{
    w.vars.InputTarget = QLatin1String(input_target::kRollNumber);
}
