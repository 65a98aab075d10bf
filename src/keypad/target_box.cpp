/*
 * Resolves which entry box a key acts on: beginKey resets the idle count, refuses while no entry
 * panel is visible, and then maps InputTarget and InputIndex to one box.
 */
#include "keypad/keypad.h"

#include "keypad/input_targets.h"
#include "kit/station_window.h"
#include "kit/text_box.h"

namespace {

template <std::size_t N> TextBox *element(const std::array<TextBox *, N> &boxes, int index)
{
    // An index outside the array, such as -1 or N, gives null instead of reading past the end.
    return index >= 0 && index < static_cast<int>(N) ? boxes[index] : nullptr;
}

} // namespace

TextBox *Keypad::beginKey()
{
    // Reset even when no box is found, so every key press counts as activity.
    w.vars.IdleMillis = 0;
    if (!inputPanelVisible())
        return nullptr;
    return targetBox();
}

TextBox *Keypad::targetBox() const
{
    const QString &target = w.vars.InputTarget;
    const int index = w.vars.InputIndex;
    if (target == QLatin1String(input_target::kPassword))
        return w.ui.TXTPW;
    if (target == QLatin1String(input_target::kRollNumber))
        return w.ui.TxtBarcode;
    if (target == QLatin1String(input_target::kMerge))
        return element(w.ui.TXTMEG_BARCODE, index);
    if (target == QLatin1String(input_target::kCounts))
        return element(w.ui.txtPoor_SUB1, index);
    if (target == QLatin1String(input_target::kWeights))
        return element(w.ui.txtPoor_SUB2, index);
    return nullptr;
}

void Keypad::refocus(TextBox *box) const
{
    // The keys still type into a hidden box; only the focus stays away from it.
    if (box->isVisibleTo(&w))
        box->setFocus();
}
