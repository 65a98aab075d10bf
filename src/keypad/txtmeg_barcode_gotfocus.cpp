/*
 * Points the keypad at merge box index, so keys type into TXTMEG_BARCODE(index).
 */
#include "keypad/keypad.h"

#include "app/frmfac.h"
#include "keypad/input_targets.h"

void Keypad::TXTMEG_BARCODE_GotFocus(int index)
{
    w.vars.InputTarget = QLatin1String(input_target::kMerge);
    w.vars.InputIndex = static_cast<qint16>(index);
}
