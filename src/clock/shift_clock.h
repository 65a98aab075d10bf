#pragma once

class Frmfac;

// The header's work date and shift from the server clock, and the idle return home.
class ShiftClock {
public:
    explicit ShiftClock(Frmfac &window);

    // One 500 ms tick of Timer1.
    void Timer1_Timer();

private:
    Frmfac &w;
};
