#pragma once

class Frmfac;

// The two registration panels over the roll card and the resets that several screens call.
class Registration {
public:
    explicit Registration(Frmfac &window);

    // Blanks the card's descriptions and puts the three weights back to "0".
    void ClearRollSummary();
    // Empties the piece-count boxes and their total.
    void ClearCountPanel();
    // Empties the defect-weight boxes and their total.
    void ClearWeightPanel();

private:
    Frmfac &w;
};
