#include "keypad/keypad.h"

#include "keypad/box_edits.h"
#include "keypad/input_targets.h"
#include "keypad/key_characters.h"
#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"

namespace {

template <std::size_t N> TextBox *element(const std::array<TextBox *, N> &boxes, const KeypadTarget &target)
{
    const int index = target.indexAmong(static_cast<int>(N));
    return index >= 0 ? boxes[index] : nullptr;
}

} // namespace

void Keypad::BTN_NUM_Click(int index)
{
    TextBox *box = beginKey();
    if (!box)
        return;
    const InputTargetRules *rules = rulesOf(w.vars.keypadTarget.InputTarget);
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

void Keypad::BTN_STR_Click(int index)
{
    TextBox *box = beginKey();
    if (!box)
        return;
    const InputTargetRules *rules = rulesOf(w.vars.keypadTarget.InputTarget);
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

TextBox *Keypad::beginKey()
{
    w.vars.IdleMillis = 0;
    if (!inputPanelVisible())
        return nullptr;
    return targetBox();
}

bool Keypad::inputPanelVisible() const
{
    // A panel's own visible state: the registration panels count even while the card that
    // holds them is hidden, and which panel holds the target box is not asked.
    const Controls &ui = w.ui;
    for (const QWidget *panel :
         {static_cast<QWidget *>(ui.SP2), static_cast<QWidget *>(ui.SPFAB_MERGE), static_cast<QWidget *>(ui.SPBarcode),
          static_cast<QWidget *>(ui.SPPoor_SUB1), static_cast<QWidget *>(ui.SPPoor_SUB2)}) {
        if (!panel->isHidden())
            return true;
    }
    return false;
}

TextBox *Keypad::targetBox() const
{
    const KeypadTarget &target = w.vars.keypadTarget;
    if (target.is(input_target::kPassword))
        return w.ui.TXTPW;
    if (target.is(input_target::kRollNumber))
        return w.ui.TxtBarcode;
    if (target.is(input_target::kMerge))
        return element(w.ui.TXTMEG_BARCODE, target);
    if (target.is(input_target::kCounts))
        return element(w.ui.txtPoor_SUB1, target);
    if (target.is(input_target::kWeights))
        return element(w.ui.txtPoor_SUB2, target);
    return nullptr;
}

void Keypad::refocus(TextBox *box) const
{
    // The keys still type into a hidden box; only the focus stays away from it.
    if (box->isVisibleTo(&w))
        box->setFocus();
}
