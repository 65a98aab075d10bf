#pragma once

class Frmfac;

class RollLookup {
public:
    explicit RollLookup(Frmfac &window);

private:
    Frmfac &w;
};
