/*
 * Handles a letter-block key: finds the box the keypad targets, lets the target's rules edit it,
 * recomputes the panel's total and puts the focus back, but never calls afterDigit.
 */
#include "keypad/keypad.h"

#include "keypad/box_edits.h"
#include "keypad/key_characters.h"
#include "kit/station_window.h"
#include "kit/text_box.h"

void Keypad::BTN_STR_Click(int index)
{
    TextBox *box = beginKey();
    if (!box)
        return;
    const InputTargetRules *rules = rulesOf(w.vars.InputTarget);
    if (!rules)
        return;
    // Letters complete no roll number: only the digit block submits one.
    if (const std::optional<QString> edited =
            letterKeyEdit(rules->keys, box->text(), letterKeyCharacter(index), index == kDeleteKey))
        box->writeText(*edited);
    if (rules->recomputeTotal)
        rules->recomputeTotal();
    refocus(box);
}
