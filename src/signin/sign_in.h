#pragma once

class Frmfac;

class SignIn {
public:
    explicit SignIn(Frmfac &window);

private:
    Frmfac &w;
};
