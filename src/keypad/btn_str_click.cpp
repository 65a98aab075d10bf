#include "keypad/keypad.h"

#include "app/frmfac.h"
#include "app/text_box.h"
#include "keypad/box_edits.h"
#include "keypad/input_targets.h"
#include "keypad/key_characters.h"

void Keypad::BTN_STR_Click(int index)
{
    TextBox *box = beginKey();
    if (!box)
        return;
    const QString &target = w.vars.InputTarget;
    const bool erase = index == kDeleteKey;

    if (target == QLatin1String(input_target::kPassword) || target == QLatin1String(input_target::kRollNumber)
        || target == QLatin1String(input_target::kMerge)) {
        // Letters complete no roll number: only the digit block starts a lookup.
        box->writeText(erase ? QString() : appendKey(box->text(), letterKeyCharacter(index)));
    } else if (target == QLatin1String(input_target::kCounts)) {
        if (erase)
            box->writeText(QString());
        recomputeCountTotal();
    } else if (target == QLatin1String(input_target::kWeights)) {
        if (erase)
            box->writeText(QString());
        recomputeWeightTotal();
    }
    refocus(box);
}
