#include "signin/sign_in.h"

#include "db/db_read_ahead.h"
#include "kit/button_colors.h"
#include "kit/station_window.h"
#include "signin/signin_statements.h"

#include <QPushButton>

void SignIn::cmdWORKER_TEAM_Click(int index)
{
    Controls &ui = w.ui;
    const QString teamCode = RoomTeamCodes(index);
    // The room's machines and its inspectors in one round trip (already on their way when the
    // station click runs this).
    const DbReadAhead ahead(w.query(), {machineListSql(QString::number(index)), workerListSql(teamCode)});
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
