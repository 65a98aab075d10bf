#include "signin/sign_in.h"

#include "clock/shift_clock.h"
#include "db/db_read_ahead.h"
#include "kit/button_colors.h"
#include "kit/error_trap.h"
#include "kit/panel3d.h"
#include "kit/station_window.h"
#include "kit/text_box.h"
#include "kit/worker_grid.h"
#include "merge/merge.h"
#include "registration/registration.h"
#include "signin/signin_statements.h"

#include <QLabel>
#include <QPushButton>

void SignIn::BTN_S_Click(int index)
{
    underErrorTrap(w, [&] {
        Controls &ui = w.ui;
        ui.SPBarcode->hide();
        ui.SPPoor->hide();
        ui.SPFAB_MERGE->hide();

        // A new station starts from nothing: no roll, no half-typed result, nobody signed in.
        registration_.ClearRollSummary();
        registration_.ClearCountPanel();
        registration_.ClearWeightPanel();
        merge_.ClearMergePanel();
        w.vars.signedIn.InspectorCode.clear();
        w.vars.signedIn.InspectorLabel.clear();
        ui.LBLWORK_CODE->setText(QString());
        ui.LBLWORKER->setText(QString());
        ui.TxtBarcode->setText(QString());

        clock_.RefreshShiftClock();
        w.vars.IdleMillis = 0;
        ui.TXTPW->setText(QString());

        w.showPanel(ui.SPWORKER);
        ui.SP2->hide();
        ui.SPFAB_MERGE->hide();

        // What the rest of the click reads, in one round trip: the room's machines, here and again
        // in the room click, then the room's inspectors.
        const QString room = QString::number(index);
        const DbReadAhead ahead(w.query(),
                                {machineListSql(room), machineListSql(room), workerListSql(RoomTeamCodes(index))});
        for (int i = 1; i < int(ui.BTN_S.size()); ++i) {
            if (i == index) {
                w.vars.signedIn.SelectedStation = index;
                paintButton(ui.BTN_S[i], kHighlightColor);
                LoadMachineList(QString::number(index));
            } else {
                paintButton(ui.BTN_S[i], kNormalColor);
            }
        }
        cmdWORKER_TEAM_Click(index);

        // The station code the registrations store with every result, on the card's hidden label.
        ui.LBLPoor[37]->setText(w.vars.signedIn.stationCode());
    });
}

void SignIn::BTN_S_GotFocus(int)
{
    // A station button is not an entry box: the keypad must type nowhere while it has the focus.
    w.vars.IdleMillis = 0;
    w.vars.keypadTarget.clear();
}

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

void SignIn::cmdMOVE_Click(int index)
{
    // Page 1 shows column pairs 1 to 4 of the grid, page 2 pairs 5 to 8.
    Controls &ui = w.ui;
    const bool toSecondPage = index == 0;
    ui.SS2->setLeftCol(toSecondPage ? 9 : 1);
    ui.lblEMP_PAGE->setText(toSecondPage ? QStringLiteral("2/2") : QStringLiteral("1/2"));
    ui.cmdMOVE[0]->setEnabled(!toSecondPage);
    ui.cmdMOVE[1]->setEnabled(toSecondPage);
}

void SignIn::SS2_Click(int col, int row)
{
    Controls &ui = w.ui;
    // The key column left of a label holds the inspector's code; an empty place has none and
    // leaves whoever was signed in signed in.
    const QString code = ui.SS2->cellText(col - 1, row).trimmed();
    SignedIn &signedIn = w.vars.signedIn;
    if (!code.isEmpty()) {
        signedIn.InspectorCode = code;
        signedIn.InspectorLabel = ui.SS2->cellText(col, row).trimmed();
        ui.LBLWORK_CODE->setText(signedIn.InspectorCode);
        ui.LBLWORKER->setText(signedIn.InspectorLabel);
    }
    ui.SPWORKER->hide();
    if (signedIn.isSignedIn()) {
        w.showPanel(ui.SPBarcode);
        ui.TxtBarcode->setText(QString());
        ui.TxtBarcode->setFocus();
    }
}

void SignIn::LBLWORKER_Click()
{
    // Back to the chosen station's room, whichever room the panel showed last.
    LoadWorkerList(SyncRoomTabs());
    w.showPanel(w.ui.SPWORKER);
}

void SignIn::SPWORKER_Click()
{
    // A touch on the panel's own area reloads it like the inspector button does.
    LBLWORKER_Click();
}

void SignIn::BTNCLOSE_Click()
{
    w.ui.SPWORKER->hide();
}
