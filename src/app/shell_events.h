#pragma once

class Frmfac;

// The window's own events: the hidden exit-code panel and the picture message's OK button.
class ShellEvents {
public:
    // The code that closes the program, compared exactly.
    static constexpr const char *kExitCode = "7316";

    explicit ShellEvents(Frmfac &window);

    void LBL_DblClick();
    void cmdEXIT_Click();
    void CMDMSG_Click();

private:
    Frmfac &w;
};
