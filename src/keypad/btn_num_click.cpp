#include "keypad/keypad.h"

#include "keypad/box_edits.h"
#include "keypad/key_characters.h"
#include "kit/station_window.h"
#include "kit/text_box.h"

void Keypad::BTN_NUM_Click(int index)
{
    TextBox *box = beginKey();
    if (!box)
        return;
    const InputTargetRules *rules = rulesOf(w.vars.InputTarget);
    if (!rules)
        return;
    box->writeText(digitKeyEdit(rules->keys, box->text(), digitKeyCharacter(index), index == kBackspaceKey));
    if (rules->recomputeTotal)
        rules->recomputeTotal();
    // The focus goes back before a submission, which may itself move it (an accepted base roll
    // sends it on to the second merge box).
    refocus(box);
    if (rules->afterDigit)
        rules->afterDigit(*box);
}
