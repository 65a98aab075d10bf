#pragma once

#include <QString>
#include <functional>
#include <map>

class StationWindow;
class TextBox;

// How the keys edit the boxes of one input target (see box_edits.h).
enum class KeyRules { Password, RollNumber, Count, Weight };

// What a panel tells the keypad about the boxes of one InputTarget: how keys edit them, and what
// follows an edit. The keypad knows boxes and actions, never the panels behind them.
struct InputTargetRules {
    KeyRules keys = KeyRules::RollNumber;
    // After a digit key, with the box: a panel submits a roll number the box now holds whole.
    std::function<void(TextBox &box)> afterDigit;
    // After any key, and after an edit on a physical keyboard: the panel's total of its boxes.
    std::function<void()> recomputeTotal;
};

// The touch keypad in Picture4 and the entry box it types into (InputTarget, InputIndex).
class Keypad {
public:
    explicit Keypad(StationWindow &window);

    // A panel names the rules of its target (an InputTarget value) once, when it is made.
    void registerTarget(const QString &target, InputTargetRules rules);

    // A key of the digit block: 0-9, "-" (10), "." (11), backspace (12).
    void BTN_NUM_Click(int index);
    // A key of the letter block: A-Z (0-25), DELETE (26).
    void BTN_STR_Click(int index);

    // The entry boxes point the keypad at themselves when they get the focus; losing it changes
    // nothing, so the keys go on typing into the last box.
    void TXTPW_GotFocus();
    void TxtBarcode_GotFocus();
    void TXTMEG_BARCODE_GotFocus(int index);
    void txtPoor_SUB1_GotFocus(int index);
    void txtPoor_SUB2_GotFocus(int index);

    // A registration box edited on a physical keyboard (or pasted into): its panel's total is
    // kept as the keypad keeps it, so a scanner or keyboard cannot type a weight total above the
    // roll weight either.
    void txtPoor_SUB1_Change(int index);
    void txtPoor_SUB2_Change(int index);

private:
    // How both key blocks begin: the key counts as input, and acts only while one of the panels
    // with an entry box is up and the target names a box. Returns that box, or null.
    TextBox *beginKey();
    bool inputPanelVisible() const;
    // The box InputTarget and InputIndex name; null when they name none.
    TextBox *targetBox() const;
    // How every key ends: the focus back on the box, unless the box is on a hidden panel, where
    // it must not hold the focus (the next opening would run no focus handler).
    void refocus(TextBox *box) const;

    // The rules of the target InputTarget names; null for a target nobody registered.
    const InputTargetRules *rulesOf(const QString &target) const;
    // The total of a target's panel, where it keeps one.
    void recomputeTotalOf(const QString &target) const;

    StationWindow &w;
    std::map<QString, InputTargetRules> targets_;
};
