#pragma once

class Frmfac;
struct RollRow;

// The roll-number panel SPBarcode and the roll card it fills on SPPoor.
class RollLookup {
public:
    explicit RollLookup(Frmfac &window);

    // A key in the roll-number box: Enter upper-cases the box and looks the roll up.
    void TxtBarcode_KeyDown(int key);
    // Looks up the roll in the box; refuses empty, unknown, shipped and merged rolls.
    void CmdBarCode_Ok_Click();
    // Empties the box and closes the panel.
    void CmdBarCode_Cancel_Click();

private:
    // Shows SPPoor alone over the card and writes every field of the roll.
    void showRollCard(const RollRow &row);

    Frmfac &w;
};
