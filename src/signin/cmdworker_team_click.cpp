#include "signin/sign_in.h"

#include "app/button_colors.h"
#include "app/frmfac.h"

#include <QPushButton>

void SignIn::cmdWORKER_TEAM_Click(int index)
{
    Controls &ui = w.ui;
    const QString teamCode = RoomTeamCodes(index);
    for (int i = 1; i < int(ui.cmdWORKER_TEAM.size()); ++i) {
        if (i == index) {
            paintButton(ui.cmdWORKER_TEAM[i], kHighlightColor);
            LoadMachineList(QString::number(index));
        } else {
            paintButton(ui.cmdWORKER_TEAM[i], kNormalColor);
        }
    }
    // No entry box may keep the focus, or the keypad would still type into it.
    ui.Picture1->setFocus();
    LoadWorkerList(teamCode);
}
