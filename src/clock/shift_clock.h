#pragma once

class Frmfac;

class ShiftClock {
public:
    explicit ShiftClock(Frmfac &window);

private:
    Frmfac &w;
};
