#include "keypad/keypad.h"

#include "app/frmfac.h"

void Keypad::txtPoor_SUB1_Change(int /*index*/)
{
    recomputeCountTotal();
}

void Keypad::txtPoor_SUB2_Change(int index)
{
    // The box being edited is the one a refusal empties, whatever the keypad last typed into.
    w.vars.InputIndex = static_cast<qint16>(index);
    recomputeWeightTotal();
}
