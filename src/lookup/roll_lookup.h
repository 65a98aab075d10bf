#pragma once

class Keypad;
class StationWindow;
struct RollRow;

// The roll-number panel SPBarcode and the roll card it fills on SPPoor.
class RollLookup {
public:
    // Registers the roll-number box with the keypad.
    RollLookup(StationWindow &window, Keypad &keypad);

    // A key in the roll-number box: Enter upper-cases the box and looks the roll up.
    void TxtBarcode_KeyDown(int key);
    // Looks up the roll in the box; refuses empty, unknown, shipped and merged rolls. Leaves the
    // box's text selected, so that the next scan replaces it.
    void CmdBarCode_Ok_Click();
    // Empties the box and closes the panel.
    void CmdBarCode_Cancel_Click();

private:
    // The lookup itself: the checks, their messages and the card.
    void lookUpRoll();
    // Shows SPPoor alone over the card and writes every field of the roll.
    void showRollCard(const RollRow &row);

    StationWindow &w;
};
