/*
 * Points the keypad at count box index, so keys type into txtPoor_SUB1(index).
 */
#include "keypad/keypad.h"

#include "keypad/input_targets.h"
#include "kit/station_window.h"

void Keypad::txtPoor_SUB1_GotFocus(int index)
{
    w.vars.InputTarget = QLatin1String(input_target::kCounts);
    w.vars.InputIndex = static_cast<qint16>(index);
}
