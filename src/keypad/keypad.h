#pragma once

class Frmfac;

class Keypad {
public:
    explicit Keypad(Frmfac &window);

private:
    Frmfac &w;
};
