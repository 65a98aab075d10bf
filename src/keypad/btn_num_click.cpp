#include "keypad/keypad.h"

#include "app/frmfac.h"
#include "app/text_box.h"
#include "keypad/box_edits.h"
#include "keypad/input_targets.h"
#include "keypad/key_characters.h"
#include "lookup/blank_trim.h"
#include "lookup/roll_lookup.h"
#include "merge/merge.h"

namespace {
constexpr int kRollNumberLength = 13;
}

void Keypad::BTN_NUM_Click(int index)
{
    TextBox *box = beginKey();
    if (!box)
        return;
    const QString &target = w.vars.InputTarget;
    const QString text = box->text();
    const QString key = digitKeyCharacter(index);
    const bool backspace = index == kBackspaceKey;

    if (target == QLatin1String(input_target::kPassword)) {
        // Backspace takes the whole password: the masked box cannot show what one key would undo.
        box->writeText(backspace ? QString() : appendKey(text, key));
        refocus(box);
    } else if (target == QLatin1String(input_target::kRollNumber)) {
        box->writeText(backspace ? backspaceText(text) : appendKey(text, key));
        // The focus goes back before the lookup, which may itself move it.
        refocus(box);
        if (rtrimBlanks(box->text()).size() >= kRollNumberLength)
            w.lookup().TxtBarcode_KeyDown(Qt::Key_Return);
    } else if (target == QLatin1String(input_target::kMerge)) {
        box->writeText(backspace ? backspaceText(text) : appendKey(text, key));
        // Before the submission: an accepted base roll moves the focus on to the second box.
        refocus(box);
        if (rtrimBlanks(box->text()).size() == kRollNumberLength)
            w.merge().TXTMEG_BARCODE_KeyDown(w.vars.InputIndex, Qt::Key_Return);
    } else if (target == QLatin1String(input_target::kCounts)) {
        box->writeText(backspace ? backspaceText(text) : countBoxKey(text, key));
        recomputeCountTotal();
        refocus(box);
    } else if (target == QLatin1String(input_target::kWeights)) {
        box->writeText(backspace ? backspaceText(text) : weightBoxKey(text, key));
        recomputeWeightTotal();
        refocus(box);
    }
}
