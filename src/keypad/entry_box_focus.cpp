#include "keypad/keypad.h"

#include "keypad/input_targets.h"
#include "kit/station_window.h"

// The entry boxes point the keypad at themselves; the single boxes leave the index as it was.

void Keypad::TXTPW_GotFocus()
{
    w.vars.keypadTarget.pointAt(input_target::kPassword);
}

void Keypad::TxtBarcode_GotFocus()
{
    w.vars.keypadTarget.pointAt(input_target::kRollNumber);
}

void Keypad::TXTMEG_BARCODE_GotFocus(int index)
{
    w.vars.keypadTarget.pointAt(input_target::kMerge, index);
}

void Keypad::txtPoor_SUB1_GotFocus(int index)
{
    w.vars.keypadTarget.pointAt(input_target::kCounts, index);
}

void Keypad::txtPoor_SUB2_GotFocus(int index)
{
    w.vars.keypadTarget.pointAt(input_target::kWeights, index);
}

void Keypad::txtPoor_SUB1_Change(int /*index*/)
{
    recomputeTotalOf(QLatin1String(input_target::kCounts));
}

void Keypad::txtPoor_SUB2_Change(int index)
{
    // The box being edited is the one a refusal empties, whatever the keypad last typed into.
    w.vars.keypadTarget.InputIndex = static_cast<qint16>(index);
    recomputeTotalOf(QLatin1String(input_target::kWeights));
}
