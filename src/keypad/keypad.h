#pragma once

class Frmfac;
class TextBox;

// The touch keypad in Picture4 and the entry box it types into (InputTarget, InputIndex).
class Keypad {
public:
    explicit Keypad(Frmfac &window);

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

    // LBDPoor(13) := the sum of the piece-count boxes.
    void recomputeCountTotal();
    // LBDPoor(12) := the sum of the defect-weight boxes. A sum above the roll weight is refused
    // with a message and the box just edited emptied first, so the total is what is left.
    void recomputeWeightTotal();

    Frmfac &w;
};
