#include "keypad/keypad.h"

#include "keypad/input_targets.h"
#include "kit/station_window.h"

void Keypad::txtPoor_SUB1_Change(int /*index*/)
{
    recomputeTotalOf(QLatin1String(input_target::kCounts));
}

void Keypad::txtPoor_SUB2_Change(int index)
{
    // The box being edited is the one a refusal empties, whatever the keypad last typed into.
    w.vars.InputIndex = static_cast<qint16>(index);
    recomputeTotalOf(QLatin1String(input_target::kWeights));
}
