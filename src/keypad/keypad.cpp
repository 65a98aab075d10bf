/*
 * Builds the keypad: registers the password target's rules, connects every key button and entry
 * box of the window to the keypad's handlers, and keeps a map from InputTarget value to the rules
 * a panel registered. Key handlers look the rules up by the current InputTarget, and a target with
 * no entry makes the keys do nothing.
 */
#include "keypad/keypad.h"

#include "keypad/input_targets.h"
#include "kit/station_window.h"
#include "kit/text_box.h"

#include <QPushButton>

Keypad::Keypad(StationWindow &window) : w(window)
{
    // The exit code's box has no panel of its own that acts on it.
    registerTarget(QLatin1String(input_target::kPassword), {KeyRules::Password, {}, {}});

    Controls &ui = w.ui;
    for (int i = 0; i < static_cast<int>(ui.BTN_NUM.size()); ++i)
        QObject::connect(ui.BTN_NUM[i], &QPushButton::clicked, [this, i] { BTN_NUM_Click(i); });
    for (int i = 0; i < static_cast<int>(ui.BTN_STR.size()); ++i)
        QObject::connect(ui.BTN_STR[i], &QPushButton::clicked, [this, i] { BTN_STR_Click(i); });

    QObject::connect(ui.TXTPW, &TextBox::gotFocus, [this] { TXTPW_GotFocus(); });
    QObject::connect(ui.TxtBarcode, &TextBox::gotFocus, [this] { TxtBarcode_GotFocus(); });
    for (int i = 0; i < static_cast<int>(ui.TXTMEG_BARCODE.size()); ++i)
        QObject::connect(ui.TXTMEG_BARCODE[i], &TextBox::gotFocus, [this, i] { TXTMEG_BARCODE_GotFocus(i); });
    for (int i = 0; i < static_cast<int>(ui.txtPoor_SUB1.size()); ++i) {
        QObject::connect(ui.txtPoor_SUB1[i], &TextBox::gotFocus, [this, i] { txtPoor_SUB1_GotFocus(i); });
        QObject::connect(ui.txtPoor_SUB2[i], &TextBox::gotFocus, [this, i] { txtPoor_SUB2_GotFocus(i); });
        QObject::connect(ui.txtPoor_SUB1[i], &TextBox::textEdited, [this, i] { txtPoor_SUB1_Change(i); });
        QObject::connect(ui.txtPoor_SUB2[i], &TextBox::textEdited, [this, i] { txtPoor_SUB2_Change(i); });
    }
}

void Keypad::registerTarget(const QString &target, InputTargetRules rules)
{
    // A second registration for the same target replaces the first.
    targets_[target] = std::move(rules);
}

const InputTargetRules *Keypad::rulesOf(const QString &target) const
{
    const auto found = targets_.find(target);
    // The pointer stays valid when other targets are registered later, since std::map does not
    // move its nodes.
    return found == targets_.end() ? nullptr : &found->second;
}

void Keypad::recomputeTotalOf(const QString &target) const
{
    const InputTargetRules *rules = rulesOf(target);
    // A target with no entry, or with no total function, leaves every total as it is.
    if (rules && rules->recomputeTotal)
        rules->recomputeTotal();
}
