#pragma once

#include "lookup/roll_card.h"

class Keypad;
class StationWindow;
struct RollRow;

// The roll-number panel SPBarcode and the roll card it fills on SPPoor. The card's values live in
// a RollCard (card()); its labels show them.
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

    // The roll looked up last, for the registrations and the merge.
    const RollCard &card() const { return card_; }
    // The card's part of ClearRollSummary: descriptions blank, the three weights "0".
    void clearSummary();

private:
    // The lookup itself: the checks, their messages and the card.
    void lookUpRoll();
    // Shows SPPoor alone over the card and writes every field of the card.
    void showRollCard();

    StationWindow &w;
    RollCard card_;
};
